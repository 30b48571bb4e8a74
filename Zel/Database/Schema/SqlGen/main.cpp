// zel-sqlgen: expands the framework's script templates with its own tables.
#include "Zel/Database/Schema/ZelSqlGenerator.h"

int main(int argc, char* argv[]) {
    return RunSqlGenerator(argc, argv, [] () -> const TZelSchemaCatalog& {
        static const TZelSchemaCatalog catalog = [] {
            TZelSchemaCatalog c;
            DeclareZelTables(c);
            return c;
        }();
        return catalog;
    });
}
