#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"

#include "Zel/Report/ZelReportDevice.h"
#include "Zel/Report/ZelReportTable.h"

namespace {
constexpr int kPaperTextLength = 20;

// The first characters of a text, never half a surrogate pair.
QString cut(const QString& text) {
    if (text.size() <= kPaperTextLength) return text;
    const int length = text.at(kPaperTextLength - 1).isHighSurrogate() ? kPaperTextLength - 1 : kPaperTextLength;
    return text.left(length);
}
}  // namespace

void TZelReportKindReadingInfo::ConfigureReportKind() {
    mReportName = QStringLiteral("Avläsningar");
    mReportTypeName = QStringLiteral("Avläsningar");
    mUseLandscape = true;
}

TReadingListSelection TZelReportKindReadingInfo::Selection() const {
    const auto* selection = std::any_cast<TReadingListSelection>(&Subject().ViewValues);
    return selection ? *selection : TReadingListSelection::Default();
}

void TZelReportKindReadingInfo::PrintReport() { PrintRows(LoadReadingList(Selection())); }

void TZelReportKindReadingInfo::PrintRows(std::vector<TReadingReportRow> rows) {
    TZelReportDevice* device = ZelReportDevice();
    if (!device) return;
    device->NewLine();
    device->AddHeader(QStringLiteral("Avläsningar"), QStringLiteral("Arial"), 14, false, true, 1);
    device->NewLine();
    device->NewLine();

    TZelReportTable table;
    table.ReserveLines(0, int(rows.size()));
    const QString titles[TReadingReportRow::ColumnCount] = {
        QStringLiteral("Fastighet"), QStringLiteral("Adress"),      QStringLiteral("Förbrukningspunkt"),
        QStringLiteral("Räkneverk"), QStringLiteral("Avläst"),      QStringLiteral("Synkat"),
        QStringLiteral("Förbrukning"), QStringLiteral("Föregående"), QStringLiteral("Avvikelse"),
        QStringLiteral("Status")};
    for (int c = 0; c < TReadingReportRow::ColumnCount; ++c) table.SetIndexStringValues(0, c, 3, titles[c]);
    const bool whole = CurrentIsXLS();
    int line = 0;
    for (TReadingReportRow& row : rows) {
        for (int c = 0; c < TReadingReportRow::ColumnCount; ++c) {
            if (c == TReadingReportRow::ColumnConsumption || c == TReadingReportRow::ColumnPrevious) {
                const double value = c == TReadingReportRow::ColumnConsumption ? row.Consumption : row.Previous;
                table.SetIndexDoubleValues(line, c, 0, value).SetNumberOfDecimals(1);
                continue;
            }
            TZelReportTableItem& cell = whole ? table.SetIndexStringValues(line, c, 0, std::move(row.Texts[c]))
                                              : table.SetIndexStringValues(line, c, 0, cut(row.Texts[c]));
            if (c != TReadingReportRow::ColumnDeviation) cell.Alignment = TZelAlignment::Left;
        }
        ++line;
    }
    table.SetCompactTable(true);
    WriteTable(table);
    device->NewLine();
}
