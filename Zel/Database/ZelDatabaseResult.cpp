/*
 * Holds a result in memory as chunks of RowsPerChunk rows. Each cell is an int64 plus a null flag:
 * integers and dates as they are, doubles as their bit pattern, and texts as a packed place in
 * separate text chunks. Rows are added with AddRow or AddNewRow and filled through 1-based field
 * indexes. Unless the width is fixed, writing past the last column widens every chunk.
 * UnPackTransferValue turns a packed transfer value into rows of the current width.
 */
#include "Zel/Database/ZelDatabaseResult.h"

#include "Zel/Core/ZelErrors.h"


void TZelDatabaseResultSet::Cell(int row, int field, TZelFieldValue& value) const {
    // chunkOf and index turn a row and a 1-based field into a chunk and a cell position within it.
    const TRowChunk& chunk = mRows[chunkOf(row)];
    const std::size_t i = index(row, field);
    value.Kind = mKinds[std::size_t(field - 1)];
    value.IsNull = chunk.Nulls[i];
    switch (value.Kind) {
    case TZelColumnKind::Text: value.Text = text(chunk.Values[i]); break;
    case TZelColumnKind::Double: value.Double = std::bit_cast<double>(chunk.Values[i]); break;
    case TZelColumnKind::Integer:
    case TZelColumnKind::DateTime: value.Integer = chunk.Values[i]; break;
    }
}

// A place holds the text chunk index from bit 40 up, the offset in bits 20 to 39, and the length
// in the bits masked by LongText. For example, (2 << 40) | (100 << 20) | 5 gives 5 bytes at offset
// 100 of chunk 2.
QByteArrayView TZelDatabaseResultSet::text(std::int64_t place) const {
    const std::int64_t length = place & LongText;
    // Both empty text and an untouched zero cell read as an empty view.
    if (length == 0) return QByteArrayView();
    const std::vector<char>& chunk = mTexts[std::size_t(place >> 40)];
    // The LongText length marks a text that fills a chunk of its own, so the whole chunk is
    // returned.
    if (length == LongText) return QByteArrayView(chunk.data(), qsizetype(chunk.size()));
    return QByteArrayView(chunk.data() + ((place >> 20) & 0xFFFFF), qsizetype(length));
}

void TZelDatabaseResultSet::AddRow() {
    const std::size_t width = std::size_t(std::max(mNumberOfFields, 0));
    // A new chunk is added when the row count is a multiple of RowsPerChunk, that is, when there
    // is no chunk yet or the last one is full. A negative width counts as 0.
    if (mNumberOfRows % RowsPerChunk == 0)
        mRows.push_back({std::make_unique<std::int64_t[]>(RowsPerChunk * width), std::make_unique<bool[]>(RowsPerChunk * width)});
    ++mNumberOfRows;
}

void TZelDatabaseResultSet::AddRowDouble(int fieldIndex, double value) {
    // Stores the double's bit pattern, which Cell turns back with bit_cast for Double columns.
    AddRowInteger(fieldIndex, std::bit_cast<std::int64_t>(value));
}

void TZelDatabaseResultSet::widen(int numberOfFields) {
    std::vector<TRowChunk> rows;
    const std::size_t size = RowsPerChunk * std::size_t(numberOfFields);
    for (std::size_t chunk = 0; chunk < mRows.size(); ++chunk) {
        rows.push_back({std::make_unique<std::int64_t[]>(size), std::make_unique<bool[]>(size)});
        // Old cell i is at row i / old width and column i % old width. From width 2 to 3, i = 3
        // (row 1, column 1) moves to 4. Cells of new columns start as 0 and not null, because
        // make_unique value-initializes arrays.
        for (int i = 0; i < RowsPerChunk * mNumberOfFields; ++i) {
            const std::size_t to = std::size_t(i / mNumberOfFields) * std::size_t(numberOfFields) + std::size_t(i % mNumberOfFields);
            rows.back().Values[to] = mRows[chunk].Values[std::size_t(i)];
            rows.back().Nulls[to] = mRows[chunk].Nulls[std::size_t(i)];
        }
    }
    mRows = std::move(rows);
    mNumberOfFields = numberOfFields;
    // Added columns are of the Text kind.
    mKinds.resize(std::size_t(numberOfFields), TZelColumnKind::Text);
}

