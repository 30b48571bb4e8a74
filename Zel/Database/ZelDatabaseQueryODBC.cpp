/*
 * Runs SQL and stored procedures on an ODBC statement that stays open, so rows are fetched from
 * the driver one at a time. The constructor asks the connection whether a statement may be sent
 * and allocates one. ExecuteSQL and CallStoredProcedure execute it, then StartRows builds one
 * field object per result column and fetches the first row. Fetch moves the cursor and raises a
 * fetch counter. Each field compares that counter with the fetch it last read, so it reads its
 * column from the driver at most once per row. First and Count go back to the first row by
 * executing the statement again.
 */
#include "Zel/Database/ZelDatabaseQueryODBC.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelDatabaseODBC.h"
#include "Zel/Database/ZelODBCCall.h"
#include "Zel/Database/ZelODBCGetData.h"
#include "Zel/Database/ZelODBCResultFetch.h"
#include "Zel/Database/ZelSQLStatementKind.h"
#include "Zel/Database/ZelSQLWait.h"

// At EoF there is no current row, so value is left as it was.
void TZelDatabaseFieldODBC::LoadValue(TZelFieldValue& value) {
    if (mQuery.EoF()) return;
    // mLoadedFetch starts at 0 and FetchNumber is at least 1 once a row exists, so the first
    // access after each Fetch reads from the driver and later accesses reuse mValue.
    if (mLoadedFetch != mQuery.FetchNumber()) {
        // Binary columns are read as SQL_C_BINARY bytes and every other column as SQL_C_CHAR text.
        if (!SQL_SUCCEEDED(ReadODBCValue(mQuery.Stmt(), SQLUSMALLINT(mColumnNumber),
                                         mBinary ? SQL_C_BINARY : SQL_C_CHAR, mValue, mLoadedNull))) {
            // A failed read is reported to the connection and through diagnostics, and the field
            // then reads as null.
            mQuery.statementFailed();
            ReportODBCDiagnostics(mQuery.Stmt(), SQL_NULL_HANDLE, QString());
            mLoadedNull = true;
        }
        // This is set on failure too, so a failed column is not read again for the same row.
        mLoadedFetch = mQuery.FetchNumber();
    }
    value.IsNull = mLoadedNull;
    // The view points into mValue, so it is valid only until this field loads the next row.
    if (!mLoadedNull) value.Text = QByteArrayView(mValue);
}

// When PrepareStatement refuses, no statement is allocated and mRefused makes every later
// execution end at once with EoF. A null connection handle or a failed allocation throws.
TZelDatabaseQueryODBC::TZelDatabaseQueryODBC(const std::shared_ptr<IZelDatabaseODBCInternal>& connection,
                                             bool needResultSet)
    : mConnection(connection), mNeedResultSet(needResultSet) {
    mRefused = !connection->PrepareStatement();
    if (mRefused) return;
    mConn = connection->GetConn();
    if (mConn == SQL_NULL_HANDLE ||
        !ODBCSucceeded(AllocateNewStatement(mConn, mStmt, connection->GetMultipleStatements())))
        throw EZelInternalError(QStringLiteral("Internt fel: AllocateNewStatement misslyckades"));
}

// With both lists empty, the next StartRows rebuilds the fields and field infos for the new
// result's columns.
void TZelDatabaseQueryODBC::ClearFields() {
    mFields.clear();
    mFieldInfos.clear();
}

