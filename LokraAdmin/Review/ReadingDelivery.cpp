/*
 * Sends a reading to Kvarn at most once. TransferReadingToKvarn checks that the operation is
 * allowed from the reading's status, gets the service and takes the reading's lock through
 * TReadingLock. It then moves the status to rsDeliveryUnconfirmed, together with a ReadingDelivery
 * row, before any save is sent. deliver opens a TKvarnDelivery, saves, and closes it, and gathers
 * the result in a TServiceAnswer. Every later status move is a compare-and-set from
 * rsDeliveryUnconfirmed, so a status set by someone else is never overwritten. SendReadingsToKvarn
 * repeats this per reading, and SettleUnconfirmedDelivery later resolves stuck readings from their
 * recorded origin.
 */
#include "LokraAdmin/Review/ReadingDelivery.h"

#include "LokraAdmin/Review/ReadingInfo.h"
#include "LokraAdmin/Review/ReadingReview.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Services/ZelSoapError.h"

#include <QStringList>

#include <optional>

namespace {
// The reading's record lock for as long as the delivery runs.
class TReadingLock {
public:
    // The lock is tried once, on construction, and mHeld records whether it was taken, so the
    // destructor releases only a lock this object really holds.
    explicit TReadingLock(TReading& reading) : mReading(reading), mHeld(reading.GetLock()) {}
    // Runs on every return from TransferReadingToKvarn after the lock is taken, early returns
    // included, so the lock is held for the whole delivery and no longer.
    ~TReadingLock() {
        if (!mHeld) return;
        try {
            mReading.ReleaseLock();
        } catch (const EZelError&) {
            // A lock left behind is taken over once this session ends; the delivery stands.
        }
    }
    // Not copyable: a copy would release the same lock a second time.
    TReadingLock(const TReadingLock&) = delete;
    TReadingLock& operator=(const TReadingLock&) = delete;
    bool Held() const { return mHeld; }

private:
    TReading& mReading;
    bool mHeld;
};

// A delivery opened in the service (its synchronisation-log entry), closed
// again whatever happens to the saves inside it.
class TKvarnDelivery {
public:
    // The delivery is opened in the constructor, which may throw; deliver catches that, and
    // because no object then exists, no close is attempted for a delivery that was never opened.
    explicit TKvarnDelivery(TWebServiceLokraSoap& service)
        : mService(service), mSyncLogCode(service.LokraBeginSaveCounterReadings(0, 0)) {}
    // Close is idempotent, so the destructor reaches the service only when deliver did not close
    // explicitly, for example when the save threw something other than EZelError.
    ~TKvarnDelivery() { Close(); }
    TKvarnDelivery(const TKvarnDelivery&) = delete;
    TKvarnDelivery& operator=(const TKvarnDelivery&) = delete;

