#include "Zel/Database/ZelDatabaseODBCConnection.h"

#include "Zel/Database/ZelDatabaseODBC.h"

TZelDatabaseODBCConnection::~TZelDatabaseODBCConnection() {
    mAlternateConn.Free();
    mStandardConn.Free();
    mEnv.Free();
}

bool TZelDatabaseODBCConnection::ExecuteOnConnection(SQLHDBC conn, const QString& statement, bool keysetCursor) {
    TZelODBCHandle stmt(SQL_HANDLE_STMT);
    if (!ODBCSucceeded(AllocateNewStatement(conn, stmt, keysetCursor))) {
        NoteFailedStatement(conn);
        ReportODBCError(QStringLiteral("Kan inte allokera hStmt"));
        return false;
    }
    const SQLRETURN rc = SQLExecDirectW(stmt.Get(), ODBCText(ODBCStatementText(statement)), SQL_NTS);
    if (ODBCSucceeded(rc) || rc == SQL_NO_DATA) return true;
    NoteFailedStatement(conn);
    ReportODBCError(QStringLiteral("Fel vid SQLExecDirect (") + statement + u')');
    ReportODBCDiagnostics(stmt.Get(), conn, statement);
    return false;
}

bool TZelDatabaseODBCConnection::MakeDatabaseConnection(const QString& dsn, const QString& login,
                                                        const QString& password) {
    TZelDatabaseODBCConnection::CloseDatabaseConnection();
    if (!ConnectODBC(true, mEnv, mStandardConn, dsn, login, password)) return false;
    mAlternateSelected = false;
    if (ExecuteOnConnection(mStandardConn.Get(), ConnectionOptions())) return true;
    TZelDatabaseODBCConnection::CloseDatabaseConnection();
    return false;
}

void TZelDatabaseODBCConnection::CloseDatabaseConnection() {
    TransactionConnectionClosed(false);
    TransactionConnectionClosed(true);
    mAlternateConn.Free();
    mAlternateSelected = false;
    DisconnectODBC(true, mEnv, mStandardConn);
}

bool TZelDatabaseODBCConnection::MakeAlternateDatabaseConnection(const QString& dsn, const QString& login,
                                                                 const QString& password) {
    TransactionConnectionClosed(true);
    mAlternateConn.Free();
    const bool newEnvironment = !mEnv;
    if (!ConnectODBC(newEnvironment, mEnv, mAlternateConn, dsn, login, password)) return false;
    // The values are read as text: the alternate connection needs the same formats.
    if (ExecuteOnConnection(mAlternateConn.Get(), ConnectionOptions())) return true;
    mAlternateConn.Free();
    return false;
}

bool TZelDatabaseODBCConnection::setAutoCommit(SQLHDBC conn, bool autoCommitOn) {
    const SQLRETURN rc =
        SQLSetConnectAttr(conn, SQL_ATTR_AUTOCOMMIT,
                          SQLPOINTER(std::uintptr_t(autoCommitOn ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)), 0);
    if (ODBCSucceeded(rc)) return true;
    ReportODBCError(QStringLiteral("SQLSetConnectOption misslyckades"));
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
    return setAutoCommit(mAlternateConn.Get(), autoCommitOn);
}

bool TZelDatabaseODBCConnection::endAlternateTransaction(SQLSMALLINT completionType) {
    return endTransaction(mAlternateConn.Get(), completionType);
}

bool TZelDatabaseODBCConnection::BeginTransaction(bool alternate) {
    const SQLHDBC conn = connection(alternate);
    return conn != SQL_NULL_HANDLE && setAutoCommit(conn, false);
}

bool TZelDatabaseODBCConnection::EndTransaction(bool alternate, bool commit) {
    const SQLHDBC conn = connection(alternate);
    if (conn == SQL_NULL_HANDLE) return false;
    const bool ended = endTransaction(conn, commit ? SQL_COMMIT : SQL_ROLLBACK);
    if (!ended && commit) endTransaction(conn, SQL_ROLLBACK);
    setAutoCommit(conn, true);
    return ended;
}

void TZelDatabaseODBCConnection::NoteFailedStatement(SQLHDBC conn) {
    if (conn == SQL_NULL_HANDLE) return;
    if (conn == mStandardConn.Get())
        TransactionStatementFailed(false);
    else if (conn == mAlternateConn.Get())
        TransactionStatementFailed(true);
}

bool TZelDatabaseODBCConnection::CommitAlternateConnection() { return endAlternateTransaction(SQL_COMMIT); }

bool TZelDatabaseODBCConnection::RollbackAlternateConnection() { return endAlternateTransaction(SQL_ROLLBACK); }

void TZelDatabaseODBCConnection::CloseAlternateDatabaseConnection() {
    TransactionConnectionClosed(true);
    mAlternateConn.Free();
    mAlternateSelected = false;
}

void TZelDatabaseODBCConnection::SelectDatabaseConnection(bool alternate) { mAlternateSelected = alternate; }
