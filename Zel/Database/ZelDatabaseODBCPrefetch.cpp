/*
 * Back end that keeps its login so it can reconnect on its own. ReConnect closes and reopens with
 * the stored values, and mReConnecting makes the overridden open and close leave those values
 * alone. Each query or procedure gets a non-owning-alias pointer to the connection's internal
 * interface, and its statement is allocated at once.
 */
#include "Zel/Database/ZelDatabaseODBCPrefetch.h"

#include "Zel/Database/ZelODBCColumnBuffers.h"

void TZelDatabaseODBCPrefetch::Finish() {
    // The thread's column buffers are released before the base class finishes.
    TZelODBCColumnBuffers::ForThread().Release();
    TZelDatabase::Finish();
}

// Passes true where the streaming back end passes false.
QString TZelDatabaseODBCPrefetch::ConnectionOptions() const { return PostgreSQLSessionOptions(true); }

bool TZelDatabaseODBCPrefetch::MakeDatabaseConnection(const QString& dsn, const QString& login,
                                                      const QString& password) {
    // During ReConnect the arguments are the stored values anyway.
    if (!mReConnecting) {
        mDSN = dsn;
        mLogin = login;
        mPassword = password;
    }
    return TZelDatabaseODBCConnection::MakeDatabaseConnection(dsn, login, password);
}

void TZelDatabaseODBCPrefetch::CloseDatabaseConnection() {
    // An explicit close clears the DSN, and an empty DSN makes CanReConnect false.
    if (!mReConnecting) mDSN.clear();
    TZelDatabaseODBCConnection::CloseDatabaseConnection();
}

bool TZelDatabaseODBCPrefetch::CanReConnect() {
    // Requires a remembered DSN, the standard connection selected, no transaction depth on it, and
    // the connection not already marked lost.
    return !mDSN.isEmpty() && TZelDatabaseODBCConnection::GetConn() == GetStandardConn() &&
           TransactionState(false).Depth == 0 && !ConnectionIsLost(false);
}

bool TZelDatabaseODBCPrefetch::ReConnect() {
    // The flag stays set through both calls so that neither one touches the stored login.
    mReConnecting = true;
    CloseDatabaseConnection();
    const bool connected = MakeDatabaseConnection(mDSN, mLogin, mPassword);
    mReConnecting = false;
    return connected;
}

std::shared_ptr<IZelDatabaseODBCPrefetchInternal> TZelDatabaseODBCPrefetch::internal() {
    // The aliasing constructor shares ownership of the whole object but points at its interface
    // part.
    return std::shared_ptr<IZelDatabaseODBCPrefetchInternal>(shared_from_this(), this);
}

IZelDatabaseQueryPtr TZelDatabaseODBCPrefetch::CreateNewQuery(bool needResultSet) {
    auto query = std::make_shared<TZelDatabaseQueryPrefetchODBC>(internal(), needResultSet);
    // The statement is allocated when the query is created.
    query->AllocateStatement();
    return query;
}

IZelDatabaseProcedurePtr TZelDatabaseODBCPrefetch::CreateNewProcedure(bool needResultSet) {
    auto procedure = std::make_shared<TZelDatabaseProcedurePrefetchODBC>(internal(), needResultSet);
    procedure->AllocateStatement();
    return procedure;
}