    int SyncLogCode() const { return mSyncLogCode; }
    // Closes once; the error text when the service could not close it.
    QString Close() {
        if (mClosed) return QString();
        // Set before the call, so a close that throws is not tried again by the destructor.
        mClosed = true;
        try {
            mService.LokraEndSaveCounterReadings(mSyncLogCode);
        } catch (const EZelError& e) {
            // A close failure is returned as text and not rethrown, because the save's result is
            // already known.
            return e.Message();
        }
        return QString();
    }

private:
    TWebServiceLokraSoap& mService;
    int mSyncLogCode;
    bool mClosed = false;
};

// Only the date part is passed on, so the time of day of a reading or of a counter change never
// reaches the service.
QDateTime dateOnly(const QDateTime& value) { return ZelDateTime(value.date()); }

// Returns the service's own yes or no; an exception from either call passes up to deliver. Without
// a counter change, only the reading, its date and the wrap-around flag are sent. With one, every
// change field goes too, and the last argument is always false.
bool save(TWebServiceLokraSoap& service, int syncLogCode, const TReading& r) {
    if (!r.NewCounter)
        return service.LokraSaveCounterReadingNormal(0, syncLogCode, r.CounterCode, r.Reading, dateOnly(r.ReadingDate),
                                                     r.WrapAround);
    return service.LokraSaveCounterReadingNewCounter(
        0, syncLogCode, r.CounterCode, r.Reading, dateOnly(r.ReadingDate), r.WrapAround, r.NewConstant,
        dateOnly(r.NewCounterDate), r.NewCounterNumber, r.NewCounterNumber2, r.NewCounterNumber3, r.StartReading,
        r.StopReading, r.WrapAroundBeforeChange, false);
}

// 1 changed, 0 not at the expected status, -1 the statement failed.
int compareAndSet(int readingCode, int expected, int newStatusCode) {
    // A batch of one pair: the reading and the status it must still have. An empty optional means
    // the statement failed; an empty list means no row matched, so someone else moved it first.
    const std::optional<QList<int>> changed = CompareAndSetReadingStatuses({{readingCode, expected}}, newStatusCode);
    if (!changed) return -1;
    return changed->isEmpty() ? 0 : 1;
}

// The move to rsDeliveryUnconfirmed with the record of where the delivery
// came from, both or neither: 1 moved, 0 not at the expected status, -1 failed.
int startDelivery(int readingCode, int expected, int newStatusCode) {
    // The status move and the ReadingDelivery row are committed together; every early return
    // happens before Commit.
    TZelTransaction transaction;
    // The status moves to rsDeliveryUnconfirmed, not to newStatusCode: newStatusCode is only
    // recorded here and is applied after Kvarn has answered.
    const int moved = compareAndSet(readingCode, expected, rsDeliveryUnconfirmed);
    if (moved != 1) return moved;
    TZelQuery query;
    // The upsert keeps one row per reading, holding the latest delivery's origin. FromStatusCode
    // is the status the administrator saw, and ToStatusCode is the status a successful delivery
    // gives.
    const bool recorded = query.ExecuteSQL(
        Format(QStringLiteral("insert into ReadingDelivery (ReadingCode,FromStatusCode,ToStatusCode,UserID,StartTime) "
                              "values (%d,%d,%d,%d,localtimestamp) on conflict (ReadingCode) do update set "
                              "FromStatusCode=excluded.FromStatusCode,ToStatusCode=excluded.ToStatusCode,"
                              "UserID=excluded.UserID,StartTime=excluded.StartTime"),
               readingCode, expected, newStatusCode, CurrentUserID()));
    // A failed insert or a failed commit gives -1, so nothing is sent unless both the move and its
    // record are stored.
    return recorded && transaction.Commit() ? 1 : -1;
}

TReadingOperation operationOf(int newStatusCode) {
    // Only rsApprovedAndSaved counts as sending to Kvarn; any other target status is checked as
    // the save-to-Kvarn operation.
    return newStatusCode == rsApprovedAndSaved ? TReadingOperation::SendToKvarn : TReadingOperation::SaveToKvarn;
}

struct TServiceAnswer {
    std::optional<bool> Accepted;  // empty when a call failed
    QString Error;
    // The save was sent and no clear answer came back: Kvarn may have stored it.
    bool Unknown = false;
    // Copied into TReadingDelivery::ServiceDown, which SendReadingsToKvarn uses to stop the batch.
    bool ServiceDown = false;
};

bool serviceDown(const EZelError& e) {
    // Only a SOAP timeout or a transport error counts. Any other error, SOAP or not, leaves the
    // service treated as reachable.
    const auto* soap = dynamic_cast<const EZelSoapError*>(&e);
    return soap && (soap->Kind() == EZelSoapError::TKind::Timeout || soap->Kind() == EZelSoapError::TKind::Transport);
}

// Whether a failed save call may have stored the reading all the same: only a
// SOAP fault is the service's clear refusal, and only an address or a request
// that could not be written never left the program.
bool mayHaveStored(const EZelError& e) {
    const auto* soap = dynamic_cast<const EZelSoapError*>(&e);
    // An error that is not a SOAP error gives no proof that the request never left, so it counts
    // as possibly stored.
    if (!soap) return true;
    switch (soap->Kind()) {
    case EZelSoapError::TKind::Address:
    case EZelSoapError::TKind::Request:
    case EZelSoapError::TKind::Fault: return false;
    default: return true;
    }
}

// If the delivery cannot be opened, the answer gets Error and ServiceDown but not Unknown, since
// nothing was sent. If the save throws, it gets Error, ServiceDown, and Unknown from
// mayHaveStored. If the save returns, Accepted holds its answer. Once the delivery was opened, any
// close error is added to Error.
TServiceAnswer deliver(TWebServiceLokraSoap& service, const TReading& reading) {
    TServiceAnswer answer;
    // Kept in an optional so that the constructor's exception can be caught here, while a delivery
    // that was opened is still closed on every path out.
    std::optional<TKvarnDelivery> delivery;
    try {
        delivery.emplace(service);
    } catch (const EZelError& e) {
        answer.Error = e.Message();
        answer.ServiceDown = serviceDown(e);
        return answer;
    }
    try {
        answer.Accepted = save(service, delivery->SyncLogCode(), reading);
    } catch (const EZelError& e) {
        answer.Error = e.Message();
        answer.Unknown = mayHaveStored(e);
        answer.ServiceDown = serviceDown(e);
    }
    // Closed whether the save went through or not; a failed close changes nothing the service decided.
    if (delivery) {
        const QString closeError = delivery->Close();
        // The texts are joined with one space: save error "A" and close error "B" give "A B".
        // After an accepted save, Error holds only the close text, which the caller reports as a
        // note.
        if (!closeError.isEmpty()) answer.Error += (answer.Error.isEmpty() ? QString() : QStringLiteral(" ")) + closeError;
    }
    return answer;
}
}  // namespace

