/*
 * Opens, closes and watches the two ODBC connections, standard and alternate, that share one
 * environment handle. Both are opened through connectWithOptions, which allocates the environment
 * only while it is null, connects and then runs the session options. A failed statement on either
 * connection goes through NoteFailedStatement, which updates the transaction and lost-connection
 * state of the matching side. Transactions are only autocommit switched off and back on.
 * Connections must be freed before the environment, and both the destructor and
 * CloseDatabaseConnection keep that order.
 */
#include "Zel/Database/ZelDatabaseODBCConnection.h"

#include "Zel/Database/ZelDatabaseODBC.h"

// Both connections were allocated on mEnv, so they are freed before it.
TZelDatabaseODBCConnection::~TZelDatabaseODBCConnection() {
    mAlternateConn.Free();
    mStandardConn.Free();
    mEnv.Free();
}

// SQL_NO_DATA counts as success: ODBC returns it for an update or delete that touches no rows.
bool TZelDatabaseODBCConnection::ExecuteOnConnection(SQLHDBC conn, const QString& statement, bool keysetCursor) {
    TZelODBCHandle stmt(SQL_HANDLE_STMT);
    if (!ODBCSucceeded(AllocateNewStatement(conn, stmt, keysetCursor))) {
        // There is no statement handle, so ODBCConnectionLost judges from the connection's own
        // diagnostics.
        NoteFailedStatement(conn, SQL_NULL_HANDLE);
        ReportODBCError(QStringLiteral("Kan inte allokera hStmt"));
        return false;
    }
    const SQLRETURN rc = SQLExecDirectW(stmt.Get(), ODBCText(ODBCStatementText(statement)), SQL_NTS);
    if (ODBCSucceeded(rc) || rc == SQL_NO_DATA) return true;
    NoteFailedStatement(conn, stmt.Get());
    ReportODBCError(QStringLiteral("Fel vid SQLExecDirect (") + statement + u')');
    ReportODBCDiagnostics(stmt.Get(), conn, statement);
    return false;
}

// Freeing first makes a reconnect replace the old handle. The environment is allocated only on the
// first connection, when mEnv is still null.
bool TZelDatabaseODBCConnection::connectWithOptions(TZelODBCHandle& handle, const TLogin& login) {
    handle.Free();
    if (!ConnectODBC(!mEnv, mEnv, handle, login.DSN, login.Login, login.Password)) return false;
    // Values are read as text: every connection needs the same formats.
    QString options = ConnectionOptions();
    // Both option sets go to the server as one statement, joined by ';'. If that statement fails,
    // the connection is freed but the environment stays.
    if (!ExtraSessionOptions().isEmpty()) options += u';' + ExtraSessionOptions();
    if (ExecuteOnConnection(handle.Get(), options)) return true;
    handle.Free();
    return false;
}

bool TZelDatabaseODBCConnection::MakeDatabaseConnection(const QString& dsn, const QString& login,
                                                        const QString& password) {
    // The qualified call skips a derived override:
    // TZelDatabaseODBCPrefetch::CloseDatabaseConnection would clear the DSN it has just stored.
    TZelDatabaseODBCConnection::CloseDatabaseConnection();
    mStandardLogin = {dsn, login, password};
    if (!connectWithOptions(mStandardConn, mStandardLogin)) {
        TZelDatabaseODBCConnection::CloseDatabaseConnection();
        return false;
    }
    // A new standard connection always starts with new statements going to it.
    mAlternateSelected = false;
    ConnectionOpened(false);
    return true;
}

void TZelDatabaseODBCConnection::CloseDatabaseConnection() {
    // Both sides are marked closed before any handle is freed. The alternate handle goes first,
    // then DisconnectODBC frees the standard connection and the environment.
    TransactionConnectionClosed(false);
    TransactionConnectionClosed(true);
    ConnectionClosed(false);
    ConnectionClosed(true);
    mAlternateConn.Free();
    mAlternateSelected = false;
    DisconnectODBC(true, mEnv, mStandardConn);
}

bool TZelDatabaseODBCConnection::MakeAlternateDatabaseConnection(const QString& dsn, const QString& login,
                                                                 const QString& password) {
    // Only the alternate side is reset. connectWithOptions frees any old alternate handle before
    // it connects again.
    TransactionConnectionClosed(true);
    ConnectionClosed(true);
    mAlternateLogin = {dsn, login, password};
    // A new ODBC connection starts with autocommit on, so the flag starts false.
    mAlternateAutoCommitOff = false;
    if (!connectWithOptions(mAlternateConn, mAlternateLogin)) return false;
    ConnectionOpened(true);
    return true;
}

// Reopens with the login stored when the connection was first made.
bool TZelDatabaseODBCConnection::ReConnectConnection(bool alternate) {
    // With autocommit off the alternate connection's work is one transaction, gone with the connection.
    if (alternate && mAlternateAutoCommitOff) return false;
    return connectWithOptions(alternate ? mAlternateConn : mStandardConn, alternate ? mAlternateLogin : mStandardLogin);
}

