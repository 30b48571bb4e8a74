#pragma once
// Queries and procedure calls of the libpq back end. A statement runs with
// binary results and its rows are served where libpq keeps them; a batch of
// several statements (which the binary form cannot carry) runs again as
// text, which is safe: the server refuses such a batch before it runs any of it.
#include "Zel/Database/ZelDatabaseADO.h"
#include "Zel/Database/ZelDatabaseQueryPrefetch.h"

class TZelDatabaseQueryADO : public TZelDatabaseQueryPrefetch {
public:
    TZelDatabaseQueryADO(std::weak_ptr<IZelDatabaseADOInternal> connection, bool needResultSet)
        : TZelDatabaseQueryPrefetch(needResultSet), mConnection(std::move(connection)) {}

    bool ExecuteSQL(const QString& sqlClause) override;

protected:
    // A finished statement's rows (its first fields columns) as the query's result.
    bool TakeRows(TZelDatabaseResult& result, TZelPGResult rows, int fields, PGconn* conn, const QString& sql);

    std::weak_ptr<IZelDatabaseADOInternal> mConnection;
};

class TZelDatabaseProcedureADO : public TZelDatabaseQueryADO, public IZelDatabaseProcedure {
public:
    static constexpr std::size_t MaxNumberOfParameters = 80;

    using TZelDatabaseQueryADO::TZelDatabaseQueryADO;

    // Runs "select * from Name($1,...)" with the in-parameters; the
    // out-parameters are the columns of its row, in order.
    bool CallStoredProcedure(bool disableErrors, const QString& name, TZelDatabaseParamArray& paramArray,
                             quintptr stmt) override;
    bool CallStoredProcedureNoParams(bool disableErrors, const QString& name, quintptr stmt) override;
    bool CallStoredProcedureSafe(bool disableErrors, const QString& name) override;
};
