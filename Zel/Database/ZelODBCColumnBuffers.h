#pragma once
// The calling thread's column buffers for block fetches: per column position a
// width (bytes), a buffer of width x RowsPerBlock and the length indicators.
// A value that did not fit is read per cell, and its length widens the column
// for later statements, up to MaxWidth, so the buffers stay bounded.
#include <sql.h>
#include <sqlext.h>

#include <QByteArrayView>

#include <vector>

class TZelODBCColumnBuffers {
public:
    static constexpr int MaxColumns = 50;
    static constexpr SQLULEN RowsPerBlock = 1000;
    static constexpr SQLLEN InitialWidth = 256;
    static constexpr SQLLEN MaxWidth = 1024;

    static TZelODBCColumnBuffers& ForThread();
    // Frees the buffers (the widths are kept).
    void Release();

    // Binds columns 1..numberOfColumns as UTF-8 text, column-wise, with a block
    // of RowsPerBlock rows. Returns the failing code, or SQL_SUCCESS.
    SQLRETURN Bind(SQLHSTMT stmt, int numberOfColumns);
    // Undoes Bind on stmt.
    static void Unbind(SQLHSTMT stmt);

    SQLULEN RowsFetched() const { return mRowsFetched; }
    SQLLEN Indicator(int column, SQLULEN row) const { return mColumns[std::size_t(column - 1)].indicators[row]; }
    bool Fits(int column, SQLULEN row) const;
    QByteArrayView Value(int column, SQLULEN row) const;
    // Widens the column for the next statement to hold a value of length bytes.
    void Widen(int column, SQLLEN length);

private:
    struct TColumn {
        SQLLEN width = InitialWidth;      // as bound
        SQLLEN nextWidth = InitialWidth;  // for the next Bind
        std::vector<char> data;
        std::vector<SQLLEN> indicators;
    };
    std::vector<TColumn> mColumns = std::vector<TColumn>(MaxColumns);
    SQLULEN mRowsFetched = 0;
};