std::size_t TZelDatabaseResultSet::lastRowIndex(int fieldIndex) {
    // Throws when there is no row to write to, for a field below 1, or past the width when the
    // width is fixed.
    if (mNumberOfRows == 0 || fieldIndex < 1 || (mFixedWidth && fieldIndex > mNumberOfFields))
        throw EZelInternalError(QStringLiteral("Internt fel: fält %1 finns inte i resultatet").arg(fieldIndex));
    if (fieldIndex > mNumberOfFields) widen(fieldIndex);
    return index(mNumberOfRows - 1, fieldIndex);
}

void TZelDatabaseResultSet::AddRowNull(int fieldIndex, bool isNull) {
    const std::size_t i = lastRowIndex(fieldIndex);
    mRows.back().Nulls[i] = isNull;
}

void TZelDatabaseResultSet::AddRowValue(int fieldIndex, const QString& text) {
    // Text is stored as UTF-8.
    AddRowValueAnsiString(fieldIndex, text.toUtf8());
}

TZelDatabaseResultSet::TNewRow TZelDatabaseResultSet::AddNewRow() {
    AddRow();
    // The returned row writes through pointers to the new row's first cell.
    const std::size_t first = index(mNumberOfRows - 1, 1);
    return TNewRow(*this, mRows.back().Values.get() + first, mRows.back().Nulls.get() + first);
}

void TZelDatabaseResultSet::AddRowValueAnsiString(int fieldIndex, QByteArrayView bytes) {
    const std::size_t i = lastRowIndex(fieldIndex);
    mRows.back().Values[i] = placeText(bytes);
}

std::int64_t TZelDatabaseResultSet::placeText(QByteArrayView bytes) {
    const auto length = std::size_t(bytes.size());
    // Empty text uses no storage and is stored as place 0.
    if (length == 0) return 0;
    // A text goes into the last chunk when it fits, else into a new one; a long one into one of its own.
    const bool own = length >= std::size_t(LongText);
    // Comparing with capacity keeps short texts inside the room reserved for the chunk, so
    // appending never reallocates it. A text of LongText bytes or more gets a chunk reserved to
    // its exact length.
    if (own || mTexts.empty() || mTexts.back().capacity() - mTexts.back().size() < length) {
        mTexts.emplace_back();
        mTexts.back().reserve(own ? length : TextChunkSize);
    }
    std::vector<char>& chunk = mTexts.back();
    const std::int64_t place = (std::int64_t(mTexts.size() - 1) << 40) | (std::int64_t(chunk.size()) << 20) |
                               (own ? LongText : std::int64_t(length));
    chunk.insert(chunk.end(), bytes.begin(), bytes.end());
    if (own) mTexts.emplace_back();  // nothing more goes into a long text's chunk
    return place;
}

// Only meaningful for Text cells, since the stored value is decoded as a text place.
QByteArrayView TZelDatabaseResultSet::RowValue(int row, int fieldIndex) const { return text(value(row, fieldIndex)); }

void TZelDatabaseResultSet::AddTransferField(bool isNull, const QByteArray& value, TPackVersion packVersion) {
    AppendTransferField(TransferValue, isNull, value, packVersion);
}

void TZelDatabaseResultSet::UnPackTransferValue(TPackVersion packVersion) {
    qsizetype position = 0;
    QByteArrayView value;
    QByteArray scratch;
    bool isNull = false;
    // Each pass adds one row and reads mNumberOfFields fields in order, with ReadTransferField
    // advancing position. Data that ends part way through a row throws.
    while (position < TransferValue.size()) {
        if (mNumberOfFields <= 0) throw EZelInternalError(QStringLiteral("No delimiter found at all"));
        TNewRow row = AddNewRow();
        for (int field = 1; field <= mNumberOfFields; ++field) {
            if (!ReadTransferField(TransferValue, position, packVersion, value, scratch, isNull))
                throw EZelInternalError(QStringLiteral("No delimiter found at all"));
            if (isNull)
                row.SetNull(field);
            else
                row.SetText(field, value);
        }
    }
}
