#include "Zel/Core/ZelProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <clocale>

#include <langinfo.h>
#include <pwd.h>
#include <unistd.h>

// The program file is called lokraadmin here; the product keeps one name on
// every platform, so it comes from the build rather than from the file name.
QString GetProgramName() { return QStringLiteral(LOKRA_PROGRAM_NAME); }

QString GetProgramFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QString GetCompanyName() { return QStringLiteral(LOKRA_COMPANY); }
QString GetProgramVersion() { return QStringLiteral(LOKRA_VERSION); }
QString GetProgramBuildDate() { return QStringLiteral(LOKRA_BUILD_DATE); }

QString GetAccountName() {
    const passwd* entry = getpwuid(geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

void SetZelProgramLocale() {
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    // Texts travel as UTF-8, and the ODBC driver converts them by the C
    // library's character set: under a C locale (cron, systemd) every "å"
    // was refused ("invalid string conversion"). The driver sets LC_CTYPE
    // from the environment again at every connect, so the environment names
    // the character set too (LC_ALL, when set, overrides LC_CTYPE).
    if (qstrcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    static const char* const kUtf8 = "C.UTF-8";
    if (!qEnvironmentVariableIsEmpty("LC_ALL")) qputenv("LC_ALL", kUtf8);
    qputenv("LC_CTYPE", kUtf8);
    setlocale(LC_CTYPE, kUtf8);
}
