#include "Zel/Core/InstallationParameters.h"

#include "Zel/Core/ZelProgram.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kGroup = QStringLiteral("Installation");

void readValue(const QSettings& ini, const char* key, QString& value) {
    const QString name = kGroup + u'/' + QLatin1String(key);
    if (ini.contains(name)) value = ini.value(name).toString();
}
}  // namespace

QStringList TInstallationParameters::DefaultFiles() {
    const QString fileName = GetProgramName() + QStringLiteral("-installation.ini");
    QStringList files;
    // System-wide first (XDG config dirs, most general last in the list), then the user's.
    QStringList systemDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QString userDir = systemDirs.isEmpty() ? QString() : systemDirs.takeFirst();
    for (auto it = systemDirs.crbegin(); it != systemDirs.crend(); ++it)
        files << *it + u'/' + GetCompanyName() + u'/' + fileName;
    if (!userDir.isEmpty()) files << userDir + u'/' + GetCompanyName() + u'/' + fileName;
    const QString explicitFile = qEnvironmentVariable("LOKRA_INSTALLATION_INI");
    if (!explicitFile.isEmpty()) files << explicitFile;
    return files;
}

void TInstallationParameters::LoadFrom(const QStringList& iniFiles) {
    for (const QString& file : iniFiles) {
        if (!QFileInfo::exists(file)) continue;
        const QSettings ini(file, QSettings::IniFormat);
        readValue(ini, "DatabaseLogin", DatabaseLogin);
        readValue(ini, "DatabasePassword", DatabasePassword);
        readValue(ini, "SystemLogin", SystemLogin);
        readValue(ini, "SystemPassword", SystemPassword);
        readValue(ini, "KvarnLogin", KvarnLogin);
        readValue(ini, "KvarnPassword", KvarnPassword);
        readValue(ini, "RemoteDatabaseUser", RemoteDatabaseUser);
        readValue(ini, "RemoteDatabasePassword", RemoteDatabasePassword);
        readValue(ini, "WebServiceHost", WebServiceHost);
        readValue(ini, "WebServicePath", WebServicePath);
        readValue(ini, "WebServiceProtocol", WebServiceProtocol);
        readValue(ini, "WebServicePort", WebServicePort);
        readValue(ini, "CustomerName", CustomerName);
    }
}

TInstallationParameters& InstallationParameters() {
    static TInstallationParameters parameters = [] {
        TInstallationParameters p;
        p.LoadFrom(TInstallationParameters::DefaultFiles());
        return p;
    }();
    return parameters;
}
