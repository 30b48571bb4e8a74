/*
 * Checks whether a data source name is registered, and writes a new one to odbc.ini through the
 * ODBC installer functions. Registration first rejects values that could break the ini format and
 * splits the server into host and port. It then switches the installer's configuration mode for
 * the duration of the writes. Finally it writes the driver entry followed by the server, port and
 * database keys.
 */
#include "Zel/Database/ZelODBCDataSource.h"

#include "Zel/Database/ZelDatabaseODBC.h"

#include <odbcinst.h>

namespace {
// Sets the installer's configuration mode (machine or user) and restores it.
class TConfigMode {
public:
    explicit TConfigMode(UWORD mode) {
        // The previous mode is saved so that the destructor can restore it on every exit from the
        // scope.
        SQLGetConfigMode(&mPrevious);
        SQLSetConfigMode(mode);
    }
    ~TConfigMode() { SQLSetConfigMode(mPrevious); }
    TConfigMode(const TConfigMode&) = delete;
    TConfigMode& operator=(const TConfigMode&) = delete;

private:
    UWORD mPrevious = ODBC_BOTH_DSN;
};

bool listed(SQLHENV env, SQLUSMALLINT firstDirection, const QString& dsn) {
    SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLWCHAR description[256];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    SQLUSMALLINT direction = firstDirection;
    // SQLDataSourcesW gives one name per call, first from firstDirection and then with
    // SQL_FETCH_NEXT, until it fails or has no more names.
    while (ODBCSucceeded(SQLDataSourcesW(env, direction, name, SQL_MAX_DSN_LENGTH + 1, &nameLength, description,
                                         256, &descriptionLength))) {
        direction = SQL_FETCH_NEXT;
        const QString found =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(name), std::min<int>(nameLength, SQL_MAX_DSN_LENGTH));
        if (found.compare(dsn, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// A value written into the ini file: one line, so that it cannot add entries of its own.
bool iniValueOK(const QString& value) {
    for (QChar c : value)
        if (c.unicode() < 32) return false;
    return true;
}

bool writeValue(const QByteArray& dsn, const char* key, const QString& value) {
    return SQLWritePrivateProfileString(dsn.constData(), key, value.toUtf8().constData(), "odbc.ini");
}
}  // namespace

bool DSNExists(const QString& dsn) {
    TZelODBCHandle env(SQL_HANDLE_ENV);
    // The ODBC 3 version attribute must be set on the environment before it can be used for
    // SQLDataSourcesW.
    if (!ODBCSucceeded(env.Allocate(SQL_NULL_HANDLE)) ||
        !ODBCSucceeded(SQLSetEnvAttr(env.Get(), SQL_ATTR_ODBC_VERSION, SQLPOINTER(SQL_OV_ODBC3), 0)))
        return false;
    return listed(env.Get(), SQL_FETCH_FIRST_SYSTEM, dsn) || listed(env.Get(), SQL_FETCH_FIRST_USER, dsn);
}

bool RegisterSQLServerDSN(const QString& server, const QString& dsn, const QString& database, bool forMachine) {
    if (dsn.isEmpty() || !iniValueOK(dsn) || !iniValueOK(server) || !iniValueOK(database)) return false;
    // "host", "host:port" or "host,port".
    QString host = server, port;
    const qsizetype separator = std::max(server.lastIndexOf(u':'), server.lastIndexOf(u','));
    // A separator at position 0 is ignored. "db1,1433" gives host db1 and port 1433, while ",1433"
    // stays whole as the host. A trailing separator leaves an empty port, which is not written.
    if (separator > 0) {
        host = server.left(separator);
        port = server.mid(separator + 1);
    }
    const QByteArray name = dsn.toUtf8();
    TConfigMode mode(forMachine ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    // Each key after the driver entry is written only while the earlier writes succeeded. The mode
    // is restored when mode goes out of scope.
    if (!SQLWriteDSNToIni(name.constData(), QString::fromUtf16(ODBCDriverName).toUtf8().constData())) return false;
    bool written = writeValue(name, "Servername", host);
    if (written && !port.isEmpty()) written = writeValue(name, "Port", port);
    if (written && !database.isEmpty()) written = writeValue(name, "Database", database);
    return written;
}
