#include "LokraAdmin/Reports/ReadingList.h"

#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Report/ZelReportQuery.h"

#include <algorithm>

namespace {
TReadingReportRow rowOf(const TReadingInfo& info) {
    TReadingReportRow row;
    row.ReadingCode = info.ReadingCode();
    row.Texts[TReadingReportRow::ColumnEstate] = info.EstateName();
    row.Texts[TReadingReportRow::ColumnAddress] = info.EstateAddressName();
    row.Texts[TReadingReportRow::ColumnConsumptionPoint] = info.ConsumptionPointName();
    row.Texts[TReadingReportRow::ColumnCounter] = info.CounterName();
    row.Texts[TReadingReportRow::ColumnReadingDate] = info.ReadingDate();
    row.Texts[TReadingReportRow::ColumnSyncDate] = info.SyncDate();
    row.Consumption = info.CurrentConsumption();
    row.Previous = info.LastConsumption();
    row.Texts[TReadingReportRow::ColumnDeviation] = FormatDeviation(info.Diff());
    row.Texts[TReadingReportRow::ColumnStatus] = info.StatusName();
    return row;
}

void sortRows(std::vector<TReadingReportRow>& rows, int column, bool descending) {
    if (column < 0 || column >= TReadingReportRow::ColumnCount) return;
    const auto less = [column](const TReadingReportRow& a, const TReadingReportRow& b) {
        if (column == TReadingReportRow::ColumnConsumption) return a.Consumption < b.Consumption;
        if (column == TReadingReportRow::ColumnPrevious) return a.Previous < b.Previous;
        return a.Texts[column].localeAwareCompare(b.Texts[column]) < 0;
    };
    if (descending)
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return less(b, a); });
    else
        std::stable_sort(rows.begin(), rows.end(), less);
}
}  // namespace

TReadingListSelection TReadingListSelection::Default() {
    TReadingListSelection selection;
    selection.StatusCodes = DefaultDashboardStatuses();
    return selection;
}

QString ReadingListCodesSQL(const TReadingListSelection& selection) {
    QString sql = QStringLiteral("select ReadingCode from Reading where StatusCode=any(%1)")
                      .arg(IntegerArraySQL(selection.StatusCodes));
    if (selection.OnlyUsersOfHomeNode != -1)
        sql += QStringLiteral(" and ReadingCode in (select a.ReadingCode from SyncLogReading a,SyncLog b,ZelUser c "
                              "where a.SyncLogCode=b.SyncLogCode and b.UserID=c.ZelUserID and c.HomeNodeCode=%1)")
                   .arg(selection.OnlyUsersOfHomeNode);
    return sql + QStringLiteral(" order by ReadingCode");
}

std::vector<TReadingReportRow> LoadReadingList(const TReadingListSelection& selection) {
    std::vector<TReadingReportRow> rows;
    if (selection.StatusCodes.isEmpty()) return rows;
    QList<int> codes;
    {
        auto query = OpenReportQuery(ReadingListCodesSQL(selection), QStringLiteral("LoadReadingList"));
        for (; !query->EoF(); query->Next()) codes << query->DatabaseField(1)->AsInteger();
    }
    const std::vector<std::unique_ptr<TReadingInfo>> infos = TReadingInfoLoader::Load(codes);
    rows.reserve(infos.size());
    for (const auto& info : infos) rows.push_back(rowOf(*info));
    sortRows(rows, selection.SortColumn, selection.SortDescending);
    return rows;
}
