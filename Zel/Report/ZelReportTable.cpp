/*
 * Stores each region's cells in a flat, line-by-line vector that widens and lengthens as cells are
 * placed, while per-region lowest and highest columns record where cells were put. The typed
 * setters reuse a place's cell of the matching kind or fill an empty place, and reject other kinds
 * with an internal error. RefreshOutput can first rewrite the decimals of body and total numbers,
 * then writes the title band, the body band and the total band through writeLine, which gives
 * every line of a band the same column spans, so the device gets rows of equal width.
 */
#include "Zel/Report/ZelReportTable.h"

#include "Zel/Core/ZelErrors.h"

#include <cmath>

namespace {
// Thrown whenever a typed setter or getter meets a cell of another kind at its place.
const QString kWrongKind = QStringLiteral("Internt fel: fel celltyp i TZelReportTable");
}  // namespace

TZelReportItem::~TZelReportItem() = default;

TZelReportTableItem TZelReportTableItem::String(QString value) {
    TZelReportTableItem item;
    item.mKind = TKind::String;
    item.mString = std::move(value);
    return item;
}

TZelReportTableItem TZelReportTableItem::Double(double value, int numberOfDecimals, bool indication) {
    TZelReportTableItem item;
    // Number cells keep the kind DoubleWithIndication even when no indication is set; the typed
    // setters and getters check for this kind.
    item.mKind = TKind::DoubleWithIndication;
    item.mDouble = value;
    item.mNumberOfDecimals = numberOfDecimals;
    item.mIndication = indication;
    return item;
}

TZelReportTableItem TZelReportTableItem::Percent(double fraction) {
    TZelReportTableItem item;
    item.mKind = TKind::Percent;
    item.mDouble = fraction;
    return item;
}

TZelReportTableItem TZelReportTableItem::Date(const QDate& date) {
    TZelReportTableItem item;
    item.mKind = TKind::Date;
    // A null date is stored as -1, the number cell's "none". A valid date is stored as its Julian
    // day number, which Value turns back into a date.
    item.mDouble = date.isNull() ? -1 : double(date.toJulianDay());
    return item;
}

TZelReportValue TZelReportTableItem::Value() const {
    switch (mKind) {
    case TKind::DoubleWithIndication: return TZelReportValue::OfNumber(mDouble, mNumberOfDecimals);
    case TKind::Percent: return TZelReportValue::OfPercent(mDouble);
    // Compares with -1 before converting, so a null date comes back as null rather than as a day
    // near the Julian epoch.
    case TKind::Date: return TZelReportValue::OfDate(mDouble == -1 ? QDate() : QDate::fromJulianDay(qint64(mDouble)));
    default: return TZelReportValue();
    }
}

// Text cells give their own string. Every other kind goes through Value, so an empty place gives
// the text of an empty TZelReportValue.
QString TZelReportTableItem::AsString() const { return mKind == TKind::String ? mString : Value().Text(); }

// Clear also sets the column bounds. Without it the arrays would start at zero instead of -1 and
// INT_MAX.
TZelReportTable::TZelReportTable() { Clear(); }

TZelReportTable::~TZelReportTable() = default;

void TZelReportTable::Clear() {
    for (auto& region : mValues)
        region = TRegion();
    // With -1 as the highest column and INT_MAX as the lowest, loops of the form "from low to
    // high" run no times for a region that never got a cell.
    mMaxColumns.fill(-1);
    mMinColumns.fill(INT_MAX);
    mSkipEmptyValueColumns = true;
}

TZelReportTableItem* TZelReportTable::cellAt(int line, int column, int region) {
    // Places are owned by the table, so casting away the const of the const overload's result is
    // only done where the table itself is writable.
    return const_cast<TZelReportTableItem*>(std::as_const(*this).cellAt(line, column, region));
}

const TZelReportTableItem* TZelReportTable::cellAt(int line, int column, int region) const {
    if (region < 0 || region >= kRegions || line < 0 || column < 0) return nullptr;
    const TZelReportTableItem* cell = mValues[std::size_t(region)].At(line, column);
    // Places that were widened or padded but never filled hold None cells. Here they count as no
    // cell, so getters return their defaults for them.
    return cell && cell->Kind() != TZelReportTableItem::TKind::None ? cell : nullptr;
}

