#pragma once
// ODBC data sources: whether one exists, and registering one (without any password).
#include <QString>

bool DSNExists(const QString& dsn);
// Registers dsn for the machine (system odbc.ini) or for the user; returns success.
bool RegisterSQLServerDSN(const QString& server, const QString& dsn, const QString& database, bool forMachine);
