/*
 * Helpers the ODBC back ends share: building a connection string, connecting and disconnecting a
 * connection handle with an optional environment of its own, allocating forward-only statements,
 * and reading or reporting the driver's diagnostic records. All reports go through
 * ReportDatabaseError, so they follow the calling thread's log and show-errors switch. Connection
 * loss is judged first by the driver's dead-connection attribute and then by the SQLSTATE of the
 * first diagnostic record.
 */
#include "Zel/Database/ZelDatabaseODBC.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Database/ZelDatabaseErrorLog.h"

#include <vector>

namespace {
// A value in a connection string: braced when it could end or open an attribute.
QString connectionValue(const QString& value) {
    // A plain value goes in as it is; one with ;, {, } or =, or with leading or trailing
    // whitespace, is braced.
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && !value.contains(u'=') &&
        value.trimmed() == value)
        return value;
    QString braced = value;
    // Inside braces a closing brace is doubled: a;b} becomes {a;b}}}.
    braced.replace(u'}', QStringLiteral("}}"));
    return u'{' + braced + u'}';
}

// Reads diagnostic record number; false when there is none. A message longer
// than the first buffer is read again whole.
bool diagnosticRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT number, QString& state,
                      SQLINTEGER& nativeError, QString& message) {
    // Five SQLSTATE characters plus a terminator.
    SQLWCHAR sqlState[6] = {};
    std::vector<SQLWCHAR> text(512);
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, number, sqlState, &nativeError, text.data(),
                                  SQLSMALLINT(text.size()), &length);
    // SQL_SUCCESS_WITH_INFO with a length at least the buffer size means the message was cut; the
    // second read gets length plus one for the terminator.
    if (rc == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(text.size())) {
        text.resize(std::size_t(length) + 1);
        rc = SQLGetDiagRecW(handleType, handle, number, sqlState, &nativeError, text.data(), SQLSMALLINT(text.size()),
                            &length);
    }
    // A record number past the last one fails here, which ends the caller's loop.
    if (!ODBCSucceeded(rc)) return false;
    state = QString::fromUtf16(reinterpret_cast<const char16_t*>(sqlState), 5);
    message = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()),
                                 std::min<qsizetype>(length, qsizetype(text.size()) - 1));
    return true;
}
}  // namespace

void ReportODBCError(const QString& text) { ReportDatabaseError(QStringLiteral("ZelDatabaseODBC error: "), text); }

void ReportODBCDiagnostics(SQLHSTMT stmt, SQLHDBC conn, const QString& sql) {
    // Returns before any diagnostic is read when errors are hidden, so hidden errors cost no
    // driver calls.
    if (!DatabaseErrorsShown()) return;
    ReportODBCError(QStringLiteral("SQL=\"%1\"").arg(sql));
    // Statement diagnostics are preferred; the connection's are read only when no statement is
    // given.
    const SQLSMALLINT handleType = stmt != SQL_NULL_HANDLE ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
    const SQLHANDLE handle = stmt != SQL_NULL_HANDLE ? stmt : conn;
    if (handle == SQL_NULL_HANDLE) return;
    QString state, message;
    SQLINTEGER nativeError = 0;
    // Reports every record from number 1 until the driver has no more, two lines each.
    for (SQLSMALLINT number = 1; diagnosticRecord(handleType, handle, number, state, nativeError, message); ++number) {
        ReportODBCError(QStringLiteral("State=\"%1\",NativeError=%2").arg(state).arg(nativeError));
        ReportODBCError(QStringLiteral("Error=\"%1\"").arg(message));
    }
}

QString FirstODBCState(SQLSMALLINT handleType, SQLHANDLE handle) {
    QString state, message;
    SQLINTEGER nativeError = 0;
    // Gives an empty text when the handle has no diagnostic record.
    return diagnosticRecord(handleType, handle, 1, state, nativeError, message) ? state : QString();
}

