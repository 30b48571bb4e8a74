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
    // The column the list is sorted by (TReadingListColumn), -1 for the order
    // of the reading codes; the dashboard starts with the flagged readings
    // first (Default).
    int SortColumn = -1;
    bool SortDescending = false;
    // The dashboard's "Varningsikon vid avvikelse", which decides the deviation check.
    double WarningLevelPercent = kDefaultWarningLevelPercent;
    // "Endast flaggade": only readings that fail a check.
    bool OnlyFlagged = false;

    // The dashboard's default: statuses 2, 4, 6 and 7, the flagged readings first.
    static TReadingListSelection Default();
};

// The rows the selection lists, in its order.
std::vector<TReadingListRow> LoadReadingList(const TReadingListSelection& selection);
