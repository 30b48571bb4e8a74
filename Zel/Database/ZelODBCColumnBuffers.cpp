/*
 * Holds one thread's fetch buffers and binds them column by column to a statement, for block
 * fetches of RowsPerBlock rows. Bind picks each column's C type and width from its kind. Value,
 * Indicator and Typed read a cell at its row's offset within the block. Widen records a larger
 * text width that only the next Bind applies.
 */
#include "Zel/Database/ZelODBCColumnBuffers.h"

#include <algorithm>

TZelODBCColumnBuffers& TZelODBCColumnBuffers::ForThread() {
    // thread_local gives each thread its own buffers, so statements fetched on different threads
    // never share bound memory.
    thread_local TZelODBCColumnBuffers buffers;
    return buffers;
}

void TZelODBCColumnBuffers::Release() {
    for (TColumn& column : mColumns) {
        // Assigning empty vectors frees their memory, which clear would keep.
        column.data = std::vector<char>();
        column.indicators = std::vector<SQLLEN>();
    }
}

TZelColumnKind ODBCColumnKind(SQLLEN sqlType) {
    switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT: return TZelColumnKind::Integer;
    case SQL_DOUBLE:
    case SQL_FLOAT: return TZelColumnKind::Double;  // float8; a float4 keeps its text ("0.1", not 0.1000000015)
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return TZelColumnKind::DateTime;
    default: return TZelColumnKind::Text;
    }
}

SQLRETURN TZelODBCColumnBuffers::Bind(SQLHSTMT stmt, const std::vector<TZelColumnKind>& kinds) {
    mRowsFetched = 0;
    SQLRETURN rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(SQL_BIND_BY_COLUMN), 0);
    if (SQL_SUCCEEDED(rc)) rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(RowsPerBlock), 0);
    // The driver writes each fetch's row count into mRowsFetched, so this object must stay in
    // place until Unbind.
    if (SQL_SUCCEEDED(rc)) rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &mRowsFetched, 0);
    for (std::size_t i = 0; i < kinds.size() && SQL_SUCCEEDED(rc); ++i) {
        // kinds may hold at most MaxColumns entries, which is the size of mColumns.
        TColumn& column = mColumns[i];
        SQLSMALLINT cType = SQL_C_CHAR;
        switch (kinds[i]) {
        case TZelColumnKind::Text: column.width = column.nextWidth; break;
        case TZelColumnKind::Integer: cType = SQL_C_SBIGINT; column.width = sizeof(SQLBIGINT); break;
        case TZelColumnKind::Double: cType = SQL_C_DOUBLE; column.width = sizeof(SQLDOUBLE); break;
        case TZelColumnKind::DateTime: cType = SQL_C_TYPE_TIMESTAMP; column.width = sizeof(SQL_TIMESTAMP_STRUCT); break;
        }
        const std::size_t size = std::size_t(column.width) * RowsPerBlock;
        // The data buffer only grows, so a widened column keeps its memory. A text column of width
        // 601 needs 601000 bytes.
        if (column.data.size() < size) column.data.resize(size);
        column.indicators.resize(RowsPerBlock);
        rc = SQLBindCol(stmt, SQLUSMALLINT(i + 1), cType, column.data.data(), column.width, column.indicators.data());
    }
    return SQL_SUCCEEDED(rc) ? SQL_SUCCESS : rc;
}

void TZelODBCColumnBuffers::Unbind(SQLHSTMT stmt) {
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    // Resetting the array size makes later SQLFetch calls on stmt return one row at a time again.
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(1), 0);
}

bool TZelODBCColumnBuffers::Fits(int column, SQLULEN row) const {
    const SQLLEN length = Indicator(column, row);
    // A text value needs one byte more than its length for the terminating zero. With width 256, a
    // length of 255 fits and 256 does not.
    return length != SQL_NO_TOTAL && length < mColumns[std::size_t(column - 1)].width;
}

QByteArrayView TZelODBCColumnBuffers::Value(int column, SQLULEN row) const {
    const TColumn& c = mColumns[std::size_t(column - 1)];
    return QByteArrayView(c.data.data() + std::size_t(c.width) * row, c.indicators[row]);
}

void TZelODBCColumnBuffers::Widen(int column, SQLLEN length) {
    SQLLEN& width = mColumns[std::size_t(column - 1)].nextWidth;
    // The new width is the length plus one, never below the current width and capped at MaxWidth.
    // From 256, a length of 600 gives 601 and a length of 5000 gives 1024.
    width = std::clamp(length + 1, width, std::max(width, MaxWidth));
}
