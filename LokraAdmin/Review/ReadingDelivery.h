#pragma once
// Delivering readings to Kvarn through the mobile web service.
//
// Each reading is delivered at most once, however many administrators send
// it at the same time and whatever fails on the way:
//   1. the reading's lock is taken;
//   2. its status moves from the status its administrator saw to
//      rsDeliveryUnconfirmed (compare-and-set): whoever loses that race sends
//      nothing;
//   3. a delivery is opened, the reading saved (normal or counter change) and
//      the delivery closed, even when the save failed;
//   4. accepted: the status moves on to the new one. Refused, or a call
//      failed: it moves back. When the service accepted it but the new
//      status cannot be written, the reading keeps rsDeliveryUnconfirmed, so
//      no later send delivers it again, and the result says so.
#include <QString>

#include <vector>

class TReadingInfo;

enum class TDeliveryOutcome {
    Delivered,    // Kvarn has it and it has its new status
    Refused,      // the service answered that it did not take it; status unchanged
    Failed,       // the service could not be reached or a call failed; status unchanged
    Skipped,      // not sent: locked by someone else, or its status changed meanwhile
    Unconfirmed,  // Kvarn has it, but its new status could not be written
};

struct TReadingDelivery {
    int ReadingCode;
    TDeliveryOutcome Outcome;
    QString Message;  // for the user; empty when delivered
};

// Delivers one reading and gives it newStatusCode: 8 from status 7 (send to
// Kvarn) or 3 from the status it has (the edit dialog's save to Kvarn). The
// info's reading gets the status the database has afterwards.
TReadingDelivery TransferReadingToKvarn(TReadingInfo& info, int newStatusCode);

// Settles a reading left at rsDeliveryUnconfirmed once an administrator knows
// what Kvarn has: it gets newStatusCode (8 or 3 when Kvarn has it, the status
// it had before otherwise). False when it is no longer unconfirmed.
bool SettleUnconfirmedDelivery(TReadingInfo& info, int newStatusCode);

struct TDeliveryReport {
    std::vector<TReadingDelivery> Readings;

    int Count(TDeliveryOutcome outcome) const;
    // One line per reading that was not delivered; empty when all were.
    QString Message() const;
};

// "Skicka till Kvarn": each reading in turn, to status 8. A reading that is
// refused or fails keeps its status and the others go on.
TDeliveryReport SendReadingsToKvarn(const std::vector<TReadingInfo*>& readings);