// The steps run in a set order: status check, service, lock, compare-and-set, and only then the
// call. A reading that fails any step before the call sends nothing.
TReadingDelivery TransferReadingToKvarn(TReadingInfo& info, int newStatusCode) {
    TReading& reading = info.Reading();
    const int code = reading.ReadingCode;
    // The status this administrator saw; each later compare-and-set is from it or from
    // rsDeliveryUnconfirmed, never from a status read again.
    const int expected = reading.StatusCode;
    const auto result = [code](TDeliveryOutcome outcome, const QString& message) {
        return TReadingDelivery{code, outcome, message};
    };
    if (!ReadingOperationAllowedFrom(operationOf(newStatusCode), expected))
        return result(TDeliveryOutcome::Skipped, QStringLiteral("Avläsning %1 har statusen \"%2\" och skickades inte.")
                                                     .arg(code)
                                                     .arg(ReadingStatusName(expected)));

    std::shared_ptr<TWebServiceLokraSoap> service;
    try {
        service = GetLokraWebService(false);
    } catch (const EZelError& e) {
        // No service to reach: the rest of a batch would fail the same way.
        TReadingDelivery failed = result(TDeliveryOutcome::Failed, e.Message());
        // Marked ServiceDown so that a batch stops and reports the remaining readings as NotSent.
        failed.ServiceDown = true;
        return failed;
    }

    TReadingLock lock(reading);
    if (!lock.Held())
        return result(TDeliveryOutcome::Skipped,
                      QStringLiteral("Avläsning %1 är låst av en annan användare och skickades inte.").arg(code));
    // 0 means the status no longer equals expected, and -1 means the database step failed. In both
    // cases nothing was sent and the info's status is left unchanged.
    switch (startDelivery(code, expected, newStatusCode)) {
    case 0:
        return result(TDeliveryOutcome::Skipped,
                      QStringLiteral("Avläsning %1 har ändrats av någon annan och skickades inte.").arg(code));
    case -1:
        return result(TDeliveryOutcome::Failed,
                      QStringLiteral("Avläsning %1 skickades inte: dess status kunde inte ändras i databasen.").arg(code));
    default: break;
    }

    const TServiceAnswer answer = deliver(*service, reading);
    // An empty Accepted, from a failed call, counts as not accepted.
    if (answer.Accepted.value_or(false)) {
        // Moves only from rsDeliveryUnconfirmed. If that fails, Kvarn has the reading but its
        // final status did not stick, so the reading is reported Unconfirmed and never sent again.
        if (compareAndSet(code, rsDeliveryUnconfirmed, newStatusCode) == 1) {
            reading.StatusCode = newStatusCode;
            const QString closeNote =
                answer.Error.isEmpty()
                    ? QString()
                    : QStringLiteral("Avläsning %1 levererades, men leveransen kunde inte avslutas: %2")
                          .arg(code)
                          .arg(answer.Error);
            return result(TDeliveryOutcome::Delivered, closeNote);
        }
        reading.StatusCode = rsDeliveryUnconfirmed;
        return result(TDeliveryOutcome::Unconfirmed,
                      QStringLiteral("Kvarn har tagit emot avläsning %1, men dess nya status kunde inte sparas. "
                                     "Den har markerats \"%2\" och skickas inte igen.")
                          .arg(code)
                          .arg(ReadingStatusName(rsDeliveryUnconfirmed)));
    }

    // Checked before the refusal path: a save with no clear answer keeps the reading unconfirmed,
    // with no move back.
    if (answer.Unknown) {
        reading.StatusCode = rsDeliveryUnconfirmed;
        TReadingDelivery unknown = result(
            TDeliveryOutcome::Unconfirmed,
            QStringLiteral("Avläsning %1: inget klart svar från Kvarn (%2). Kvarn kan ha tagit emot den. Den har "
                           "markerats \"%3\" och skickas inte igen förrän en administratör har kontrollerat Kvarn.")
                .arg(code)
                .arg(answer.Error)
                .arg(ReadingStatusName(rsDeliveryUnconfirmed)));
        unknown.ServiceDown = answer.ServiceDown;
        return unknown;
    }
    // Accepted holds a value here only when the service answered false. It is empty when a call
    // failed, for example when the delivery could not be opened or the save raised a SOAP fault.
    const bool refused = answer.Accepted.has_value();
    QString message = refused ? QStringLiteral("Kvarn tog inte emot avläsning %1.").arg(code)
                              : QStringLiteral("Avläsning %1 kunde inte skickas till Kvarn: %2").arg(code).arg(answer.Error);
    // Moves back to expected only from rsDeliveryUnconfirmed, so a status that someone else has
    // already set is kept.
    if (compareAndSet(code, rsDeliveryUnconfirmed, expected) != 1) {
        // Not delivered, yet marked: safer than a status that would send it twice.
        reading.StatusCode = rsDeliveryUnconfirmed;
        message += QStringLiteral(" Statusen kunde inte återställas; avläsningen har markerats \"%1\".")
                       .arg(ReadingStatusName(rsDeliveryUnconfirmed));
    }
    TReadingDelivery failed = result(refused ? TDeliveryOutcome::Refused : TDeliveryOutcome::Failed, message);
    failed.ServiceDown = answer.ServiceDown;
    return failed;
}

