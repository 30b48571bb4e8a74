#include "LokraAdmin/Reports/ReadingList.h"

#include "LokraAdmin/Records/ReadingStatus.h"

TReadingListSelection TReadingListSelection::Default() {
    TReadingListSelection selection;
    selection.StatusCodes = DefaultDashboardStatuses();
    selection.SortColumn = rlcChecks;
    selection.SortDescending = true;
    return selection;
}

std::vector<TReadingListRow> LoadReadingList(const TReadingListSelection& selection) {
    std::vector<TReadingListRow> rows =
        LoadReadingListRows(ReadingListCodes(selection.StatusCodes, selection.OnlyUsersOfHomeNode));
    if (selection.OnlyFlagged)
        std::erase_if(rows,
                      [&](const TReadingListRow& row) { return !row.ChecksAt(selection.WarningLevelPercent).Any(); });
    SortReadingListRows(rows, selection.SortColumn, selection.SortDescending, selection.WarningLevelPercent);
    return rows;
}
