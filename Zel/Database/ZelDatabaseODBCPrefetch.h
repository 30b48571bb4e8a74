#pragma once
// The default back end: ODBC with every result read into memory at execution.
#include "Zel/Database/ZelDatabaseODBCConnection.h"
#include "Zel/Database/ZelDatabaseQueryPrefetchODBC.h"

class TZelDatabaseODBCPrefetch : public TZelDatabaseODBCConnection, public IZelDatabaseODBCPrefetchInternal {
public:
    void Finish() override;
    // Also remembered for ReConnect.
    bool MakeDatabaseConnection(const QString& dsn, const QString& login, const QString& password) override;
    void CloseDatabaseConnection() override;
    IZelDatabaseQueryPtr CreateNewQuery(bool needResultSet) override;
    IZelDatabaseProcedurePtr CreateNewProcedure(bool needResultSet) override;

    SQLHDBC GetConn() override { return TZelDatabaseODBCConnection::GetConn(); }
    bool PrepareStatement() override { return PrepareSelectedConnection(); }
    bool GetCurrentUseNullIntegers() override { return CurrentUseNullIntegers(); }
    bool GetCurrentUseNullDoubles() override { return CurrentUseNullDoubles(); }
    // Not while a transaction is open on the standard connection: a new
    // connection would run the rest of the work outside it.
    bool CanReConnect() override;
    bool ReConnect() override;
    void NoteFailedStatement(SQLHDBC conn, SQLHSTMT stmt) override {
        TZelDatabaseODBCConnection::NoteFailedStatement(conn, stmt);
    }

protected:
    QString ConnectionOptions() const override;

private:
    std::shared_ptr<IZelDatabaseODBCPrefetchInternal> internal();

    QString mDSN, mLogin, mPassword;
    bool mReConnecting = false;
};
