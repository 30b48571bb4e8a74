/*
 * Looks a table up by a linear scan of names, returning the first match, and sums the row counts
 * of all tables.
 */
#include "LokraAdmin/Tools/lokra-db/DemoTableSet.h"

#include "Zel/Core/ZelErrors.h"

TLokraDemoTable& TLokraDemoTableSet::Table(const QString& name) {
    for (TLokraDemoTable& table : mTables)
        if (table.Name() == name) return table;
    throw EZelInternalError(QStringLiteral("Internt fel: tabellen %1 finns inte i demodata").arg(name));
}

int TLokraDemoTableSet::Rows() const {
    int rows = 0;
    for (const TLokraDemoTable& table : mTables) rows += table.Rows();
    return rows;
}
