/*
 * Builds the list of installation INI files and reads each file's Installation group in turn into
 * one TInstallationParameters. DefaultFiles orders the system configuration directories from most
 * general to most specific, then the user's directory, then an explicit file named by the
 * environment. LoadFrom overwrites only the keys that each file contains, so later files win value
 * by value. InstallationParameters loads once, on first call, into a function-local static.
 */
#include "Zel/Core/InstallationParameters.h"

#include "Zel/Core/ZelProgram.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kGroup = QStringLiteral("Installation");

void readValue(const QSettings& ini, const char* key, QString& value, QSet<QString>& given) {
    const QString name = kGroup + u'/' + QLatin1String(key);
    // A key that a file lacks leaves the earlier value or the default untouched; a key that is
    // present but empty still overwrites it and counts as given.
    if (!ini.contains(name)) return;
    value = ini.value(name).toString();
    // GivenKeys records the bare key names, without the group prefix.
    given.insert(QLatin1String(key));
}
}  // namespace

QStringList TInstallationParameters::DefaultFiles() {
    const QString fileName = GetProgramName() + QStringLiteral("-installation.ini");
    QStringList files;
    // System-wide first (XDG config dirs, most general last in the list), then the user's.
    QStringList systemDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // GenericConfigLocation lists the user's writable directory first; taking it off leaves only
    // the system directories. E.g. [~/.config, /etc/xdg/a, /etc/xdg] gives /etc/xdg, then
    // /etc/xdg/a, then ~/.config.
    const QString userDir = systemDirs.isEmpty() ? QString() : systemDirs.takeFirst();
    for (auto it = systemDirs.crbegin(); it != systemDirs.crend(); ++it)
        files << *it + u'/' + GetCompanyName() + u'/' + fileName;
    if (!userDir.isEmpty()) files << userDir + u'/' + GetCompanyName() + u'/' + fileName;
    const QString explicitFile = qEnvironmentVariable("LOKRA_INSTALLATION_INI");
    // The explicit file is appended last, so it overrides every other file; it is listed even when
    // it does not exist, and LoadFrom then skips it.
    if (!explicitFile.isEmpty()) files << explicitFile;
    return files;
}

void TInstallationParameters::LoadFrom(const QStringList& iniFiles) {
    for (const QString& file : iniFiles) {
        if (!QFileInfo::exists(file)) continue;
        const QSettings ini(file, QSettings::IniFormat);
        readValue(ini, "DatabaseLogin", DatabaseLogin, GivenKeys);
        readValue(ini, "DatabasePassword", DatabasePassword, GivenKeys);
        readValue(ini, "SystemLogin", SystemLogin, GivenKeys);
        readValue(ini, "SystemPassword", SystemPassword, GivenKeys);
        readValue(ini, "KvarnLogin", KvarnLogin, GivenKeys);
        readValue(ini, "KvarnPassword", KvarnPassword, GivenKeys);
        readValue(ini, "RemoteDatabaseUser", RemoteDatabaseUser, GivenKeys);
        readValue(ini, "RemoteDatabasePassword", RemoteDatabasePassword, GivenKeys);
        readValue(ini, "WebServiceHost", WebServiceHost, GivenKeys);
        readValue(ini, "WebServicePath", WebServicePath, GivenKeys);
        readValue(ini, "WebServiceProtocol", WebServiceProtocol, GivenKeys);
        readValue(ini, "WebServicePort", WebServicePort, GivenKeys);
        readValue(ini, "WebServiceCAFile", WebServiceCAFile, GivenKeys);
        readValue(ini, "ZelDistWebServiceHostName", ZelDistWebServiceHostName, GivenKeys);
        readValue(ini, "ZelDistWebServicePath", ZelDistWebServicePath, GivenKeys);
        readValue(ini, "CustomerName", CustomerName, GivenKeys);
    }
}

TInstallationParameters& InstallationParameters() {
    // The lambda runs only on the first call; changes to the files made later are not read.
    static TInstallationParameters parameters = [] {
        TInstallationParameters p;
        p.LoadFrom(TInstallationParameters::DefaultFiles());
        return p;
    }();
    return parameters;
}
