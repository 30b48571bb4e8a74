#pragma once
// The SQL generator's command line: expands script templates into the
// scripts a program carries, with the tables of the given catalog.
//   NAME [--fragments DIR] --out DIR TEMPLATE.sql...
// Each TEMPLATE.sql becomes OUT/TEMPLATE.sql. Returns the exit code.
#include "Zel/Database/Schema/ZelSchemaCatalog.h"

#include <functional>

int RunSqlGenerator(int argc, char* argv[], const std::function<const TZelSchemaCatalog&()>& catalog);
