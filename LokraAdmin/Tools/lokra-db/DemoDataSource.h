#pragma once
// Where an ODBC data source leads, for a libpq connection of its own: the
// data source's name as the program is given it ("Lokra", looked up in the
// user's and the system's odbc.ini), or a connection string
// ("Driver={PostgreSQL Unicode};Servername=...;Port=...;Database=...",
// which may name a DSN whose values it overrides).
#include <QString>

struct TLokraDemoDataSource {
    QString Host;
    QString Port;
    QString Database;
    QString Error;  // empty when the source was found

    static TLokraDemoDataSource Resolve(const QString& dataSource);
};