bool ODBCConnectionDead(SQLHDBC conn) {
    SQLUINTEGER dead = SQL_CD_FALSE;
    // A failed attribute read counts as not dead, leaving the decision to the SQLSTATE check.
    return conn != SQL_NULL_HANDLE &&
           ODBCSucceeded(SQLGetConnectAttr(conn, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE;
}

bool ODBCConnectionLost(SQLHDBC conn, SQLHSTMT stmt) {
    if (ODBCConnectionDead(conn)) return true;
    const QString state =
        stmt != SQL_NULL_HANDLE ? FirstODBCState(SQL_HANDLE_STMT, stmt) : FirstODBCState(SQL_HANDLE_DBC, conn);
    return IsConnectionLostState(state);
}

QString ODBCConnectionString(const QString& dsn, const QString& login, const QString& password) {
    // A dsn with = is taken as a complete connection string; otherwise it names a data source: dsn
    // Sales with login app gives "DSN=Sales;UID=app;UseDeclareFetch=1;Fetch=1000;".
    QString text = dsn.contains(u'=') ? dsn : QStringLiteral("DSN=") + connectionValue(dsn);
    if (!text.endsWith(u';')) text += u';';
    // An empty login or password adds no attribute, leaving it to the data source's settings.
    if (!login.isEmpty()) text += QStringLiteral("UID=") + connectionValue(login) + u';';
    if (!password.isEmpty()) text += QStringLiteral("PWD=") + connectionValue(password) + u';';
    // Results are read through a server-side cursor in blocks of 1000 rows,
    // instead of the driver reading every row into memory at execution.
    text += QStringLiteral("UseDeclareFetch=1;Fetch=1000;");
    return text;
}

bool ConnectODBC(bool allocateEnvironment, TZelODBCHandle& env, TZelODBCHandle& conn, const QString& dsn,
                 const QString& login, const QString& password) {
    // With allocateEnvironment false the caller's env is used and is never freed here, on failure
    // or later.
    if (allocateEnvironment) {
        // The ODBC 3 version attribute must be set on the environment before a connection handle
        // is allocated from it.
        if (!ODBCSucceeded(env.Allocate(SQL_NULL_HANDLE)) ||
            !ODBCSucceeded(SQLSetEnvAttr(env.Get(), SQL_ATTR_ODBC_VERSION, SQLPOINTER(SQL_OV_ODBC3), 0))) {
            ReportODBCError(QStringLiteral("Kan inte allokera hEnv\\n"));
            env.Free();
            return false;
        }
    }
    if (!ODBCSucceeded(conn.Allocate(env.Get()))) {
        ReportODBCError(QStringLiteral("Kan inte allokera hConn\\n"));
        conn.Free();
        if (allocateEnvironment) env.Free();
        return false;
    }
    // A failure to set the cursor library is reported but does not stop the connection.
    if (!ODBCSucceeded(SQLSetConnectAttr(conn.Get(), SQL_ATTR_ODBC_CURSORS, SQLPOINTER(SQL_CUR_USE_IF_NEEDED), 0))) {
        ReportODBCError(QStringLiteral("SQLSetConnectOption misslyckades"));
        ReportODBCDiagnostics(SQL_NULL_HANDLE, conn.Get(), QString());
    }
    // Sets the login timeout from ZelDatabaseConnectTimeout; the outcome is not checked.
    SQLSetConnectAttr(conn.Get(), SQL_ATTR_LOGIN_TIMEOUT, SQLPOINTER(std::uintptr_t(ZelDatabaseConnectTimeout())), 0);
    const QString connectionString = ODBCConnectionString(dsn, login, password);
    SQLSMALLINT outLength = 0;
    // SQL_DRIVER_NOPROMPT makes a missing setting fail the connect instead of opening a driver
    // dialog.
    const SQLRETURN rc = SQLDriverConnectW(conn.Get(), nullptr, ODBCText(connectionString), SQL_NTS, nullptr, 0,
                                           &outLength, SQL_DRIVER_NOPROMPT);
    if (ODBCSucceeded(rc)) {
        conn.SetConnected();
        return true;
    }
    ReportODBCError(QStringLiteral("Kan inte ansluta till datakällan"));
    // No statement text: the connection string holds the password.
    ReportODBCDiagnostics(SQL_NULL_HANDLE, conn.Get(), QString());
    // On failure both handles this call allocated are freed, so the caller holds nothing to clean
    // up.
    conn.Free();
    if (allocateEnvironment) env.Free();
    return false;
}

void DisconnectODBC(bool freeEnvironment, TZelODBCHandle& env, TZelODBCHandle& conn) {
    conn.Free();
    // Frees the environment only when the caller owns it through this connection, mirroring
    // allocateEnvironment in ConnectODBC.
    if (freeEnvironment) env.Free();
}

SQLRETURN AllocateNewStatement(SQLHDBC conn, TZelODBCHandle& stmt, bool keysetCursor) {
    // A keyset cursor is refused with EZelInternalError; only forward-only statements are made.
    if (keysetCursor) throw EZelInternalError(QStringLiteral("Detta ska inte användas längre"));
    const SQLRETURN rc = stmt.Allocate(conn);
    if (!ODBCSucceeded(rc)) {
        // On a failed allocation stmt is freed and the driver's return code is passed back to the
        // caller.
        ReportODBCDiagnostics(SQL_NULL_HANDLE, conn, QString());
        stmt.Free();
        return rc;
    }
    // A failure to set the forward-only cursor type is only reported; the statement and the
    // allocation's return code are still returned.
    if (!ODBCSucceeded(SQLSetStmtAttr(stmt.Get(), SQL_ATTR_CURSOR_TYPE, SQLPOINTER(SQL_CURSOR_FORWARD_ONLY), 0)))
        ReportODBCDiagnostics(stmt.Get(), conn, QString());
    return rc;
}