TZelReportTableItem& TZelReportTable::TRegion::Place(int line, int column) {
    // Widening re-lays every line at the new stride. For example, with stride 2 and 3 lines,
    // column 4 makes the stride 5, and place (l, c) moves from l*2+c to l*5+c.
    if (column >= Stride) {
        // Wider lines: the places move to the new stride (at most once per
        // new column, mostly while the table has a line or two).
        const int wider = column + 1;
        std::vector<TZelReportTableItem> moved;
        // The capacity covers the reserved lines at the new width. Moving the vector keeps that
        // capacity, so the later resizes up to ReservedLines do not reallocate.
        moved.reserve(std::size_t(std::max(Lines, ReservedLines)) * std::size_t(wider));
        moved.resize(std::size_t(Lines) * std::size_t(wider));
        for (int l = 0; l < Lines; ++l)
            for (int c = 0; c < Stride; ++c)
                moved[std::size_t(l * wider + c)] = std::move(Places[std::size_t(l * Stride + c)]);
        Places = std::move(moved);
        Stride = wider;
    }
    // A line past the end adds all lines up to it, each filled with None places of the current
    // stride.
    if (line >= Lines) {
        Lines = line + 1;
        Places.resize(std::size_t(Lines) * std::size_t(Stride));
    }
    return Places[std::size_t(line * Stride + column)];
}

void TZelReportTable::ReserveLines(int region, int lines) {
    // The reserve takes effect only at the next widening, which is why it should be set before the
    // region's first cell.
    if (region >= 0 && region < kRegions) mValues[std::size_t(region)].ReservedLines = lines;
}

TZelReportTableItem& TZelReportTable::place(int line, int column, int region) {
    // Negative or out-of-range places are rejected here, before the bounds or the storage change.
    if (region < 0 || region >= kRegions || line < 0 || column < 0)
        throw EZelInternalError(QStringLiteral("Internt fel: ogiltig plats i TZelReportTable"));
    const auto r = std::size_t(region);
    // Bounds are updated on every placement, even when the write that follows throws on a kind
    // mismatch.
    mMaxColumns[r] = std::max(mMaxColumns[r], column);
    mMinColumns[r] = std::min(mMinColumns[r], column);
    return mValues[r].Place(line, column);
}

TZelReportTableItem& TZelReportTable::SetIndexValues(int line, int column, int region,
                                                     const TZelReportTableItem& cell) {
    TZelReportTableItem& slot = place(line, column, region);
    slot = cell;
    return slot;
}

const TZelReportTableItem* TZelReportTable::GetIndexValues(int line, int column, int region) const {
    return cellAt(line, column, region);
}

TZelReportTableItem& TZelReportTable::SetIndexStringValues(int line, int column, int region, QString text) {
    TZelReportTableItem& cell = place(line, column, region);
    // An empty place becomes a fresh text cell. Writing through the reference keeps the cell's
    // Alignment.
    if (cell.Kind() == TZelReportTableItem::TKind::None) return cell = TZelReportTableItem::String(std::move(text));
    if (cell.Kind() != TZelReportTableItem::TKind::String) throw EZelInternalError(kWrongKind);
    cell.SetString(std::move(text));
    return cell;
}

TZelReportTableItem& TZelReportTable::SetIndexDoubleValues(int line, int column, int region, double value) {
    TZelReportTableItem& cell = place(line, column, region);
    if (cell.Kind() == TZelReportTableItem::TKind::None)
        return cell = TZelReportTableItem::Double(value, mDefaultNumberOfDecimals);
    if (cell.Kind() != TZelReportTableItem::TKind::DoubleWithIndication) throw EZelInternalError(kWrongKind);
    cell.SetDouble(value);
    return cell;
}

TZelReportTableItem& TZelReportTable::SetIndexIndicationValues(int line, int column, int region, bool indication) {
    TZelReportTableItem& cell = place(line, column, region);
    // An indication written before the number makes a cell with -1, which prints empty until
    // SetIndexDoubleValues fills it.
    if (cell.Kind() == TZelReportTableItem::TKind::None)
        return cell = TZelReportTableItem::Double(-1, mDefaultNumberOfDecimals, indication);
    if (cell.Kind() != TZelReportTableItem::TKind::DoubleWithIndication) throw EZelInternalError(kWrongKind);
    cell.SetIndication(indication);
    return cell;
}

