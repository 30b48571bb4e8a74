#pragma once
// The reading list as the reading-list report prints it: what the welcome
// dashboard shows (its status filter, "Endast mina användare" and its order),
// read with the report's own statements (the readings' codes, then
// TReadingInfoLoader), never from the dashboard's list.
#include "LokraAdmin/Review/ReadingList.h"

// What the dashboard shows, which the report follows.
struct TReadingListSelection {
    QList<int> StatusCodes;  // the statuses listed (none: an empty list)
    // Only readings synchronised by devices whose home node is this user; -1 for all.
    int OnlyUsersOfHomeNode = -1;
    // The column the list is sorted by (TReadingListColumn), -1 for the order of the reading codes.
    int SortColumn = -1;
    bool SortDescending = false;

    // The dashboard's default: statuses 2, 4, 6 and 7.
    static TReadingListSelection Default();
};

// The rows the selection lists, in its order.
std::vector<TReadingListRow> LoadReadingList(const TReadingListSelection& selection);
