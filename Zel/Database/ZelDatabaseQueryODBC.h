#pragma once
// Queries and procedure calls of the streaming ODBC back end: the statement
// stays open and rows are fetched one at a time.
#include "Zel/Database/ZelDatabaseValueField.h"
#include "Zel/Database/ZelODBCHandle.h"

#include <memory>
#include <vector>

// What a streaming query needs of its connection.
class IZelDatabaseODBCInternal {
public:
    virtual ~IZelDatabaseODBCInternal() = default;
    virtual SQLHENV GetEnv() = 0;
    virtual SQLHDBC GetConn() = 0;
    // Before a statement on the selected connection: false when it must not be sent (a lost connection).
    virtual bool PrepareStatement() = 0;
    virtual SQLHDBC GetStandardConn() = 0;
    virtual bool GetMultipleStatements() = 0;
    virtual bool GetCurrentUseNullIntegers() = 0;
    virtual bool GetCurrentUseNullDoubles() = 0;
    // A statement on conn failed (fails the transaction open there).
    virtual void NoteFailedStatement(SQLHDBC conn, SQLHSTMT stmt) = 0;
};

class TZelDatabaseQueryODBC;

// A column of the current row, read whole on first access after each move;
// binary columns as raw bytes, every other column as text.
class TZelDatabaseFieldODBC : public TZelDatabaseValueField {
public:
    TZelDatabaseFieldODBC(TZelDatabaseQueryODBC& query, int columnNumber, bool binary)
        : mQuery(query), mColumnNumber(columnNumber), mBinary(binary) {}

protected:
    void LoadValue(TZelFieldValue& value) override;

private:
    TZelDatabaseQueryODBC& mQuery;
    int mColumnNumber;
    bool mBinary;
    unsigned mLoadedFetch = 0;  // the fetch whose value is held, 0 for none
    bool mLoadedNull = true;
    QByteArray mValue;
};

class TZelDatabaseQueryODBC : public TZelDatabaseQuery {
public:
    // Allocates the statement; failure raises "Internt fel: AllocateNewStatement misslyckades".
    // On a lost connection that may not come back now it allocates nothing and executes nothing.
    TZelDatabaseQueryODBC(const std::shared_ptr<IZelDatabaseODBCInternal>& connection, bool needResultSet);

    void ClearFields() override;
    void Fetch() override;
    void SetEoF(bool newValue) override { mEoF = newValue; }
    quintptr GetStmt() override { return quintptr(mStmt.Get()); }
    bool ExecuteSQL(const QString& sqlClause) override;
    bool EoF() override { return mEoF; }
    // Back to the first row: runs the statement again, which is done only for
    // statements that read only; for others First reports and ends the rows.
    void First() override;
    void Next() override { Fetch(); }
    // Walks to the end and runs the statement again (read-only statements only;
    // for others it reports and returns 0).
    int Count() override;
    int NumberOfFields() override { return int(mFields.size()); }
    IZelDatabaseFieldPtr DatabaseField(int fieldNumber) override;
    IZelDatabaseFieldInfoPtr DatabaseFieldInfo(int fieldNumber) override;

    SQLHSTMT Stmt() const { return mStmt.Get(); }
    int RowNumber() const { return mRowNumber; }           // rows fetched since execution, the current one included
    unsigned FetchNumber() const { return mFetchNumber; }  // counts every row fetched in the query's life
    // Tells the connection that a statement of this query failed (a field's read included).
    void statementFailed();

protected:
    // Executes without touching the field objects (callers may hold them).
    bool run();
    // After a successful execution: the first row, when there are rows at all.
    void StartRows();
    bool refuseRunningAgain();
    // Reports and returns true when the connection refused this query's statement.
    bool refused();

    std::weak_ptr<IZelDatabaseODBCInternal> mConnection;
    TZelODBCHandle mStmt{SQL_HANDLE_STMT};
    SQLHDBC mConn = SQL_NULL_HANDLE;
    bool mNeedResultSet;
    QString mSQL;
    bool mCanRunAgain = false;
    bool mRefused = false;  // the connection was lost: nothing is sent
    bool mEoF = true;
    int mRowNumber = 0;
    unsigned mFetchNumber = 0;
    std::vector<std::unique_ptr<TZelDatabaseFieldODBC>> mFields;
    std::vector<IZelDatabaseFieldInfoPtr> mFieldInfos;
};

class TZelDatabaseProcedureODBC : public TZelDatabaseQueryODBC, public IZelDatabaseProcedure {
public:
    static constexpr std::size_t MaxNumberOfParameters = 70;

    using TZelDatabaseQueryODBC::TZelDatabaseQueryODBC;

    bool CallStoredProcedureNoParams(bool disableErrors, const QString& name, quintptr stmt) override;
    bool CallStoredProcedure(bool disableErrors, const QString& name, TZelDatabaseParamArray& paramArray,
                             quintptr stmt) override;
    bool CallStoredProcedureSafe(bool disableErrors, const QString& name) override;
};
