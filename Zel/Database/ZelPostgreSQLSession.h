#pragma once
// The session every back end's connection starts with.
#include <QString>

// Session options of a PostgreSQL connection: ISO dates, UTF-8 text, literal
// backslashes in quoted texts. nullEqualsIsNull makes "x = NULL" mean "x is null".
QString PostgreSQLSessionOptions(bool nullEqualsIsNull);
