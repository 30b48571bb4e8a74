#pragma once
// Tables the database scripts create, declared once. The framework declares
// its own (DeclareZelTables); a product adds its tables to the same catalog.
// The scripts name tables by their key here; a table whose shape changed
// between versions has a variant key ("Reading:base" is the readings table
// before its last three columns).
#include "Zel/Database/Schema/ZelTableDefinition.h"

#include <QMap>

class TZelSchemaCatalog {
public:
    void Add(const TZelTableDefinition& table);
    void Add(const QString& key, const TZelTableDefinition& table);
    bool Contains(const QString& key) const { return mTables.contains(key); }
    // Raises an internal error for an unknown key.
    const TZelTableDefinition& Table(const QString& key) const;
    QStringList Keys() const { return mTables.keys(); }

private:
    QMap<QString, TZelTableDefinition> mTables;
};

// The framework's tables: key counters, locks, versions, users, groups,
// attributes, companion rows, journal notes, registry, routes, access control.
void DeclareZelTables(TZelSchemaCatalog& catalog);
