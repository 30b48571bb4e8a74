#pragma once
// The reading list as the welcome dashboard shows it and the reading-list
// report prints it: the readings whose status is in a filter, each with its
// place, dates, monthly and comparable consumption, deviation and status.
// The report reads its rows with its own statements (the readings' codes,
// then TReadingInfoLoader), never from the dashboard's list.
#include <QList>
#include <QString>

#include <vector>

// What the dashboard shows, which the report follows.
struct TReadingListSelection {
    QList<int> StatusCodes;  // the statuses listed (none: an empty list)
    // Only readings synchronised by devices whose home node is this user; -1 for all.
    int OnlyUsersOfHomeNode = -1;
    // The column the list is sorted by (TReadingReportRow::Column), -1 for the database's order.
    int SortColumn = -1;
    bool SortDescending = false;

    // The dashboard's default: statuses 2, 4, 6 and 7.
    static TReadingListSelection Default();
};

struct TReadingReportRow {
    enum Column {
        ColumnEstate,
        ColumnAddress,
        ColumnConsumptionPoint,
        ColumnCounter,
        ColumnReadingDate,
        ColumnSyncDate,
        ColumnConsumption,
        ColumnPrevious,
        ColumnDeviation,
        ColumnStatus,
        ColumnCount
    };

    int ReadingCode = -1;
    QString Texts[ColumnCount];   // the text columns (the two numbers' are empty)
    double Consumption = -1;      // -1: unknown
    double Previous = -1;
};

// "select ReadingCode from Reading where StatusCode=any(…)", with the
// condition on the synchronising devices' home node when asked for, in
// the order of the reading codes.
QString ReadingListCodesSQL(const TReadingListSelection& selection);
std::vector<TReadingReportRow> LoadReadingList(const TReadingListSelection& selection);