void TZelDatabaseQueryODBC::StartRows() {
    // These are set before checking the columns, so a statement with no result columns, such as an
    // update, reads as empty.
    mEoF = true;
    mRowNumber = 0;
    SQLSMALLINT numberOfColumns = 0;
    if (!ODBCSucceeded(SQLNumResultCols(mStmt.Get(), &numberOfColumns)) || numberOfColumns == 0) return;
    // Fields are kept when they already exist, so running the statement again from First leaves in
    // place the objects that callers hold.
    if (mFields.empty()) {
        for (int column = 1; column <= numberOfColumns; ++column) {
            SQLLEN sqlType = 0;
            // The return code is not checked; if the call fails, sqlType stays 0 and the column is
            // read as text.
            SQLColAttribute(mStmt.Get(), SQLUSMALLINT(column), SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &sqlType);
            const bool binary = sqlType == SQL_BINARY || sqlType == SQL_VARBINARY || sqlType == SQL_LONGVARBINARY;
            mFields.push_back(std::make_unique<TZelDatabaseFieldODBC>(*this, column, binary));
        }
        if (mNeedDatabaseFieldInfo)
            DescribeODBCColumns(mStmt.Get(), numberOfColumns, [this](const QString& name, TZelDataType type, int size) {
                mFieldInfos.push_back(std::make_shared<TZelDatabaseFieldInfo>(name, type, size));
            });
    }
    // Fetches row 1, or sets EoF and closes the cursor when there are no rows.
    Fetch();
}

void TZelDatabaseQueryODBC::Fetch() {
    if (refused()) return;
    const SQLRETURN rc = SQLFetch(mStmt.Get());
    // mRowNumber restarts at 0 on each execution, but mFetchNumber never does, so a cached field
    // value can never match a row from a later execution.
    if (ODBCSucceeded(rc)) {
        mEoF = false;
        ++mRowNumber;
        ++mFetchNumber;
        for (auto& field : mFields)
            field->Reset();
        return;
    }
    mEoF = true;
    // An error while fetching ends the rows early: it is reported, not taken for the end.
    if (rc != SQL_NO_DATA) {
        statementFailed();
        ReportODBCFetchError(rc, mStmt.Get(), mConn, mSQL);
    }
    // The cursor is closed at the end of the rows and on error, so the statement can be executed
    // again.
    SQLFreeStmt(mStmt.Get(), SQL_CLOSE);
}

bool TZelDatabaseQueryODBC::ExecuteSQL(const QString& sqlClause) {
    ClearFields();
    mSQL = sqlClause;
    // Only statements judged read-only may be run again by First and Count.
    mCanRunAgain = SQLStatementIsReadOnly(sqlClause);
    return run();
}

bool TZelDatabaseQueryODBC::refused() {
    // mEoF is set so that a row loop on a refused query ends at once.
    if (mRefused) mEoF = true;
    return mRefused;
}

bool TZelDatabaseQueryODBC::run() {
    if (refused()) return false;
    TZelSQLWaitCursor waitCursor;
    const QString& sqlClause = mSQL;
    // Closes any cursor still open from an earlier execution; SQLExecDirectW fails on a statement
    // with an open cursor.
    SQLFreeStmt(mStmt.Get(), SQL_CLOSE);
    mEoF = true;
    mRowNumber = 0;
    const SQLRETURN rc = SQLExecDirectW(mStmt.Get(), ODBCText(ODBCStatementText(sqlClause)), SQL_NTS);
    // SQL_NO_DATA is success here, for example for a statement that affects no rows; on failure
    // mEoF stays true.
    if (!ODBCSucceeded(rc) && rc != SQL_NO_DATA) {
        statementFailed();
        ReportODBCError(QStringLiteral("SQLError on executing: ") + sqlClause);
        ReportODBCDiagnostics(mStmt.Get(), mConn, sqlClause);
        return false;
    }
    StartRows();
    return true;
}

void TZelDatabaseQueryODBC::statementFailed() {
    // The connection is held weakly; when it is already gone, nothing is noted.
    if (const auto connection = mConnection.lock()) connection->NoteFailedStatement(mConn, mStmt.Get());
}

bool TZelDatabaseQueryODBC::refuseRunningAgain() {
    // Returns false, without a report, when the statement may be run again.
    if (mCanRunAgain) return false;
    ReportODBCError(QStringLiteral("First och Count kör om satsen, vilket inte görs för en sats som kan ändra data: ") +
                    mSQL);
    return true;
}

