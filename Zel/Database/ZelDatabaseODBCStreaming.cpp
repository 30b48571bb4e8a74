/*
 * Streaming back end: session options, statements without a result, and query and procedure
 * objects that use this connection through its internal interface.
 */
#include "Zel/Database/ZelDatabaseODBCStreaming.h"

QString TZelDatabaseODBC::ConnectionOptions() const { return PostgreSQLSessionOptions(false); }

bool TZelDatabaseODBC::ExecuteSQL(const QString& sqlClause) {
    // Nothing runs unless the selected connection passes PrepareSelectedConnection first.
    return PrepareSelectedConnection() && ExecuteOnConnection(GetConn(), sqlClause, MultipleStatements());
}

std::shared_ptr<IZelDatabaseODBCInternal> TZelDatabaseODBC::internal() {
    return std::shared_ptr<IZelDatabaseODBCInternal>(shared_from_this(), this);
}

IZelDatabaseQueryPtr TZelDatabaseODBC::CreateNewQuery(bool needResultSet) {
    // Unlike the prefetch back end, no statement is allocated here.
    return std::make_shared<TZelDatabaseQueryODBC>(internal(), needResultSet);
}

IZelDatabaseProcedurePtr TZelDatabaseODBC::CreateNewProcedure(bool needResultSet) {
    return std::make_shared<TZelDatabaseProcedureODBC>(internal(), needResultSet);
}
