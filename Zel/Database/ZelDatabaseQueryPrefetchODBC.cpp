/*
 * Executes SQL and stored procedures on ODBC by reading the whole result into a TZelDatabaseResult
 * and then freeing the statement. haveStatement gets a statement, allocating one when needed.
 * AllocateStatement retries the allocation with reconnects. BuildResultSet, or the blob reader for
 * statements ending in the blob marker, fills the result. FinishExecution frees the statement and
 * builds the fields. Every failed step is reported to the connection through statementFailed.
 */
#include "Zel/Database/ZelDatabaseQueryPrefetchODBC.h"

#include "Zel/Database/ZelDatabaseODBC.h"
#include "Zel/Database/ZelODBCCall.h"
#include "Zel/Database/ZelODBCResultFetch.h"
#include "Zel/Database/ZelSQLWait.h"

#include <QThread>

bool TZelDatabaseQueryPrefetchODBC::AllocateStatement() {
    const auto connection = mConnection.lock();
    // A vanished connection leaves mAllocationFailed clear, so a later call may try again.
    if (!connection) return false;
    if (!connection->PrepareStatement()) {
        mAllocationFailed = true;
        return false;
    }
    // At most ReconnectAttempts + 1 allocations are tried. With 3, that is four tries, each after
    // the first preceded by a 0.5-second wait and a reconnect. The loop stops early when the
    // connection may not reconnect.
    for (int attempt = 0;; ++attempt) {
        mConn = connection->GetConn();
        if (mConn != SQL_NULL_HANDLE && ODBCSucceeded(AllocateNewStatement(mConn, mStmt, false))) return true;
        if (attempt == ReconnectAttempts || !connection->CanReConnect()) break;
        ReportODBCError(
            QStringLiteral("Cannot allocate new database statement. Reconnecting to database in 0.5 seconds."));
        QThread::msleep(500);
        // The result of ReConnect is not checked; the next try at allocation shows whether it
        // worked.
        connection->ReConnect();
    }
    ReportODBCError(QStringLiteral("Cannot allocate new database statement."));
    mAllocationFailed = true;
    return false;
}

bool TZelDatabaseQueryPrefetchODBC::BuildResultSet(TZelDatabaseResult& result, SQLRETURN executeCode,
                                                   const QString& sql) {
    SQLSMALLINT numberOfColumns = 0;
    // After SQL_NO_DATA the column count is not asked for and stays 0, which gives an empty result
    // with no columns.
    if (executeCode != SQL_NO_DATA && !ODBCSucceeded(SQLNumResultCols(mStmt.Get(), &numberOfColumns))) {
        ReportODBCDiagnostics(mStmt.Get(), mConn, sql);
        return false;
    }
    // A result wider than MaxNumberOfFields (50) is refused before any row is read.
    if (numberOfColumns > MaxNumberOfFields) {
        ReportODBCError(TooManyFieldsText(numberOfColumns));
        return false;
    }
    auto rows = std::make_unique<TZelDatabaseResultSet>(numberOfColumns);
    // All rows are read here, before the statement is freed; a failed read leaves result.ResultSet
    // unset.
    if (numberOfColumns > 0 && !FetchODBCResultSet(mStmt.Get(), mConn, sql, numberOfColumns, *rows)) return false;
    result.ResultSet = std::move(rows);
    // Field infos are described from the statement's columns after the rows have been read.
    if (mNeedDatabaseFieldInfo)
        DescribeODBCColumns(mStmt.Get(), numberOfColumns, [this](const QString& name, TZelDataType type, int size) {
            AddFieldInfo(name, type, size);
        });
    return true;
}

void TZelDatabaseQueryPrefetchODBC::statementFailed() {
    // The connection is held weakly; when it is already gone, nothing is noted.
    if (const auto connection = mConnection.lock()) connection->NoteFailedStatement(mConn, mStmt.Get());
}

