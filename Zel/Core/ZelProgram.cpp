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
    // was refused ("invalid string conversion").
    if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
}
