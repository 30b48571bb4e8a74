#pragma once
// What both ODBC back ends share: connecting to a data source, allocating
// statements, and reporting errors and diagnostics (ZelDatabaseErrorLog.h).
#include "Zel/Core/ZelLog.h"
#include "Zel/Database/ZelODBCHandle.h"

#include <QString>

// The driver every data source of the program uses.
inline constexpr char16_t ODBCDriverName[] = u"PostgreSQL Unicode";

inline bool ODBCSucceeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// QString text as the driver manager's wide strings (UTF-16 on unixODBC).
inline SQLWCHAR* ODBCText(const QString& text) {
    return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(text.utf16()));
}

// Statement text as sent: one that ends in a line comment gets a line break,
// since the driver appends the fetch of its cursor to the statement.
inline QString ODBCStatementText(const QString& sql) { return sql.contains(QLatin1String("--")) ? sql + u'\n' : sql; }

// "ZelDatabaseODBC error: " + text into the thread's error log, or the text as an
// error line of the log window when no log is set; nothing while errors are hidden.
void ReportODBCError(const QString& text);
// SQL="sql", then State/NativeError and Error of every diagnostic record of
// stmt (or, without one, of conn).
void ReportODBCDiagnostics(SQLHSTMT stmt, SQLHDBC conn, const QString& sql);
// The SQLSTATE of the first diagnostic record of a handle, empty without one.
QString FirstODBCState(SQLSMALLINT handleType, SQLHANDLE handle);

// Whether the driver found the connection gone.
bool ODBCConnectionDead(SQLHDBC conn);
// After a failure on stmt (or, without one, on conn): whether the connection
// is gone, as the driver sees it or as the SQLSTATE says (IsConnectionLostState).
bool ODBCConnectionLost(SQLHDBC conn, SQLHSTMT stmt);

// The connection string for a data source: "DSN=dsn", or dsn itself when it is
// already a connection string (contains "="), with the login, the password and
// the driver options the back ends depend on. Values are braced where needed.
QString ODBCConnectionString(const QString& dsn, const QString& login, const QString& password);

// Opens conn on env (allocating env first when asked), waiting at most
// ZelDatabaseConnectTimeout seconds for the server. Reports and returns
// false on failure, leaving conn (and an environment allocated here) freed.
bool ConnectODBC(bool allocateEnvironment, TZelODBCHandle& env, TZelODBCHandle& conn, const QString& dsn,
                 const QString& login, const QString& password);
void DisconnectODBC(bool freeEnvironment, TZelODBCHandle& env, TZelODBCHandle& conn);

// A forward-only statement on conn. keysetCursor must be false: keyset cursors
// are not supported (internal error).
SQLRETURN AllocateNewStatement(SQLHDBC conn, TZelODBCHandle& stmt, bool keysetCursor);
