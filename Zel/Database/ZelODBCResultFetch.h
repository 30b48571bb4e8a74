#pragma once
// Reading an executed statement's rows into a result set: in blocks through
// the thread's column buffers, or one raw-bytes column per row (the "--BLOB"
// marker). Failures are reported and return false.
#include "Zel/Database/ZelDatabaseResult.h"
#include "Zel/Database/ZelDatabaseTypes.h"

#include <sql.h>
#include <sqlext.h>

#include <functional>

// Every row of the statement's current result. Values longer than their
// column buffer are read whole per cell.
bool FetchODBCResultSet(SQLHSTMT stmt, SQLHDBC conn, const QString& sql, int numberOfColumns,
                        TZelDatabaseResultSet& rows);
// The first column of every row as raw bytes of any length; NULL stays NULL.
bool FetchODBCBlobResultSet(SQLHSTMT stmt, SQLHDBC conn, const QString& sql, TZelDatabaseResultSet& rows);

// The name, value type code and size of each result column.
using TZelODBCColumnSink = std::function<void(const QString& name, TZelDataType dataType, int size)>;
void DescribeODBCColumns(SQLHSTMT stmt, int numberOfColumns, const TZelODBCColumnSink& sink);
TZelDataType ODBCColumnDataType(SQLSMALLINT sqlType);

// Reports a failed fetch: "Fel vid SQLFetch", "Felkod=%d" and the diagnostics.
void ReportODBCFetchError(SQLRETURN rc, SQLHSTMT stmt, SQLHDBC conn, const QString& sql);
