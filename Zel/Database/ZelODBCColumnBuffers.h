#pragma once
// The calling thread's column buffers for block fetches: per column position a
// buffer of RowsPerBlock values and their length indicators. Integer, double
// and timestamp columns are bound as those C types, so the driver hands
// over the values themselves; every other column as UTF-8 text in a buffer
// of a width (bytes). A text that did not fit is read per cell, and its
// length widens the column for later statements, up to MaxWidth, so the
// buffers stay bounded.
#include "Zel/Database/ZelDatabaseRows.h"

#include <sql.h>
#include <sqlext.h>

#include <QByteArrayView>

#include <cstring>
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

    // Binds the columns, kinds[0] being column 1's, column-wise, with a block
    // of RowsPerBlock rows. Returns the failing code, or SQL_SUCCESS.
    SQLRETURN Bind(SQLHSTMT stmt, const std::vector<TZelColumnKind>& kinds);
    // Undoes Bind on stmt.
    static void Unbind(SQLHSTMT stmt);

    SQLULEN RowsFetched() const { return mRowsFetched; }
    SQLLEN Indicator(int column, SQLULEN row) const { return mColumns[std::size_t(column - 1)].indicators[row]; }
    // Text columns.
    bool Fits(int column, SQLULEN row) const;
    QByteArrayView Value(int column, SQLULEN row) const;
    // Widens the column for the next statement to hold a value of length bytes.
    void Widen(int column, SQLLEN length);
    // Typed columns.
    template <class T>
    T Typed(int column, SQLULEN row) const {
        T value;
        std::memcpy(&value, mColumns[std::size_t(column - 1)].data.data() + sizeof(T) * row, sizeof(T));
        return value;
    }

private:
    struct TColumn {
        SQLLEN width = InitialWidth;      // as bound (bytes per value)
        SQLLEN nextWidth = InitialWidth;  // of text, for the next Bind
        std::vector<char> data;
        std::vector<SQLLEN> indicators;
    };
    std::vector<TColumn> mColumns = std::vector<TColumn>(MaxColumns);
    SQLULEN mRowsFetched = 0;
};

// How a column of an SQL type is held: typed where the driver can hand the value over, else as text.
TZelColumnKind ODBCColumnKind(SQLLEN sqlType);
