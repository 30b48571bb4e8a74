/*
 * Prints the reading list as one table under a header. PrintReport reads the rows for Selection()
 * and hands them to PrintRows, which can also be given rows read elsewhere. Columns are addressed
 * through the rlc constants and titled by ReadingListColumnTitle, so the table always has
 * rlcColumnCount columns whatever order those constants define.
 */
#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"

#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "Zel/Report/ZelReportDevice.h"
#include "Zel/Report/ZelReportTable.h"

void TZelReportKindReadingInfo::ConfigureReportKind() {
    mReportName = QStringLiteral("Avläsningar");
    mReportTypeName = QStringLiteral("Avläsningar");
    mUseLandscape = true;
}

TReadingListSelection TZelReportKindReadingInfo::Selection() const {
    // The pointer form of std::any_cast returns null instead of throwing when the view values are
    // empty or hold another type, and the default selection is then used.
    const auto* selection = std::any_cast<TReadingListSelection>(&Subject().ViewValues);
    return selection ? *selection : TReadingListSelection::Default();
}

void TZelReportKindReadingInfo::PrintReport() { PrintRows(LoadReadingList(Selection())); }

void TZelReportKindReadingInfo::PrintRows(const std::vector<TReadingListRow>& rows) {
    TZelReportDevice* device = ZelReportDevice();
    if (!device) return;
    device->NewLine();
    device->AddHeader(QStringLiteral("Avläsningar"), QStringLiteral("Arial"), 14, false, true, 1);
    device->NewLine();
    device->NewLine();

    TZelReportTable table;
    table.ReserveLines(0, int(rows.size()));
    for (int c = 0; c < rlcColumnCount; ++c)
        table.SetIndexStringValues(0, c, 3, ReadingListColumnTitle(c));
    // Every text cell goes through PaperText and left alignment here, so the four name columns and
    // the status are cut and aligned alike.
    const auto text = [&](int line, int column, const QString& value) {
        table.SetIndexStringValues(line, column, 0, PaperText(value)).Alignment = TZelAlignment::Left;
    };
    // Counted separately from the range loop: each row becomes one table line, in the order the
    // rows are given.
    int line = 0;
    for (const TReadingListRow& row : rows) {
        text(line, rlcEstate, row.EstateName);
        text(line, rlcAddress, row.EstateAddressName);
        text(line, rlcConsumptionPoint, row.ConsumptionPointName);
        text(line, rlcCounter, row.CounterName);
        table.SetIndexDateValues(line, rlcReadingDate, 0, row.ReadingDate).Alignment = TZelAlignment::Left;
        table.SetIndexDateValues(line, rlcSyncDate, 0, row.SyncDate).Alignment = TZelAlignment::Left;
        // Both consumption figures are written with one decimal, whatever the counter's own number
        // of decimals is.
        table.SetIndexDoubleValues(line, rlcConsumption, 0, row.CurrentConsumption).SetNumberOfDecimals(1);
        table.SetIndexDoubleValues(line, rlcLastConsumption, 0, row.LastConsumption).SetNumberOfDecimals(1);
        table.SetIndexPercentValues(line, rlcDeviation, 0, DeviationFraction(row.Diff));
        text(line, rlcStatus, ReadingStatusName(row.StatusCode));
        ++line;
    }
    table.AlignTitlesWithBody();
    table.SetCompactTable(true);
    WriteTable(table);
    device->NewLine();
}
