#pragma once
// A whole query result in memory: rows of field values kept as the bytes that
// arrived (UTF-8 text or raw bytes), or typed in the columns a back end binds
// typed, and converted only when read. Values live in one buffer, so a large
// result costs few allocations.
#include "Zel/Database/ZelDatabaseRows.h"
#include "Zel/Database/ZelDatabaseTransferValue.h"

#include <QString>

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
    // Room for rows more rows, whose texts take about bytes bytes.
    void Reserve(int rows, qsizetype bytes = 0);

    // Appends a row of empty, non-NULL values. Field indexes start at 1; with no
    // fixed number of fields a row widens to the index written.
    void AddRow();
    void AddRowNull(int fieldIndex, bool isNull);
    void AddRowValue(int fieldIndex, const QString& text);             // stored as UTF-8
    void AddRowValueAnsiString(int fieldIndex, QByteArrayView bytes);  // stored unchanged
    // Values of typed columns (DateTime: microseconds, see TZelFieldValue).
    void AddRowInteger(int fieldIndex, std::int64_t value) { lastRowCell(fieldIndex).payload = value; }
    void AddRowDouble(int fieldIndex, double value);
    void AddRowDateTime(int fieldIndex, std::int64_t microseconds) { lastRowCell(fieldIndex).payload = microseconds; }

    bool RowNull(int row, int fieldIndex) const { return cell(row, fieldIndex).isNull; }
    // A text column's value; valid until the next row is added.
    QByteArrayView RowValue(int row, int fieldIndex) const;

    // The packed form of the rows (web service).
    QByteArray TransferValue;
    void AddTransferField(bool isNull, const QByteArray& value, TPackVersion packVersion);
    // Builds the rows from TransferValue; a text without any marker where a
    // field is expected raises the internal error "No delimiter found at all".
    virtual void UnPackTransferValue(TPackVersion packVersion);

private:
    // A text's place in mData, or a typed value itself.
    struct TCell {
        std::int64_t payload = 0;
        std::int32_t length = 0;
        bool isNull = false;
    };
    TCell& lastRowCell(int fieldIndex);
    const TCell& cell(int row, int fieldIndex) const {
        return mCells[std::size_t(row) * std::size_t(mNumberOfFields) + std::size_t(fieldIndex - 1)];
    }
    void widen(int numberOfFields);

    int mNumberOfFields;
    bool mFixedWidth = mNumberOfFields > 0;
    int mNumberOfRows = 0;
    std::vector<TZelColumnKind> mKinds;
    std::vector<TCell> mCells;
    std::vector<char> mData;
};

struct TZelDatabaseResult {
    bool ResultOK = false;
    std::unique_ptr<TZelDatabaseRows> ResultSet;  // none when the statement returned no rows
};
