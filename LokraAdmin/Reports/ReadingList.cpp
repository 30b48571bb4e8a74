/*
 * Resolves the dashboard selection to reading codes, loads their rows and sorts them by the chosen
 * column.
 */
#include "LokraAdmin/Reports/ReadingList.h"

#include "LokraAdmin/Records/ReadingStatus.h"

TReadingListSelection TReadingListSelection::Default() {
    TReadingListSelection selection;
    // Only the statuses change; the other fields keep -1 and false.
    selection.StatusCodes = DefaultDashboardStatuses();
    return selection;
}

std::vector<TReadingListRow> LoadReadingList(const TReadingListSelection& selection) {
    std::vector<TReadingListRow> rows =
        LoadReadingListRows(ReadingListCodes(selection.StatusCodes, selection.OnlyUsersOfHomeNode));
    SortReadingListRows(rows, selection.SortColumn, selection.SortDescending);
    return rows;
}
