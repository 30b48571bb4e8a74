#pragma once
// A whole query result in memory: rows of field values kept as the bytes that
// arrived (UTF-8 text or raw bytes), or typed in the columns a back end binds
// typed, and converted only when read. Rows and texts are kept in chunks of
// fixed size, so a large result costs few allocations and growing it never
// copies what is there.
#include "Zel/Database/ZelDatabaseRows.h"
#include "Zel/Database/ZelDatabaseTransferValue.h"

#include <QString>

#include <bit>

#include <memory>
#include <vector>

class TZelDatabaseResultSet : public TZelDatabaseRows {
public:
    explicit TZelDatabaseResultSet(int numberOfFields = 0)
        : mNumberOfFields(numberOfFields), mKinds(std::size_t(std::max(numberOfFields, 0)), TZelColumnKind::Text) {}

    int NumberOfFields() const override { return mNumberOfFields; }
    int NumberOfRows() const override { return mNumberOfRows; }
    void Cell(int row, int field, TZelFieldValue& value) const override;

    // How a column's values are held (text unless set); set before rows are added.
    void SetColumnKind(int fieldIndex, TZelColumnKind kind) { mKinds[std::size_t(fieldIndex - 1)] = kind; }
    TZelColumnKind ColumnKind(int fieldIndex) const { return mKinds[std::size_t(fieldIndex - 1)]; }
    // Appends a row of empty, non-NULL values. Field indexes start at 1; with no
    // fixed number of fields a row widens to the index written.
    void AddRow();
    void AddRowNull(int fieldIndex, bool isNull);
    void AddRowValue(int fieldIndex, const QString& text);             // stored as UTF-8
    void AddRowValueAnsiString(int fieldIndex, QByteArrayView bytes);  // stored unchanged
    // Values of typed columns (DateTime: microseconds, see TZelFieldValue).
    void AddRowInteger(int fieldIndex, std::int64_t value) {
        const std::size_t i = lastRowIndex(fieldIndex);  // first: it may widen the rows
        mRows.back().Values[i] = value;
    }
    void AddRowDouble(int fieldIndex, double value);
    void AddRowDateTime(int fieldIndex, std::int64_t microseconds) { AddRowInteger(fieldIndex, microseconds); }

    // Appends a row and returns where its values go, for a reader that fills
    // whole rows of the fixed number of fields without a check per value.
    class TNewRow {
    public:
        void SetNull(int fieldIndex) { mNulls[fieldIndex - 1] = true; }
        void SetInteger(int fieldIndex, std::int64_t value) { mValues[fieldIndex - 1] = value; }
        void SetDouble(int fieldIndex, double value) { mValues[fieldIndex - 1] = std::bit_cast<std::int64_t>(value); }
        void SetDateTime(int fieldIndex, std::int64_t microseconds) { mValues[fieldIndex - 1] = microseconds; }
        void SetText(int fieldIndex, QByteArrayView bytes) { mValues[fieldIndex - 1] = mRows.placeText(bytes); }

    private:
        friend class TZelDatabaseResultSet;
        TNewRow(TZelDatabaseResultSet& rows, std::int64_t* values, bool* nulls)
            : mRows(rows), mValues(values), mNulls(nulls) {}
        TZelDatabaseResultSet& mRows;
        std::int64_t* mValues;
        bool* mNulls;
    };
    TNewRow AddNewRow();

    bool RowNull(int row, int fieldIndex) const { return mRows[chunkOf(row)].Nulls[index(row, fieldIndex)]; }
    // A text column's value; valid until the next row is added.
    QByteArrayView RowValue(int row, int fieldIndex) const;

    // The packed form of the rows (web service).
    QByteArray TransferValue;
    void AddTransferField(bool isNull, const QByteArray& value, TPackVersion packVersion);
    // Builds the rows from TransferValue; a text without any marker where a
    // field is expected raises the internal error "No delimiter found at all".
    virtual void UnPackTransferValue(TPackVersion packVersion);

private:
    // Rows are kept RowsPerChunk at a time: per value 8 bytes (a typed value
    // itself, or where a text is) and whether it is NULL. A text is in a
    // text chunk: its place is the chunk (24 bits), the offset in it (20)
    // and its length (20); a text too long for that has a chunk of its own
    // and the length LongText.
    static constexpr int RowsPerChunk = 1024;
    static constexpr std::size_t TextChunkSize = std::size_t(1) << 20;
    static constexpr std::int64_t LongText = 0xFFFFF;

    struct TRowChunk {
        std::unique_ptr<std::int64_t[]> Values;
        std::unique_ptr<bool[]> Nulls;
    };
    std::size_t chunkOf(int row) const { return std::size_t(row / RowsPerChunk); }
    std::size_t index(int row, int fieldIndex) const {
        return std::size_t(row % RowsPerChunk) * std::size_t(mNumberOfFields) + std::size_t(fieldIndex - 1);
    }
    std::int64_t value(int row, int fieldIndex) const { return mRows[chunkOf(row)].Values[index(row, fieldIndex)]; }
    // The last row's value in a field, which exists (or is made, without a fixed number of fields).
    std::size_t lastRowIndex(int fieldIndex);
    QByteArrayView text(std::int64_t place) const;
    // Stores a text's bytes and returns its place.
    std::int64_t placeText(QByteArrayView bytes);
    void widen(int numberOfFields);

    int mNumberOfFields;
    bool mFixedWidth = mNumberOfFields > 0;
    int mNumberOfRows = 0;
    std::vector<TZelColumnKind> mKinds;
    std::vector<TRowChunk> mRows;
    std::vector<std::vector<char>> mTexts;  // each filled up to its capacity, never moved
};

struct TZelDatabaseResult {
    bool ResultOK = false;
    std::unique_ptr<TZelDatabaseRows> ResultSet;  // none when the statement returned no rows
};
