#pragma once
// Delivering readings to Kvarn through the mobile web service.
//
// Each reading is delivered at most once, however many administrators send
// it at the same time and whatever fails on the way:
//   1. the reading's lock is taken;
//   2. its status moves from the status its administrator saw to
//      rsDeliveryUnconfirmed (compare-and-set): whoever loses that race sends
//      nothing. In the same transaction the delivery records where it came
//      from: the status it left and the status it gives on success;
//   3. a delivery is opened, the reading saved (normal or counter change) and
//      the delivery closed, even when the save failed;
//   4. accepted: the status moves on to the new one. Refused (the service
//      answered no, or a SOAP fault), or failed before the save was sent
//      (no connection, the delivery could not be opened, a bad address): it
//      moves back. Once the save has been sent, any other failure (timeout,
//      connection lost, an answer that cannot be read) leaves the reading at
//      rsDeliveryUnconfirmed: Kvarn may have stored it, and a second send
//      would deliver it twice. The same when the service accepted it but the
//      new status cannot be written. No later send delivers such a reading;
//      an administrator settles it (SettleUnconfirmedDelivery) to the status
//      its path sets when Kvarn has it, else back to the status it left.
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class TReadingInfo;

enum class TDeliveryOutcome {
    Delivered,    // Kvarn has it and it has its new status
    Refused,      // the service answered that it did not take it; status unchanged
    Failed,       // the service could not be reached or a call failed; status unchanged
    Skipped,      // not sent: locked by someone else, or its status changed meanwhile
    Unconfirmed,  // Kvarn has it or may have it: left at rsDeliveryUnconfirmed
    NotSent,      // the batch stopped before it (cancelled, or the service stopped answering)
};

struct TReadingDelivery {
    int ReadingCode;
    TDeliveryOutcome Outcome;
    QString Message;  // for the user; empty when delivered
    // The service did not answer (timeout, transport failure): sending the
    // rest of a batch now would only wait for it again.
    bool ServiceDown = false;
};

// Delivers one reading and gives it newStatusCode: 8 from status 7 (send to
// Kvarn) or 3 from the status it has (the edit dialog's save to Kvarn). The
// info's reading gets the status the database has afterwards.
TReadingDelivery TransferReadingToKvarn(TReadingInfo& info, int newStatusCode);

// Where a delivery came from: the status the reading left and the status the
// delivery gives it when Kvarn takes it (8 "Skicka till Kvarn", 3 "Spara till Kvarn").
struct TReadingDeliveryOrigin {
    int FromStatusCode = -1;
    int ToStatusCode = -1;
};

// The origins of the readings' last deliveries, by reading code, in one
// statement; a reading never delivered since they were recorded is missing.
QHash<int, TReadingDeliveryOrigin> LoadReadingDeliveryOrigins(const QList<int>& readingCodes);

// What an administrator found in Kvarn about an unconfirmed delivery.
enum class TKvarnAnswer { Received, NotReceived };

// The status settling gives: received, the status the delivery's path sets on
// success; not received, the status the reading left. Without a recorded
// origin (a delivery from before they were recorded): 8 and 7, the path of
// "Skicka till Kvarn".
int SettledStatus(const TReadingDeliveryOrigin* origin, TKvarnAnswer answer);

// Settles a reading left at rsDeliveryUnconfirmed once an administrator knows
// what Kvarn has (SettledStatus). False when it is no longer unconfirmed.
bool SettleUnconfirmedDelivery(TReadingInfo& info, TKvarnAnswer answer);

struct TDeliveryReport {
    std::vector<TReadingDelivery> Readings;

    int Count(TDeliveryOutcome outcome) const;
    // One line per reading that was not delivered; empty when all were.
    QString Message() const;
};

// Told after each reading how many are done; false stops the batch.
using TDeliveryProgress = std::function<bool(int done, int total)>;

// "Skicka till Kvarn": each reading in turn, to status 8. A reading that is
// refused or fails keeps its status and the others go on, except when the
// service stops answering (timeout, transport failure) or progress says stop:
// the rest are then reported NotSent, untouched.
TDeliveryReport SendReadingsToKvarn(const std::vector<TReadingInfo*>& readings,
                                    const TDeliveryProgress& progress = {});
