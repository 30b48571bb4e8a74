/*
 * Turns an executed statement's results into rows of a TZelDatabaseResultSet. FetchODBCResultSet
 * asks for each column's SQL type and binds the thread's column buffers to match. It then fetches
 * blocks of rows, copying typed values directly and text from the buffers, and reads too-long text
 * cell by cell. FetchODBCBlobResultSet reads a single raw-bytes column row by row. A failure
 * reports the statement's diagnostics and returns false.
 */
#include "Zel/Database/ZelODBCResultFetch.h"

#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/ZelDatabaseODBC.h"
#include "Zel/Database/ZelODBCColumnBuffers.h"
#include "Zel/Database/ZelODBCGetData.h"

namespace {
// Keeps the column buffers bound to a statement for one fetch.
class TBoundColumns {
public:
    explicit TBoundColumns(SQLHSTMT stmt) : mStmt(stmt) {}
    // Unbinding in the destructor resets the statement on every way out of the fetch, including
    // early returns and exceptions.
    ~TBoundColumns() { TZelODBCColumnBuffers::Unbind(mStmt); }
    TBoundColumns(const TBoundColumns&) = delete;
    TBoundColumns& operator=(const TBoundColumns&) = delete;

private:
    SQLHSTMT mStmt;
};

// A value that did not fit its buffer: position on its row and read it whole.
bool readLongCell(SQLHSTMT stmt, SQLHDBC conn, const QString& sql, int column, SQLULEN row,
                  TZelDatabaseResultSet::TNewRow& values, TZelODBCColumnBuffers& buffers) {
    QByteArray value;
    bool isNull = false;
    // SQLSetPos takes a 1-based row within the fetched block. It places the cursor on that row so
    // that SQLGetData reads from it.
    SQLRETURN rc = SQLSetPos(stmt, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE);
    if (SQL_SUCCEEDED(rc)) rc = ReadODBCValue(stmt, SQLUSMALLINT(column), SQL_C_CHAR, value, isNull);
    if (!SQL_SUCCEEDED(rc)) {
        ReportODBCError(QStringLiteral("Kan inte läsa ett långt värde i kolumn %1").arg(column));
        ReportODBCDiagnostics(stmt, conn, sql);
        return false;
    }
    if (isNull)
        values.SetNull(column);
    else
        values.SetText(column, value);
    // The value's length widens the column for later statements, so the next Bind can hold such a
    // value in the buffer.
    buffers.Widen(column, SQLLEN(value.size()));
    return true;
}
}  // namespace

void ReportODBCFetchError(SQLRETURN rc, SQLHSTMT stmt, SQLHDBC conn, const QString& sql) {
    ReportODBCError(QStringLiteral("Fel vid SQLFetch"));
    ReportODBCError(QStringLiteral("Felkod=%1").arg(rc));
    ReportODBCDiagnostics(stmt, conn, sql);
}

