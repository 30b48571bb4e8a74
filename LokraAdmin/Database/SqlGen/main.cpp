// lokra-sqlgen: expands the product's script templates with the tables of
// both its databases.
#include "LokraAdmin/Database/Schema/LokraSchemaCatalog.h"
#include "Zel/Database/Schema/ZelSqlGenerator.h"

int main(int argc, char* argv[]) { return RunSqlGenerator(argc, argv, LokraSchemaCatalog); }