QHash<int, TReadingDeliveryOrigin> LoadReadingDeliveryOrigins(const QList<int>& readingCodes) {
    QHash<int, TReadingDeliveryOrigin> origins;
    // No codes gives an empty map without querying; codes that have no ReadingDelivery row are
    // simply absent.
    if (readingCodes.isEmpty()) return origins;
    TZelQuery query;
    if (!query.ExecuteSQL(QStringLiteral("select ReadingCode,FromStatusCode,ToStatusCode from ReadingDelivery "
                                         "where ReadingCode=any(%1)")
                              .arg(IntegerArraySQL(readingCodes))))
        throw EZelError::Failed(QStringLiteral("LoadReadingDeliveryOrigins"));
    for (; !query.EoF(); query.Next())
        origins.insert(query.DatabaseField(1)->AsInteger(),
                       {query.DatabaseField(2)->AsInteger(), query.DatabaseField(3)->AsInteger()});
    return origins;
}

int SettledStatus(const TReadingDeliveryOrigin* origin, TKvarnAnswer answer) {
    if (answer == TKvarnAnswer::Received) return origin ? origin->ToStatusCode : rsApprovedAndSaved;
    return origin ? origin->FromStatusCode : rsApproved;
}

bool SettleUnconfirmedDelivery(TReadingInfo& info, TKvarnAnswer answer) {
    TReading& reading = info.Reading();
    // Throws if the origin query fails, before any status is touched.
    const QHash<int, TReadingDeliveryOrigin> origins = LoadReadingDeliveryOrigins({reading.ReadingCode});
    const auto found = origins.constFind(reading.ReadingCode);
    const int newStatusCode = SettledStatus(found == origins.constEnd() ? nullptr : &*found, answer);
    // Returns false, leaving the info unchanged, when the reading is no longer at
    // rsDeliveryUnconfirmed, for example because another administrator settled it.
    if (compareAndSet(reading.ReadingCode, rsDeliveryUnconfirmed, newStatusCode) != 1) return false;
    reading.StatusCode = newStatusCode;
    return true;
}

int TDeliveryReport::Count(TDeliveryOutcome outcome) const {
    int count = 0;
    // Adds one for each match, through the conversion of bool to int.
    for (const TReadingDelivery& reading : Readings) count += reading.Outcome == outcome;
    return count;
}

QString TDeliveryReport::Message() const {
    QStringList lines;
    for (const TReadingDelivery& reading : Readings)
        if (!reading.Message.isEmpty() && reading.Outcome != TDeliveryOutcome::NotSent) lines << reading.Message;
    // A service that cannot be reached says so once, not once per reading.
    lines.removeDuplicates();
    // For example, three NotSent readings add "3 avläsningar skickades inte."; exactly one uses
    // the singular text.
    if (const int notSent = Count(TDeliveryOutcome::NotSent))
        lines << (notSent == 1 ? QStringLiteral("1 avläsning skickades inte.")
                               : QStringLiteral("%1 avläsningar skickades inte.").arg(notSent));
    return lines.join(u'\n');
}

TDeliveryReport SendReadingsToKvarn(const std::vector<TReadingInfo*>& readings, const TDeliveryProgress& progress) {
    TDeliveryReport report;
    const int total = int(readings.size());
    bool stop = false;
    for (TReadingInfo* info : readings) {
        if (stop) {
            // Readings after a stop are not touched at all: no lock, no status change, no call.
            report.Readings.push_back({info->ReadingCode(), TDeliveryOutcome::NotSent, QString()});
            continue;
        }
        report.Readings.push_back(TransferReadingToKvarn(*info, rsApprovedAndSaved));
        // Only the latest reading's ServiceDown decides, so refusals and other failures let the
        // batch go on.
        stop = report.Readings.back().ServiceDown;
        // Asked after each attempted reading, with done counting every reading reported so far;
        // false marks all later readings NotSent.
        if (progress && !progress(int(report.Readings.size()), total)) stop = true;
    }
    return report;
}
