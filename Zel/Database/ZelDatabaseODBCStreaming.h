#pragma once
// The streaming ODBC back end (switch "odbc"): statements keep their cursor
// open and rows are fetched one at a time.
#include "Zel/Database/ZelDatabaseODBCConnection.h"
#include "Zel/Database/ZelDatabaseQueryODBC.h"

class TZelDatabaseODBC : public TZelDatabaseODBCConnection, public IZelDatabaseODBCInternal {
public:
    // Runs a statement without a result on its own statement handle.
    bool ExecuteSQL(const QString& sqlClause) override;
    IZelDatabaseQueryPtr CreateNewQuery(bool needResultSet) override;
    IZelDatabaseProcedurePtr CreateNewProcedure(bool needResultSet) override;

    SQLHENV GetEnv() override { return TZelDatabaseODBCConnection::GetEnv(); }
    SQLHDBC GetConn() override { return TZelDatabaseODBCConnection::GetConn(); }
    bool PrepareStatement() override { return PrepareSelectedConnection(); }
    SQLHDBC GetStandardConn() override { return TZelDatabaseODBCConnection::GetStandardConn(); }
    bool GetMultipleStatements() override { return MultipleStatements(); }
    bool GetCurrentUseNullIntegers() override { return CurrentUseNullIntegers(); }
    bool GetCurrentUseNullDoubles() override { return CurrentUseNullDoubles(); }
    void NoteFailedStatement(SQLHDBC conn, SQLHSTMT stmt) override {
        TZelDatabaseODBCConnection::NoteFailedStatement(conn, stmt);
    }

protected:
    QString ConnectionOptions() const override;

private:
    std::shared_ptr<IZelDatabaseODBCInternal> internal();
};