QString TZelReportTable::GetIndexStringValues(int line, int column, int region) const {
    const TZelReportTableItem* cell = cellAt(line, column, region);
    if (!cell) return QString();
    if (cell->Kind() != TZelReportTableItem::TKind::String) throw EZelInternalError(kWrongKind);
    return cell->StringValue();
}

double TZelReportTable::GetIndexDoubleValues(int line, int column, int region) const {
    const TZelReportTableItem* cell = cellAt(line, column, region);
    // -1 is both "no cell" and "number cell without a value", so callers cannot tell these apart
    // from the result.
    if (!cell) return -1;
    if (cell->Kind() != TZelReportTableItem::TKind::DoubleWithIndication) throw EZelInternalError(kWrongKind);
    return cell->DoubleValue();
}

bool TZelReportTable::GetIndexIndicationValues(int line, int column, int region) const {
    const TZelReportTableItem* cell = cellAt(line, column, region);
    if (!cell) return false;
    if (cell->Kind() != TZelReportTableItem::TKind::DoubleWithIndication) throw EZelInternalError(kWrongKind);
    return cell->Indication();
}

TZelReportTableItem& TZelReportTable::SetIndexPercentValues(int line, int column, int region, double fraction) {
    // No kind check: a per cent cell replaces any cell at the place, Alignment included.
    return place(line, column, region) = TZelReportTableItem::Percent(fraction);
}

TZelReportTableItem& TZelReportTable::SetIndexDateValues(int line, int column, int region, const QDate& date) {
    return place(line, column, region) = TZelReportTableItem::Date(date);
}

void TZelReportTable::AlignTitlesWithBody() {
    constexpr int titles = 3;
    // The loop runs no times when the titles region has no cell, because its highest column is
    // then -1.
    for (int c = 0; c <= mMaxColumns[titles]; ++c) {
        TZelReportTableItem* title = cellAt(0, c, titles);
        const TZelReportTableItem* body = cellAt(0, c, 0);
        if (title && body) title->Alignment = body->Alignment;
    }
}

void TZelReportTable::SetTableName(const QString& name) {
    mTableName = name;
    // This throws the internal error if region 5's first place already holds a non-text cell.
    SetIndexStringValues(0, 0, 5, name);
}

// The side-by-side regions of one band share a line count, the largest of theirs, so the shorter
// ones are padded with empty cells.
int TZelReportTable::lineCount(std::initializer_list<int> regions) const {
    int count = 0;
    for (int r : regions)
        count = std::max(count, mValues[std::size_t(r)].Lines);
    return count;
}

// With skipping on, an empty region gives INT_MAX, so no body column is written for it.
int TZelReportTable::bodyStart(int region) const {
    return mSkipEmptyValueColumns ? mMinColumns[std::size_t(region)] : 0;
}

void TZelReportTable::chooseNumberOfDecimals() {
    // Only body cells are scanned. Line titles and the right-hand region count only for the number
    // of lines, and past a region's own lines cellAt gives null.
    const int bodyLines = lineCount({1, 0, 2});
    double largest = 0;
    for (int line = 0; line < bodyLines; ++line)
        for (int c = bodyStart(0); c <= mMaxColumns[0]; ++c)
            if (const TZelReportTableItem* cell = cellAt(line, c, 0);
                cell && cell->Kind() == TZelReportTableItem::TKind::DoubleWithIndication) {
                const double value = std::fabs(cell->DoubleValue());
                // Cells without a number (-1) and zeros are skipped, so they cannot pull the scale
                // down. log10 of zero would be minus infinity.
                if (cell->DoubleValue() != -1 && value != 0) largest = std::max(largest, value);
            }
    if (largest == 0) return;
    // Worked values: a largest of 1234.5 gives log10 3.09, truncated to 3, so max(0, -1) = 0
    // decimals. 12.3 gives 1 decimal. 0.05 gives log10 -1.3, truncated to -1, so 3 decimals.
    const int decimals = std::max(0, 2 - static_cast<int>(std::trunc(std::log10(largest))));
    // The body and the totals get the same decimals, including number cells left of bodyStart. Per
    // cent and date cells keep their own format.
    for (int region : {0, 4})
        for (auto& cell : mValues[std::size_t(region)].Places)
            if (cell.Kind() == TZelReportTableItem::TKind::DoubleWithIndication) cell.SetNumberOfDecimals(decimals);
}

