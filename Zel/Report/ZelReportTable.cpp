#include "Zel/Report/ZelReportTable.h"

#include "Zel/Core/ZelErrors.h"

#include <QLocale>

#include <cmath>

namespace {
const QString kWrongKind = QStringLiteral("Internt fel: fel celltyp i TZelReportTable");
}  // namespace

TZelReportItem::~TZelReportItem() = default;

QString ZelReportNumberText(double value, int decimals) {
    if (value == -1) return QString();
    return QLocale().toString(value, 'f', decimals);
}

TZelReportTableItem TZelReportTableItem::String(const QString& value) {
    TZelReportTableItem item;
    item.mKind = TKind::String;
    item.mString = value;
    return item;
}

TZelReportTableItem TZelReportTableItem::Double(double value, int numberOfDecimals, bool indication) {
    TZelReportTableItem item;
    item.mKind = TKind::DoubleWithIndication;
    item.mDouble = value;
    item.mNumberOfDecimals = numberOfDecimals;
    item.mIndication = indication;
    return item;
}

QString TZelReportTableItem::AsString() const {
    return mKind == TKind::String ? mString : ZelReportNumberText(mDouble, mNumberOfDecimals);
}

TZelReportTable::TZelReportTable() { Clear(); }

TZelReportTable::~TZelReportTable() = default;

void TZelReportTable::Clear() {
    for (auto& region : mValues) region.clear();
    mMaxColumns.fill(-1);
    mMinColumns.fill(INT_MAX);
    mSkipEmptyValueColumns = true;
}

TZelReportTableItem* TZelReportTable::cellAt(int line, int column, int region) {
    return const_cast<TZelReportTableItem*>(std::as_const(*this).cellAt(line, column, region));
}

const TZelReportTableItem* TZelReportTable::cellAt(int line, int column, int region) const {
    if (region < 0 || region >= kRegions || line < 0 || column < 0) return nullptr;
    const auto& lines = mValues[std::size_t(region)];
    if (line >= int(lines.size())) return nullptr;
    const TLine& cells = lines[std::size_t(line)];
    if (column >= int(cells.size()) || !cells[std::size_t(column)]) return nullptr;
    return &*cells[std::size_t(column)];
}

TZelReportTableItem& TZelReportTable::SetIndexValues(int line, int column, int region,
                                                     const TZelReportTableItem& cell) {
    if (region < 0 || region >= kRegions || line < 0 || column < 0)
        throw EZelInternalError(QStringLiteral("Internt fel: ogiltig plats i TZelReportTable"));
    const auto r = std::size_t(region);
    auto& lines = mValues[r];
    if (int(lines.size()) < line + 1) lines.resize(std::size_t(line) + 1);
    TLine& cells = lines[std::size_t(line)];
    if (int(cells.size()) < column + 1) {
        cells.resize(std::size_t(column) + 1);
        mMaxColumns[r] = std::max(mMaxColumns[r], column);
    }
    mMinColumns[r] = std::min(mMinColumns[r], column);
    cells[std::size_t(column)] = cell;
    return *cells[std::size_t(column)];
}

const TZelReportTableItem* TZelReportTable::GetIndexValues(int line, int column, int region) const {
    return cellAt(line, column, region);
}

TZelReportTableItem& TZelReportTable::SetIndexStringValues(int line, int column, int region, const QString& text) {
    if (TZelReportTableItem* cell = cellAt(line, column, region)) {
        if (cell->Kind() != TZelReportTableItem::TKind::String) throw EZelInternalError(kWrongKind);
        cell->SetString(text);
        return *cell;
    }
    return SetIndexValues(line, column, region, TZelReportTableItem::String(text));
}

TZelReportTableItem& TZelReportTable::SetIndexDoubleValues(int line, int column, int region, double value) {
    if (TZelReportTableItem* cell = cellAt(line, column, region)) {
        if (cell->Kind() != TZelReportTableItem::TKind::DoubleWithIndication) throw EZelInternalError(kWrongKind);
        cell->SetDouble(value);
        return *cell;
    }
    return SetIndexValues(line, column, region, TZelReportTableItem::Double(value, mDefaultNumberOfDecimals));
}

TZelReportTableItem& TZelReportTable::SetIndexIndicationValues(int line, int column, int region, bool indication) {
    if (TZelReportTableItem* cell = cellAt(line, column, region)) {
        if (cell->Kind() != TZelReportTableItem::TKind::DoubleWithIndication) throw EZelInternalError(kWrongKind);
        cell->SetIndication(indication);
        return *cell;
    }
    return SetIndexValues(line, column, region,
                          TZelReportTableItem::Double(-1, mDefaultNumberOfDecimals, indication));
}

