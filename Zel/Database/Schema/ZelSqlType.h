#pragma once
// The column types of the schema and their PostgreSQL spelling. Every type
// translation of the database scripts is made here, nowhere else.
#include <QString>

enum class TZelSqlType {
    Integer,   // integer
    VarChar,   // varchar(n), n in characters
    Text,      // varchar(Max) on other servers
    DateTime,  // datetime: milliseconds, no time zone
    Float,     // float: double precision
    Currency,  // fixed point with four decimals
    GUID,      // uniqueidentifier
    Blob,      // raw bytes
};

// The PostgreSQL type of a column or parameter, e.g. "varchar(100)".
QString ZelSqlTypeName(TZelSqlType type, int length = 0);