bool FetchODBCResultSet(SQLHSTMT stmt, SQLHDBC conn, const QString& sql, int numberOfColumns,
                        TZelDatabaseResultSet& rows) {
    TZelODBCColumnBuffers& buffers = TZelODBCColumnBuffers::ForThread();
    // A column whose type cannot be asked stays text.
    std::vector<TZelColumnKind> kinds(std::size_t(numberOfColumns), TZelColumnKind::Text);
    for (int column = 1; column <= numberOfColumns; ++column) {
        SQLLEN sqlType = 0;
        if (SQL_SUCCEEDED(SQLColAttribute(stmt, SQLUSMALLINT(column), SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &sqlType)))
            kinds[std::size_t(column - 1)] = ODBCColumnKind(sqlType);
        rows.SetColumnKind(column, kinds[std::size_t(column - 1)]);
    }
    // The guard is created before Bind, so the statement is unbound even when Bind fails partway.
    TBoundColumns bound(stmt);
    if (!SQL_SUCCEEDED(buffers.Bind(stmt, kinds))) {
        ReportODBCDiagnostics(stmt, conn, sql);
        return false;
    }
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA) return true;
        // An error in a later block (the server computes rows as they are
        // fetched) fails the whole result rather than leaving it short.
        if (!SQL_SUCCEEDED(rc)) {
            ReportODBCFetchError(rc, stmt, conn, sql);
            return false;
        }
        // The last block may hold fewer than RowsPerBlock rows, so only the fetched count is read.
        const SQLULEN fetched = buffers.RowsFetched();
        for (SQLULEN row = 0; row < fetched; ++row) {
            TZelDatabaseResultSet::TNewRow values = rows.AddNewRow();
            for (int column = 1; column <= numberOfColumns; ++column) {
                // NULL is checked before the kind, since a NULL cell's buffer holds no value.
                if (buffers.Indicator(column, row) == SQL_NULL_DATA) {
                    values.SetNull(column);
                    continue;
                }
                switch (kinds[std::size_t(column - 1)]) {
                case TZelColumnKind::Integer: values.SetInteger(column, buffers.Typed<SQLBIGINT>(column, row)); break;
                case TZelColumnKind::Double: values.SetDouble(column, buffers.Typed<SQLDOUBLE>(column, row)); break;
                case TZelColumnKind::DateTime: {
                    const auto t = buffers.Typed<SQL_TIMESTAMP_STRUCT>(column, row);
                    // The ODBC fraction is nanoseconds, and dividing by 1000 gives microseconds,
                    // so 123456789 becomes 123456.
                    values.SetDateTime(column, DatabaseMicroseconds(t.year, t.month, t.day, t.hour, t.minute, t.second,
                                                                    int(t.fraction / 1000)));
                    break;
                }
                case TZelColumnKind::Text:
                    // Text that fit is copied from the block. Longer text, or text of unknown
                    // length, is read whole from its row.
                    if (buffers.Fits(column, row))
                        values.SetText(column, buffers.Value(column, row));
                    else if (!readLongCell(stmt, conn, sql, column, row, values, buffers))
                        return false;
                    break;
                }
            }
        }
    }
}

bool FetchODBCBlobResultSet(SQLHSTMT stmt, SQLHDBC conn, const QString& sql, TZelDatabaseResultSet& rows) {
    for (;;) {
        SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA) return true;
        if (!SQL_SUCCEEDED(rc)) {
            ReportODBCFetchError(rc, stmt, conn, sql);
            return false;
        }
        QByteArray value;
        bool isNull = false;
        // The single column is read whole as raw bytes, in as many pieces as its length needs.
        rc = ReadODBCValue(stmt, 1, SQL_C_BINARY, value, isNull);
        if (!SQL_SUCCEEDED(rc)) {
            ReportODBCDiagnostics(stmt, conn, sql);
            return false;
        }
        rows.AddRow();
        if (isNull)
            rows.AddRowNull(1, true);
        else
            rows.AddRowValueAnsiString(1, value);
    }
}

TZelDataType ODBCColumnDataType(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:  // every count(*)
        return dtInteger;
    case SQL_CHAR:
    case SQL_WCHAR: return dtChar;
    case SQL_DOUBLE:
    case SQL_FLOAT:
    // SQL_REAL is described as a double here, although ODBCColumnKind fetches its values as text.
    case SQL_REAL: return dtDouble;
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: return dtString;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return dtDateTime;
    // Any other type becomes dtOther, including 0 left by a failed description.
    default: return dtOther;
    }
}

void DescribeODBCColumns(SQLHSTMT stmt, int numberOfColumns, const TZelODBCColumnSink& sink) {
    for (int column = 1; column <= numberOfColumns; ++column) {
        SQLWCHAR name[201] = {};
        // The name buffer holds 200 characters plus the terminator. nameLength gives the full
        // length even for a cut name, so it is capped.
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        const SQLRETURN rc = SQLDescribeColW(stmt, SQLUSMALLINT(column), name, 201, &nameLength, &sqlType, &size,
                                             &digits, &nullable);
        const QString columnName =
            SQL_SUCCEEDED(rc) ? QString::fromUtf16(reinterpret_cast<const char16_t*>(name), std::min<int>(nameLength, 200))
                              : QString();
        // When the description fails, the sink still gets the column, with an empty name, dtOther
        // and size 0.
        sink(columnName, ODBCColumnDataType(sqlType), int(size));
    }
}