void TZelDatabaseQueryPrefetchODBC::FinishExecution() {
    // Freeing first keeps no server cursor open, and Fetch then builds the fields from the
    // in-memory result.
    mStmt.Free();
    Fetch();
}

bool TZelDatabaseQueryPrefetchODBC::ExecuteSQL(const QString& sqlClause) {
    TZelSQLWaitCursor waitCursor;
    // The new result is made before any check, so a failure leaves an empty result that is not OK.
    TZelDatabaseResult& result = NewResult();
    if (!haveStatement()) {
        statementFailed();
        return false;
    }
    SQLFreeStmt(mStmt.Get(), SQL_CLOSE);
    const SQLRETURN rc =
        SQLExecDirectW(mStmt.Get(), ODBCText(ODBCStatementText(WithoutBlobMarker(sqlClause))), SQL_NTS);
    if (!ODBCSucceeded(rc) && rc != SQL_NO_DATA) {
        // ResultOK stays as NewResult left it, so the failure reaches statementFailed.
        ReportODBCDiagnostics(mStmt.Get(), mConn, sqlClause);
    } else if (IsBlobStatement(sqlClause)) {
        auto rows = std::make_unique<TZelDatabaseResultSet>(1);
        // A blob statement that returns SQL_NO_DATA counts as OK with an empty one-column result.
        result.ResultOK = rc == SQL_NO_DATA || FetchODBCBlobResultSet(mStmt.Get(), mConn, sqlClause, *rows);
        if (result.ResultOK) result.ResultSet = std::move(rows);
    } else {
        // When no result set is needed, a successful execution is OK without reading any rows.
        result.ResultOK = !NeedResultSet() || BuildResultSet(result, rc, sqlClause);
    }
    if (!result.ResultOK) statementFailed();
    // The statement is freed on every path past haveStatement, whether execution succeeded or
    // failed.
    FinishExecution();
    return result.ResultOK;
}

bool TZelDatabaseProcedurePrefetchODBC::CallStoredProcedureNoParams(bool disableErrors, const QString& name,
                                                                    quintptr stmt) {
    TZelDatabaseParamArray none;
    return CallStoredProcedure(disableErrors, name, none, stmt);
}

bool TZelDatabaseProcedurePrefetchODBC::CallStoredProcedure(bool disableErrors, const QString& name,
                                                            TZelDatabaseParamArray& paramArray, quintptr) {
    TZelSQLWaitCursor waitCursor;
    TZelDatabaseResult& result = NewResult();
    const auto connection = mConnection.lock();
    // Once the connection is gone, this returns false even when errors are disabled.
    if (!connection) return false;
    if (!haveStatement()) {
        statementFailed();
        return false;
    }
    static const TZelODBCCallRules rules{MaxNumberOfParameters,
                                         QStringLiteral("För många parametrar: ändra maxNumberOfParametersODBC")};
    TZelODBCCall call(paramArray, rules, connection->GetCurrentUseNullIntegers(),
                      connection->GetCurrentUseNullDoubles());
    SQLFreeStmt(mStmt.Get(), SQL_CLOSE);
    // Closes any open cursor and unbinds earlier parameters before TZelODBCCall binds its own.
    SQLFreeStmt(mStmt.Get(), SQL_RESET_PARAMS);
    bool ran = call.Run(mStmt.Get(), mConn, name, disableErrors);
    if (ran && NeedResultSet() && !paramArray.ContainsOutParameters())
        ran = BuildResultSet(result, SQL_SUCCESS, TZelODBCCall::CallText(name, paramArray.Count()));
    result.ResultOK = ran;
    if (!ran) statementFailed();
    FinishExecution();
    // With disableErrors a failed call returns true, but ResultOK records the failure.
    return ran || disableErrors;
}

bool TZelDatabaseProcedurePrefetchODBC::CallStoredProcedureSafe(bool disableErrors, const QString& name) {
    // Delegates to a new TZelDatabaseProcedure, not to this object's statement.
    return TZelDatabaseProcedure().CallStoredProcedureSafe(disableErrors, name);
}