// Returns false only for a null handle, a failed allocation, or a failed empty statement on a
// connection the driver reports dead. A failure the driver does not see as a lost connection still
// counts as an answer.
bool TZelDatabaseODBCConnection::ConnectionAnswers(bool alternate) {
    const SQLHDBC conn = connection(alternate);
    if (conn == SQL_NULL_HANDLE) return false;
    TZelODBCHandle stmt(SQL_HANDLE_STMT);
    if (!ODBCSucceeded(stmt.Allocate(conn))) return false;
    const SQLRETURN rc = SQLExecDirectW(stmt.Get(), ODBCText(QStringLiteral(";")), SQL_NTS);
    return ODBCSucceeded(rc) || rc == SQL_NO_DATA || !ODBCConnectionDead(conn);
}

bool TZelDatabaseODBCConnection::setAutoCommit(SQLHDBC conn, bool autoCommitOn) {
    // ODBC takes the autocommit value as an integer carried in the pointer argument, with length
    // 0.
    const SQLRETURN rc =
        SQLSetConnectAttr(conn, SQL_ATTR_AUTOCOMMIT,
                          SQLPOINTER(std::uintptr_t(autoCommitOn ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)), 0);
    if (ODBCSucceeded(rc)) return true;
    ReportODBCError(QStringLiteral("SQLSetConnectOption misslyckades"));
    // A null statement handle makes the diagnostics come from the connection.
    ReportODBCDiagnostics(SQL_NULL_HANDLE, conn, QString());
    return false;
}

bool TZelDatabaseODBCConnection::endTransaction(SQLHDBC conn, SQLSMALLINT completionType) {
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, conn, completionType);
    if (ODBCSucceeded(rc)) return true;
    ReportODBCError(completionType == SQL_COMMIT ? QStringLiteral("Commit misslyckades")
                                                 : QStringLiteral("Rollback misslyckades"));
    ReportODBCDiagnostics(SQL_NULL_HANDLE, conn, QString());
    return false;
}

bool TZelDatabaseODBCConnection::SetAlternateConnectionAutoCommit(bool autoCommitOn) {
    // The flag is set before the attempt, so it holds the requested state even if the driver
    // refuses. ReConnectConnection(true) then declines.
    mAlternateAutoCommitOff = !autoCommitOn;
    return setAutoCommit(mAlternateConn.Get(), autoCommitOn);
}

bool TZelDatabaseODBCConnection::endAlternateTransaction(SQLSMALLINT completionType) {
    return endTransaction(mAlternateConn.Get(), completionType);
}

bool TZelDatabaseODBCConnection::BeginTransaction(bool alternate) {
    const SQLHDBC conn = connection(alternate);
    // A transaction here is only autocommit turned off. A connection that is not open gives false.
    return conn != SQL_NULL_HANDLE && setAutoCommit(conn, false);
}

bool TZelDatabaseODBCConnection::EndTransaction(bool alternate, bool commit) {
    const SQLHDBC conn = connection(alternate);
    if (conn == SQL_NULL_HANDLE) return false;
    const bool ended = endTransaction(conn, commit ? SQL_COMMIT : SQL_ROLLBACK);
    // For example, a commit that fails is rolled back, and autocommit is switched on only after
    // that. The result reports the first step only.
    if (!ended && commit) endTransaction(conn, SQL_ROLLBACK);
    setAutoCommit(conn, true);
    return ended;
}

void TZelDatabaseODBCConnection::NoteFailedStatement(SQLHDBC conn, SQLHSTMT stmt) {
    // Handles this object does not hold, and null handles, are ignored.
    if (conn == SQL_NULL_HANDLE || (conn != mStandardConn.Get() && conn != mAlternateConn.Get())) return;
    const bool alternate = conn == mAlternateConn.Get();
    TransactionStatementFailed(alternate);
    // A failed statement always fails the open transaction. The connection is marked lost only
    // when the driver or the SQLSTATE says so.
    if (ODBCConnectionLost(conn, stmt)) ConnectionLost(alternate);
}

bool TZelDatabaseODBCConnection::CommitAlternateConnection() { return endAlternateTransaction(SQL_COMMIT); }

bool TZelDatabaseODBCConnection::RollbackAlternateConnection() { return endAlternateTransaction(SQL_ROLLBACK); }

// Unlike CloseDatabaseConnection, this leaves the standard connection and the environment open.
void TZelDatabaseODBCConnection::CloseAlternateDatabaseConnection() {
    TransactionConnectionClosed(true);
    ConnectionClosed(true);
    mAlternateConn.Free();
    mAlternateSelected = false;
}

// Only sets the flag. It does not check that the chosen connection is open.
void TZelDatabaseODBCConnection::SelectDatabaseConnection(bool alternate) { mAlternateSelected = alternate; }
