#pragma once
// Queries and procedure calls of the prefetch ODBC back end: each execution
// reads the whole result into memory and releases its statement, so many
// open queries cost no server cursors.
#include "Zel/Database/ZelDatabaseQueryPrefetch.h"
#include "Zel/Database/ZelODBCHandle.h"

#include <memory>

// What a prefetch query needs of its connection.
class IZelDatabaseODBCPrefetchInternal {
public:
    virtual ~IZelDatabaseODBCPrefetchInternal() = default;
    virtual SQLHDBC GetConn() = 0;
    // Before a statement on the selected connection: false when it must not be sent (a lost connection).
    virtual bool PrepareStatement() = 0;
    virtual bool GetCurrentUseNullIntegers() = 0;
    virtual bool GetCurrentUseNullDoubles() = 0;
    // Whether a lost standard connection may be opened again (it is the one in use and was opened before).
    virtual bool CanReConnect() = 0;
    virtual bool ReConnect() = 0;
    // A statement on conn failed (fails the transaction open there).
    virtual void NoteFailedStatement(SQLHDBC conn, SQLHSTMT stmt) = 0;
};
using IZelDatabaseODBCPrefetchInternalPtr = std::weak_ptr<IZelDatabaseODBCPrefetchInternal>;

class TZelDatabaseQueryPrefetchODBC : public TZelDatabaseQueryPrefetch {
public:
    TZelDatabaseQueryPrefetchODBC(IZelDatabaseODBCPrefetchInternalPtr connection, bool needResultSet)
        : TZelDatabaseQueryPrefetch(needResultSet), mConnection(std::move(connection)) {}

    // Allocates the statement; after a failure, reconnects and tries again a
    // few times before it reports and gives up.
    bool AllocateStatement();
    quintptr GetStmt() override { return quintptr(mStmt.Get()); }
    bool ExecuteSQL(const QString& sqlClause) override;

protected:
    static constexpr int ReconnectAttempts = 3;
    // Reads the rows of the executed statement into the result (sql is for error reports).
    bool BuildResultSet(TZelDatabaseResult& result, SQLRETURN executeCode, const QString& sql);
    // Releases the statement (a query executes one statement in its life) and
    // makes the fields of the first row.
    void FinishExecution();
    // Tells the connection that a statement of this query failed.
    void statementFailed();

    IZelDatabaseODBCPrefetchInternalPtr mConnection;
    TZelODBCHandle mStmt{SQL_HANDLE_STMT};
    SQLHDBC mConn = SQL_NULL_HANDLE;
    bool mAllocationFailed = false;  // reported once; the object executes nothing

    // The statement for an execution: the one allocated at creation, or a new one.
    bool haveStatement() { return mStmt || (!mAllocationFailed && AllocateStatement()); }
};

class TZelDatabaseProcedurePrefetchODBC : public TZelDatabaseQueryPrefetchODBC, public IZelDatabaseProcedure {
public:
    static constexpr std::size_t MaxNumberOfParameters = 80;

    using TZelDatabaseQueryPrefetchODBC::TZelDatabaseQueryPrefetchODBC;

    bool CallStoredProcedureNoParams(bool disableErrors, const QString& name, quintptr stmt) override;
    bool CallStoredProcedure(bool disableErrors, const QString& name, TZelDatabaseParamArray& paramArray,
                             quintptr stmt) override;
    bool CallStoredProcedureSafe(bool disableErrors, const QString& name) override;
};
