#include "Zel/Database/ZelODBCColumnBuffers.h"

#include <algorithm>

TZelODBCColumnBuffers& TZelODBCColumnBuffers::ForThread() {
    thread_local TZelODBCColumnBuffers buffers;
    return buffers;
}

void TZelODBCColumnBuffers::Release() {
    for (TColumn& column : mColumns) {
        column.data = std::vector<char>();
        column.indicators = std::vector<SQLLEN>();
    }
}

SQLRETURN TZelODBCColumnBuffers::Bind(SQLHSTMT stmt, int numberOfColumns) {
    mRowsFetched = 0;
    SQLRETURN rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(SQL_BIND_BY_COLUMN), 0);
    if (SQL_SUCCEEDED(rc)) rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(RowsPerBlock), 0);
    if (SQL_SUCCEEDED(rc)) rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &mRowsFetched, 0);
    for (int number = 1; number <= numberOfColumns && SQL_SUCCEEDED(rc); ++number) {
        TColumn& column = mColumns[std::size_t(number - 1)];
        column.width = column.nextWidth;
        const std::size_t size = std::size_t(column.width) * RowsPerBlock;
        if (column.data.size() != size) column.data.assign(size, 0);
        column.indicators.resize(RowsPerBlock);
        rc = SQLBindCol(stmt, SQLUSMALLINT(number), SQL_C_CHAR, column.data.data(), column.width,
                        column.indicators.data());
    }
    return SQL_SUCCEEDED(rc) ? SQL_SUCCESS : rc;
}

void TZelODBCColumnBuffers::Unbind(SQLHSTMT stmt) {
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(1), 0);
}

bool TZelODBCColumnBuffers::Fits(int column, SQLULEN row) const {
    const SQLLEN length = Indicator(column, row);
    return length != SQL_NO_TOTAL && length < mColumns[std::size_t(column - 1)].width;
}

QByteArrayView TZelODBCColumnBuffers::Value(int column, SQLULEN row) const {
    const TColumn& c = mColumns[std::size_t(column - 1)];
    return QByteArrayView(c.data.data() + std::size_t(c.width) * row, c.indicators[row]);
}

void TZelODBCColumnBuffers::Widen(int column, SQLLEN length) {
    SQLLEN& width = mColumns[std::size_t(column - 1)].nextWidth;
    width = std::clamp(length + 1, width, std::max(width, MaxWidth));
}
