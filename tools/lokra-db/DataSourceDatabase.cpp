/*
 * Reads the data source's Database attribute from the user and system odbc.ini through the ODBC
 * installer API.
 */
#include "tools/lokra-db/DataSourceDatabase.h"

#include <odbcinst.h>

QString DataSourceDatabase(const QString& dsn) {
    SQLSetConfigMode(ODBC_BOTH_DSN);
    char value[256] = {};
    const QByteArray name = dsn.toUtf8();
    const int length = SQLGetPrivateProfileString(name.constData(), "Database", "", value, sizeof value, "odbc.ini");
    return length > 0 ? QString::fromUtf8(value, length) : QString();
}
