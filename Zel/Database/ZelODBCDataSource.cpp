#include "Zel/Database/ZelODBCDataSource.h"

bool DSNExists(const QString&) { return false; }

bool RegisterSQLServerDSN(const QString&, const QString&, const QString&, bool) { return false; }
