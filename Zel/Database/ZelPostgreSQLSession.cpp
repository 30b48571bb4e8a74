/*
 * Joins the four set commands into one semicolon-separated text; the last one's value follows
 * nullEqualsIsNull.
 */
#include "Zel/Database/ZelPostgreSQLSession.h"

QString PostgreSQLSessionOptions(bool nullEqualsIsNull) {
    return QStringLiteral(
               "set datestyle to 'ISO, YMD';set client_encoding to 'UTF8';"
               "set standard_conforming_strings to on;set transform_null_equals to ") +
           (nullEqualsIsNull ? QStringLiteral("on") : QStringLiteral("off"));
}
