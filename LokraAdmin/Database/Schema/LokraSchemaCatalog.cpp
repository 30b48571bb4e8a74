/*
 * Gathers the framework, product and back-office table declarations into one catalog, built on
 * first use and shared afterwards.
 */
#include "LokraAdmin/Database/Schema/LokraSchemaCatalog.h"

const TZelSchemaCatalog& LokraSchemaCatalog() {
    static const TZelSchemaCatalog catalog = [] {
        TZelSchemaCatalog c;
        DeclareZelTables(c);
        DeclareLokraTables(c);
        DeclareKvarnTables(c);
        return c;
    }();
    return catalog;
}