void TZelDatabaseQueryODBC::First() {
    // mRowNumber 0 means no row was ever fetched, and row 1 without EoF is already the first row.
    // After one Next on a three-row result, mRowNumber is 2 and the statement runs again. A
    // one-row result read to its end has mRowNumber 1 with EoF, so it also runs again.
    if (mRowNumber == 0 || (mRowNumber == 1 && !mEoF)) return;  // nothing to rewind
    if (refuseRunningAgain()) {
        mEoF = true;
        return;
    }
    run();
}

int TZelDatabaseQueryODBC::Count() {
    // No row was fetched, so there is nothing to count and nothing is run again.
    if (mRowNumber == 0) return 0;
    if (refuseRunningAgain()) return 0;
    // Fetch stops raising mRowNumber at the end, so it ends up equal to the number of rows. For
    // three rows from row 1, it goes 2, 3, then SQL_NO_DATA, and the count is 3.
    while (!mEoF)
        Fetch();
    const int count = mRowNumber;
    // Runs the statement again, so after Count the query is on row 1 whatever row it was on
    // before.
    First();
    return count;
}

IZelDatabaseFieldPtr TZelDatabaseQueryODBC::DatabaseField(int fieldNumber) {
    // Field numbers are 1-based and run up to the number of result columns; any other number
    // throws.
    if (fieldNumber < 1 || fieldNumber > int(mFields.size()))
        throw EZelInternalError(QStringLiteral("Internt fel: fält %1 finns inte i resultatet").arg(fieldNumber));
    return shareField(mFields[std::size_t(fieldNumber - 1)].get());
}

IZelDatabaseFieldInfoPtr TZelDatabaseQueryODBC::DatabaseFieldInfo(int fieldNumber) {
    // Returns nullptr for a number out of range, and for every number when no field infos were
    // collected.
    if (fieldNumber < 1 || fieldNumber > int(mFieldInfos.size())) return nullptr;
    return mFieldInfos[std::size_t(fieldNumber - 1)];
}

bool TZelDatabaseProcedureODBC::CallStoredProcedureNoParams(bool disableErrors, const QString& name, quintptr stmt) {
    TZelDatabaseParamArray none;
    // Calls with an empty parameter array.
    return CallStoredProcedure(disableErrors, name, none, stmt);
}

bool TZelDatabaseProcedureODBC::CallStoredProcedure(bool disableErrors, const QString& name,
                                                    TZelDatabaseParamArray& paramArray, quintptr) {
    TZelSQLWaitCursor waitCursor;
    const auto connection = mConnection.lock();
    // Once the connection is gone, this returns false even when errors are disabled.
    if (!connection) return false;
    // The rules are built once and shared by every call.
    static const TZelODBCCallRules rules{MaxNumberOfParameters,
                                         QStringLiteral("För många parametrar: ändra maxNumberOfParameters"), true};
    TZelODBCCall call(paramArray, rules, connection->GetCurrentUseNullIntegers(),
                      connection->GetCurrentUseNullDoubles());
    ClearFields();
    // A refused query counts as success when errors are disabled.
    if (refused()) return disableErrors;
    mSQL = TZelODBCCall::CallText(name, paramArray.Count());
    mCanRunAgain = false;  // a procedure may change data
    mEoF = true;
    mRowNumber = 0;
    // Closes the previous cursor and unbinds its parameters before TZelODBCCall binds this call's
    // parameters.
    SQLFreeStmt(mStmt.Get(), SQL_CLOSE);
    SQLFreeStmt(mStmt.Get(), SQL_RESET_PARAMS);
    const bool ran = call.Run(mStmt.Get(), mConn, name, disableErrors);
    if (!ran) statementFailed();
    // Rows are started only when the caller wants a result set and no parameter is an out
    // parameter.
    if (ran && mNeedResultSet && !paramArray.ContainsOutParameters()) StartRows();
    // With disableErrors, a failed call still returns true; the connection has already been told
    // of the failure.
    return ran || disableErrors;
}

bool TZelDatabaseProcedureODBC::CallStoredProcedureSafe(bool disableErrors, const QString& name) {
    // Delegates to a new TZelDatabaseProcedure, not to this object's statement.
    return TZelDatabaseProcedure().CallStoredProcedureSafe(disableErrors, name);
}
