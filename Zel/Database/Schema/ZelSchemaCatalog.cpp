/*
 * Keeps table definitions in a map by key. Adding a key twice, or looking up an unknown one,
 * raises an internal error, and Keys returns the keys in sorted order.
 */
#include "Zel/Database/Schema/ZelSchemaCatalog.h"

#include "Zel/Core/ZelErrors.h"

void TZelSchemaCatalog::Add(const TZelTableDefinition& table) { Add(table.Name(), table); }

void TZelSchemaCatalog::Add(const QString& key, const TZelTableDefinition& table) {
    if (mTables.contains(key)) throw EZelInternalError(QStringLiteral("Internt fel: tabellen %1 finns redan").arg(key));
    mTables.insert(key, table);
}

const TZelTableDefinition& TZelSchemaCatalog::Table(const QString& key) const {
    const auto it = mTables.constFind(key);
    if (it == mTables.constEnd()) throw EZelInternalError(QStringLiteral("Internt fel: okänd tabell %1").arg(key));
    return *it;
}