QString TZelReportTable::GetIndexStringValues(int line, int column, int region) const {
    const TZelReportTableItem* cell = cellAt(line, column, region);
    if (!cell) return QString();
    if (cell->Kind() != TZelReportTableItem::TKind::String) throw EZelInternalError(kWrongKind);
    return cell->StringValue();
}

double TZelReportTable::GetIndexDoubleValues(int line, int column, int region) const {
    const TZelReportTableItem* cell = cellAt(line, column, region);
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

void TZelReportTable::SetTableName(const QString& name) {
    mTableName = name;
    SetIndexStringValues(0, 0, 5, name);
}

int TZelReportTable::lineCount(std::initializer_list<int> regions) const {
    int count = 0;
    for (int r : regions) count = std::max(count, int(mValues[std::size_t(r)].size()));
    return count;
}

int TZelReportTable::bodyStart(int region) const {
    return mSkipEmptyValueColumns ? mMinColumns[std::size_t(region)] : 0;
}

void TZelReportTable::chooseNumberOfDecimals() {
    const int bodyLines = lineCount({1, 0, 2});
    double largest = 0;
    for (int line = 0; line < bodyLines; ++line)
        for (int c = bodyStart(0); c <= mMaxColumns[0]; ++c)
            if (const TZelReportTableItem* cell = cellAt(line, c, 0);
                cell && cell->Kind() == TZelReportTableItem::TKind::DoubleWithIndication) {
                const double value = std::fabs(cell->DoubleValue());
                if (cell->DoubleValue() != -1 && value != 0) largest = std::max(largest, value);
            }
    if (largest == 0) return;
    const int decimals = std::max(0, 2 - static_cast<int>(std::trunc(std::log10(largest))));
    for (int region : {0, 4})
        for (auto& line : mValues[std::size_t(region)])
            for (auto& cell : line)
                if (cell && cell->Kind() == TZelReportTableItem::TKind::DoubleWithIndication)
                    cell->SetNumberOfDecimals(decimals);
}

void TZelReportTable::writeCell(const TZelReportTableItem* cell, bool bold) {
    TZelReportDevice& device = *ReportDevice();
    device.SetNextTableAlignment(cell ? cell->Alignment : TZelAlignment::Right);
    device.SetNextTableColumnBold(cell && bold);
    device.SetNextTableColumnItalic(false);
    const bool indication = cell && cell->Kind() == TZelReportTableItem::TKind::DoubleWithIndication &&
                            cell->Indication();
    device.AddTableColumnWithIndication(cell ? cell->AsString() : QString(), indication);
}

void TZelReportTable::writeLine(int line, std::initializer_list<TSpan> spans, bool bold) {
    for (const TSpan& span : spans)
        for (int c = span.From; c <= span.To; ++c) writeCell(cellAt(line, c, span.Region), bold);
    ReportDevice()->AddTableRow();
}

void TZelReportTable::RefreshOutput() {
    TZelReportDevice* device = ReportDevice();
    if (!device) return;
    if (mAutomaticNumberOfDecimals) chooseNumberOfDecimals();
    device->StartTable(mTableName, mForceLeftAlignment);
    if (mCompactTable) {
        device->SetTableDefaultMinWidthFirstColumn(0.1);
        device->SetTableDefaultMinWidthAllButFirstColumn(0.3);
        device->SetTableAllButFirstColumnSameWidth(false);
        device->SetTableFont(QStringLiteral("Arial"), 8);
    }
    if (mFitToPageWidth) device->SetTableFitInPageWidth(true);
    const auto low = [this](int r) { return mMinColumns[std::size_t(r)]; };
    const auto high = [this](int r) { return mMaxColumns[std::size_t(r)]; };
    for (int line = 0, n = lineCount({5, 3, 6}); line < n; ++line)
        writeLine(line, {{5, 0, high(1)}, {3, low(0), high(0)}, {6, low(2), high(2)}}, true);
    for (int line = 0, n = lineCount({1, 0, 2}); line < n; ++line)
        writeLine(line, {{1, bodyStart(1), high(1)}, {0, bodyStart(0), high(0)}, {2, bodyStart(2), high(2)}}, false);
    for (int line = 0, n = lineCount({7, 4, 8}); line < n; ++line)
        writeLine(line, {{7, 0, high(1)}, {4, low(0), high(0)}, {8, low(2), high(2)}}, true);
    device->AddTablePrintNewPageHeader(mPrintNewPageHeader);
    device->EndTable();
}
