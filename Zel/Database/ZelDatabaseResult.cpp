#include "Zel/Database/ZelDatabaseResult.h"

#include "Zel/Core/ZelErrors.h"

#include <bit>

void TZelDatabaseResultSet::Cell(int row, int field, TZelFieldValue& value) const {
    const TCell& c = cell(row, field);
    value.Kind = mKinds[std::size_t(field - 1)];
    value.IsNull = c.isNull;
    switch (value.Kind) {
    case TZelColumnKind::Text:
        value.Text = c.length == 0 ? QByteArrayView() : QByteArrayView(mData.data() + c.payload, c.length);
        break;
    case TZelColumnKind::Double: value.Double = std::bit_cast<double>(c.payload); break;
    case TZelColumnKind::Integer:
    case TZelColumnKind::DateTime: value.Integer = c.payload; break;
    }
}

void TZelDatabaseResultSet::Reserve(int rows, qsizetype bytes) {
    mCells.reserve(mCells.size() + std::size_t(rows) * std::size_t(std::max(mNumberOfFields, 0)));
    if (bytes > 0) mData.reserve(mData.size() + std::size_t(bytes));
}

void TZelDatabaseResultSet::AddRow() {
    mCells.resize(mCells.size() + std::size_t(std::max(mNumberOfFields, 0)));
    ++mNumberOfRows;
}

void TZelDatabaseResultSet::AddRowDouble(int fieldIndex, double value) {
    lastRowCell(fieldIndex).payload = std::bit_cast<std::int64_t>(value);
}

void TZelDatabaseResultSet::widen(int numberOfFields) {
    std::vector<TCell> cells(std::size_t(mNumberOfRows) * std::size_t(numberOfFields));
    for (int row = 0; row < mNumberOfRows; ++row)
        for (int field = 1; field <= mNumberOfFields; ++field)
            cells[std::size_t(row) * std::size_t(numberOfFields) + std::size_t(field - 1)] = cell(row, field);
    mCells = std::move(cells);
    mNumberOfFields = numberOfFields;
    mKinds.resize(std::size_t(numberOfFields), TZelColumnKind::Text);
}

TZelDatabaseResultSet::TCell& TZelDatabaseResultSet::lastRowCell(int fieldIndex) {
    if (mNumberOfRows == 0 || fieldIndex < 1 || (mFixedWidth && fieldIndex > mNumberOfFields))
        throw EZelInternalError(QStringLiteral("Internt fel: fält %1 finns inte i resultatet").arg(fieldIndex));
    if (fieldIndex > mNumberOfFields) widen(fieldIndex);
    return mCells[std::size_t(mNumberOfRows - 1) * std::size_t(mNumberOfFields) + std::size_t(fieldIndex - 1)];
}

void TZelDatabaseResultSet::AddRowNull(int fieldIndex, bool isNull) { lastRowCell(fieldIndex).isNull = isNull; }

void TZelDatabaseResultSet::AddRowValue(int fieldIndex, const QString& text) {
    AddRowValueAnsiString(fieldIndex, text.toUtf8());
}

void TZelDatabaseResultSet::AddRowValueAnsiString(int fieldIndex, QByteArrayView bytes) {
    TCell& target = lastRowCell(fieldIndex);
    target.payload = std::int64_t(mData.size());
    target.length = std::int32_t(bytes.size());
    mData.insert(mData.end(), bytes.begin(), bytes.end());
}

QByteArrayView TZelDatabaseResultSet::RowValue(int row, int fieldIndex) const {
    const TCell& value = cell(row, fieldIndex);
    return value.length == 0 ? QByteArrayView() : QByteArrayView(mData.data() + value.payload, value.length);
}

void TZelDatabaseResultSet::AddTransferField(bool isNull, const QByteArray& value, TPackVersion packVersion) {
    if (isNull) {
        TransferValue += TransferNullMarker;
    } else {
        TransferValue += PackTransferValue(value, packVersion);
        TransferValue += TransferEndMarker;
    }
}

void TZelDatabaseResultSet::UnPackTransferValue(TPackVersion packVersion) {
    qsizetype position = 0;
    const qsizetype size = TransferValue.size();
    while (position < size) {
        if (mNumberOfFields <= 0) throw EZelInternalError(QStringLiteral("No delimiter found at all"));
        AddRow();
        for (int field = 1; field <= mNumberOfFields; ++field) {
            // The first marker decides: an end marker closes a value, a NULL marker is a NULL field.
            qsizetype marker = position;
            while (marker < size && TransferValue[marker] != TransferNullMarker &&
                   TransferValue[marker] != TransferEndMarker)
                ++marker;
            if (marker == size) throw EZelInternalError(QStringLiteral("No delimiter found at all"));
            if (TransferValue[marker] == TransferEndMarker)
                AddRowValueAnsiString(field, ::UnPackTransferValue(TransferValue.mid(position, marker - position),
                                                                   packVersion));
            else
                AddRowNull(field, true);
            position = marker + 1;
        }
    }
}
