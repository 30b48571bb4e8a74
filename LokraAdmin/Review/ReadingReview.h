#pragma once
// Approving and removing readings. A status changes only where the reading
// still has the status its administrator saw (compare-and-set in one
// statement), so that two administrators cannot both act on one reading,
// and only from the statuses the operation allows.
#include "LokraAdmin/Records/ReadingStatus.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class TReadingInfo;

struct TExpectedReadingStatus {
    int ReadingCode;
    int StatusCode;
};

// Gives every listed reading that still has its expected status the new one,
// in one statement, and a history note to each reading changed, in the same
// transaction. The codes changed, or nullopt when either failed (then
// nothing changed).
std::optional<QList<int>> CompareAndSetReadingStatuses(const QList<TExpectedReadingStatus>& readings,
                                                       int newStatusCode);

// What a review operation did with a selection.
struct TReadingReviewResult {
    QList<int> Changed;
    QList<int> NotAllowed;        // their status does not allow the operation
    QList<int> ChangedElsewhere;  // no longer at the status shown: left as they are
    bool Failed = false;          // the database refused the change: nothing changed

    bool Complete() const { return !Failed && NotAllowed.isEmpty() && ChangedElsewhere.isEmpty(); }
    // What to tell the user; empty when every reading changed.
    QString Message() const;
};

// Approve (to 7 from 2, 4, 6) or remove (to 5 from any status) the readings,
// each from the status its TReadingInfo shows; the infos of the readings
// changed get the new status.
TReadingReviewResult ApproveReadings(const std::vector<TReadingInfo*>& readings);
TReadingReviewResult RemoveReadings(const std::vector<TReadingInfo*>& readings);
TReadingReviewResult ChangeReadingStatuses(TReadingOperation operation, const std::vector<TReadingInfo*>& readings);
