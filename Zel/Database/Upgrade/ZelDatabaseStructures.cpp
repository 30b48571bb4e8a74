/*
 * Maps the structure codes declared in the header to the names used in log lines and in script
 * resource names. Any other code, including one that has a constant but no case here, comes back
 * as its decimal number.
 */
#include "Zel/Database/Upgrade/ZelDatabaseStructures.h"

QString DatabaseStructureName(int structureCode) {
    switch (structureCode) {
        case dsZelCommon:
            return QStringLiteral("ZelCommon");
        case dsZelAccount:
            return QStringLiteral("ZelAccount");
        case dsZelACL:
            return QStringLiteral("ZelACL");
        case dsZelStrings:
            return QStringLiteral("ZelStrings");
        case dsLokra:
            return QStringLiteral("Lokra");
        case dsZelRoute:
            return QStringLiteral("ZelRoute");
        default:
            return QString::number(structureCode);
    }
}
