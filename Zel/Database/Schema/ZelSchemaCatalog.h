#pragma once
// Every table the database scripts create, declared once: the product
// database's base layer and the tables of its structure scripts
// (DeclareProductTables), and the back-office database (DeclareKvarnTables).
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

void DeclareProductTables(TZelSchemaCatalog& catalog);
void DeclareKvarnTables(TZelSchemaCatalog& catalog);

// Both declarations in one catalog, built once.
const TZelSchemaCatalog& ZelSchemaCatalog();
