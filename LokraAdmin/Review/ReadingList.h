#pragma once
// The reading list: the rows of the welcome dashboard and of the reading-list
// report, and the one order both sort them in. The dashboard's sorter and the
// report compare rows through TReadingListOrder, so that the printed and
// exported list follows the order on screen exactly.
//
// Rows are plain values taken from each reading's TReadingInfo when the list
// is loaded, so that a list of a hundred thousand readings holds no records
// and sorting re-queries nothing.
#include "LokraAdmin/Review/ReadingChecks.h"

#include <QCollator>
#include <QDate>
#include <QList>
#include <QString>

#include <vector>

class TReadingInfo;

// The list's columns, in the order the dashboard shows and the report prints them.
enum TReadingListColumn {
    rlcEstate,
    rlcAddress,
    rlcConsumptionPoint,
    rlcCounter,
    rlcReadingDate,
    rlcSyncDate,
    rlcConsumption,
    rlcLastConsumption,
    rlcDeviation,
    rlcStatus,
    rlcChecks,
    rlcColumnCount
};

struct TReadingListRow {
    int ReadingCode = -1;
    int StatusCode = -1;
    int ConsumptionPointTypeCode = -1;
    QString EstateName;
    QString EstateAddressName;
    QString ConsumptionPointName;
    QString CounterName;
    QDate ReadingDate;  // null for none
    QDate SyncDate;
    double CurrentConsumption = -1;  // -1: unknown
    double LastConsumption = -1;
    double Diff = 1;
    // The checks the reading fails, but for the deviation, which follows the
    // list's warning level (ChecksAt).
    TReadingChecks Checks;

    TReadingChecks ChecksAt(double warningLevelPercent) const;
    // The checks with the given thresholds (ReadingCheckRulesFromSettings, read once per list).
    static TReadingListRow From(const TReadingInfo& info, const TReadingCheckRules& rules);
};

// The column titles: "Fastighet" … "Status", "Kontroller".
QString ReadingListColumnTitle(int column);

// How rows compare by a column: texts in the collation of the program's
// language (Swedish: å, ä, ö after z; "Storgatan 5" before "Storgatan 12"),
// dates and figures as values with unknown ones first, the deviation by its
// ratio, the status by its code, the checks by their number at the warning
// level (most last; descending puts the flagged first). Rows equal in the column keep the order of
// their reading codes, so that the order is the same however it was reached.
class TReadingListOrder {
public:
    explicit TReadingListOrder(double warningLevelPercent = kDefaultWarningLevelPercent);
    bool Less(const TReadingListRow& a, const TReadingListRow& b, int column) const;
    void SetWarningLevel(double percent) { mWarningLevel = percent; }

private:
    QCollator mCollator;
    double mWarningLevel;
};

// Sorts as the dashboard's list does for a click on the column's header;
// column -1 leaves the order as it is.
void SortReadingListRows(std::vector<TReadingListRow>& rows, int column, bool descending,
                         double warningLevelPercent = kDefaultWarningLevelPercent);

// The codes of the readings with one of the statuses, and with
// onlyUsersOfHomeNode (not -1) only those synchronised under a user whose home
// node is that user; in the order of their codes. One statement; empty
// without statuses. A statement the database refuses raises EZelError.
QList<int> ReadingListCodes(const QList<int>& statusCodes, int onlyUsersOfHomeNode);

// The rows of the readings, in the order given, through TReadingInfoLoader in
// batches, so that the records of only one batch are held at a time.
std::vector<TReadingListRow> LoadReadingListRows(const QList<int>& readingCodes);
