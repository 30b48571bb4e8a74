#pragma once
// The tables of both databases the product uses: the framework's tables and
// the product's readings and synchronisation log in the product database,
// and the back-office database.
#include "Zel/Database/Schema/ZelSchemaCatalog.h"

void DeclareLokraTables(TZelSchemaCatalog& catalog);
void DeclareKvarnTables(TZelSchemaCatalog& catalog);

// Every declaration in one catalog, built once.
const TZelSchemaCatalog& LokraSchemaCatalog();