void TZelReportTable::writeCell(const TZelReportTableItem* cell, bool bold) {
    TZelReportDevice& device = *ReportDevice();
    // An empty place still makes a column, right-aligned and never bold, so the columns stay lined
    // up with other lines.
    device.SetNextTableAlignment(cell ? cell->Alignment : TZelAlignment::Right);
    device.SetNextTableColumnBold(cell && bold);
    // Italics are cleared for each column. Otherwise the device could carry an earlier setting
    // over; for number cells the indication may set them again.
    device.SetNextTableColumnItalic(false);
    if (!cell) {
        device.AddTableColumnWithIndication(QString(), false);
    } else if (cell->Kind() == TZelReportTableItem::TKind::String) {
        device.AddTableColumnWithIndication(cell->StringValue(), false);
    } else {
        device.SetNextTableColumnIndication(cell->Indication());
        // Per cent and date cells also come here, with the indication flag they were made with
        // (false).
        const TZelReportValue value = cell->Value();
        device.AddTableColumnValue(value.Text(), value);
    }
}

void TZelReportTable::writeLine(int line, std::initializer_list<TSpan> spans, bool bold) {
    for (const TSpan& span : spans) {
        const TRegion& region = mValues[std::size_t(span.Region)];
        // From is clamped at 0 for spans that start at 0. A From of INT_MAX, meaning an empty
        // region, skips the span.
        for (int c = std::max(span.From, 0); c <= span.To; ++c) {
            const TZelReportTableItem* cell = region.At(line, c);
            writeCell(cell && cell->Kind() != TZelReportTableItem::TKind::None ? cell : nullptr, bold);
        }
    }
    // Each line makes one device row, even when all its spans are empty.
    ReportDevice()->AddTableRow();
}

void TZelReportTable::RefreshOutput() {
    TZelReportDevice* device = ReportDevice();
    if (!device) return;
    // The decimals must be set before any cell's Value().Text() is written.
    if (mAutomaticNumberOfDecimals) chooseNumberOfDecimals();
    device->StartTable(mTableName, mForceLeftAlignment);
    if (mCompactTable) {
        device->SetTableDefaultMinWidthFirstColumn(0.1);
        device->SetTableDefaultMinWidthAllButFirstColumn(0.3);
        device->SetTableAllButFirstColumnSameWidth(false);
        device->SetTableFont(QStringLiteral("Arial"), 8);
    }
    // Called after the compact settings, so an own font replaces the compact table's Arial 8.
    if (!mFontName.isEmpty()) device->SetTableFont(mFontName, mFontSize);
    if (mFitToPageWidth) device->SetTableFitInPageWidth(true);
    // The device is told only about a value other than the default of one line.
    if (mRowLines != 1) device->SetTableRowLines(mRowLines);
    const auto low = [this](int r) { return mMinColumns[std::size_t(r)]; };
    const auto high = [this](int r) { return mMaxColumns[std::size_t(r)]; };
    // Title band: the top-left corner spans the line titles' columns, and the column titles and
    // top-right span their regions' used columns, in bold.
    for (int line = 0, n = lineCount({5, 3, 6}); line < n; ++line)
        writeLine(line, {{5, 0, high(1)}, {3, low(0), high(0)}, {6, low(2), high(2)}}, true);
    // Body band, not bold. With SkipEmtpyValueColumns on, each region starts at its lowest used
    // column.
    for (int line = 0, n = lineCount({1, 0, 2}); line < n; ++line)
        writeLine(line, {{1, bodyStart(1), high(1)}, {0, bodyStart(0), high(0)}, {2, bodyStart(2), high(2)}}, false);
    // Total band: laid out like the title band, bold, below the body.
    for (int line = 0, n = lineCount({7, 4, 8}); line < n; ++line)
        writeLine(line, {{7, 0, high(1)}, {4, low(0), high(0)}, {8, low(2), high(2)}}, true);
    // The new-page-header callback is passed in even when none was set.
    device->AddTablePrintNewPageHeader(mPrintNewPageHeader);
    device->EndTable();
}
