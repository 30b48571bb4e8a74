#pragma once
// A whole query result in memory: rows of field values kept as the bytes that
// arrived (UTF-8 text or raw bytes) and converted only when read. Values live
// in one buffer, so a large result costs few allocations.
#include "Zel/Database/ZelDatabaseTransferValue.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

class TZelDatabaseResultSet {
public:
    explicit TZelDatabaseResultSet(int numberOfFields = 0) : mNumberOfFields(numberOfFields) {}
    virtual ~TZelDatabaseResultSet() = default;

    int NumberOfFields() const { return mNumberOfFields; }
    int NumberOfRows() const { return mNumberOfRows; }

    // Appends a row of empty, non-NULL values. Field indexes start at 1; with no
    // fixed number of fields a row widens to the index written.
    void AddRow();
    void AddRowNull(int fieldIndex, bool isNull);
    void AddRowValue(int fieldIndex, const QString& text);             // stored as UTF-8
    void AddRowValueAnsiString(int fieldIndex, QByteArrayView bytes);  // stored unchanged

    bool RowNull(int row, int fieldIndex) const { return cell(row, fieldIndex).isNull; }
    // Valid until the next row is added.
    QByteArrayView RowValue(int row, int fieldIndex) const;

    // The packed form of the rows (web service).
    QByteArray TransferValue;
    void AddTransferField(bool isNull, const QByteArray& value, TPackVersion packVersion);
    // Builds the rows from TransferValue; a text without any marker where a
    // field is expected raises the internal error "No delimiter found at all".
    virtual void UnPackTransferValue(TPackVersion packVersion);

private:
    struct TCell {
        qsizetype offset = 0;
        qsizetype length = 0;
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
    std::vector<TCell> mCells;
    std::vector<char> mData;
};

struct TZelDatabaseResult {
    bool ResultOK = false;
    std::unique_ptr<TZelDatabaseResultSet> ResultSet;  // none when the statement returned no rows
};
