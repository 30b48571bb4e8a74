#pragma once
// The database an ODBC data source names (its "Database" attribute, from the
// user's or the system's odbc.ini); empty when there is none.
#include <QString>

QString DataSourceDatabase(const QString& dsn);
