#pragma once
// Reads one column value of the current row whole, in pieces, whatever its length.
#include <sql.h>
#include <sqlext.h>

#include <QByteArray>

// cType is SQL_C_CHAR (UTF-8 text) or SQL_C_BINARY (raw bytes). Returns the
// last SQLGetData code: SQL_SUCCESS when the value was read (isNull tells
// whether it is NULL), otherwise the failing code with value incomplete.
SQLRETURN ReadODBCValue(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, QByteArray& value, bool& isNull);
