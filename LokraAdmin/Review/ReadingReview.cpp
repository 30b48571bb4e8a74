/*
 * Changes reading statuses by compare-and-set. ChangeReadingStatuses splits the selection into
 * readings whose shown status allows the operation and those it refuses, then hands the allowed
 * ones with their shown statuses to CompareAndSetReadingStatuses. That function updates, in one
 * statement, only rows still at their expected status and writes a history note for each inside
 * the same transaction. The caller then gives the changed infos their new status and files the
 * remaining readings as changed elsewhere; Message turns the result into text for the user.
 * ApproveReadings and RemoveReadings only choose the operation.
 */
#include "LokraAdmin/Review/ReadingReview.h"

#include "LokraAdmin/Review/ReadingHistory.h"
#include "LokraAdmin/Review/ReadingInfo.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Database/ZelTransaction.h"

#include <QHash>
#include <QSet>
#include <QStringList>

std::optional<QList<int>> CompareAndSetReadingStatuses(const QList<TExpectedReadingStatus>& readings,
                                                       int newStatusCode) {
    QList<int> changed;
    // Nothing to change: no transaction and no statement.
    if (readings.isEmpty()) return changed;
    QList<int> codes, expected;
    // Remembers each reading's old status for its history text; a code listed twice keeps the
    // status given last.
    QHash<int, int> expectedOf;
    for (const TExpectedReadingStatus& r : readings) {
        codes << r.ReadingCode;
        expected << r.StatusCode;
        expectedOf.insert(r.ReadingCode, r.StatusCode);
    }
    // The history notes go with the change or not at all. (Not one statement
    // with a data-modifying WITH: the ODBC driver runs a statement that begins
    // with WITH in a cursor, which refuses it.)
    TZelTransaction transaction;
    TZelQuery query;
    // unnest pairs the two arrays by position, so codes and expected must stay in the same order;
    // returning lists only the rows whose status still matched.
    const bool ran = query.ExecuteSQL(
        Format(QStringLiteral("update Reading r set StatusCode=%d "
                              "from unnest(%s,%s) as x(ReadingCode,StatusCode) "
                              "where r.ReadingCode=x.ReadingCode and r.StatusCode=x.StatusCode "
                              "returning r.ReadingCode"),
               newStatusCode, IntegerArraySQL(codes), IntegerArraySQL(expected)));
    // Returns before Commit, so the caller reports the whole operation as failed.
    if (!ran) return std::nullopt;
    QList<TZelJournalLine> history;
    for (; !query.EoF(); query.Next()) {
        const int code = query.DatabaseField(1)->AsInteger();
        changed << code;
        history << TZelJournalLine{code, ReadingStatusChangeText(expectedOf.value(code), newStatusCode)};
    }
    // A failed history write also returns before Commit, so the statuses are not committed without
    // their notes.
    try {
        WriteReadingHistory(history);
    } catch (const EZelError&) {
        return std::nullopt;
    }
    if (!transaction.Commit()) return std::nullopt;
    return changed;
}

QString TReadingReviewResult::Message() const {
    QStringList lines;
    // The failure line comes first, then one line per refused or concurrently changed code; when
    // every reading changed the text is empty.
    if (Failed) lines << QStringLiteral("Statusen kunde inte ändras i databasen; inga avläsningar ändrades.");
    for (int code : NotAllowed)
        lines << QStringLiteral("Avläsning %1 har en status som inte tillåter åtgärden och ändrades inte.").arg(code);
    for (int code : ChangedElsewhere)
        lines << QStringLiteral("Avläsning %1 har ändrats av någon annan och ändrades inte.").arg(code);
    return lines.join(u'\n');
}

TReadingReviewResult ChangeReadingStatuses(TReadingOperation operation, const std::vector<TReadingInfo*>& readings) {
    TReadingReviewResult result;
    QList<TExpectedReadingStatus> allowed;
    for (const TReadingInfo* info : readings) {
        const TReading& reading = info->Reading();
        if (ReadingOperationAllowedFrom(operation, reading.StatusCode))
            allowed << TExpectedReadingStatus{reading.ReadingCode, reading.StatusCode};
        else
            result.NotAllowed << reading.ReadingCode;
    }
    const int newStatusCode = ReadingOperationTarget(operation);
    // With nothing allowed the list is empty, which is not a failure.
    const std::optional<QList<int>> changed = CompareAndSetReadingStatuses(allowed, newStatusCode);
    // On failure NotAllowed is already filled while Changed stays empty.
    if (!changed) {
        result.Failed = true;
        return result;
    }
    const QSet<int> notAllowed(result.NotAllowed.begin(), result.NotAllowed.end());
    const QSet<int> changedCodes(changed->begin(), changed->end());
    // For example, with a selection of 1, 2 and 3 where 2 is refused and the update returns only
    // 1: Changed is 1, NotAllowed 2, ChangedElsewhere 3, and only the info of 1 gets the new
    // status.
    for (TReadingInfo* info : readings) {
        TReading& reading = info->Reading();
        if (notAllowed.contains(reading.ReadingCode)) continue;
        if (changedCodes.contains(reading.ReadingCode)) {
            // Keeps the in-memory info in step with the database, so the next operation compares
            // against the new status.
            reading.StatusCode = newStatusCode;
            result.Changed << reading.ReadingCode;
        } else {
            result.ChangedElsewhere << reading.ReadingCode;
        }
    }
    return result;
}

TReadingReviewResult ApproveReadings(const std::vector<TReadingInfo*>& readings) {
    return ChangeReadingStatuses(TReadingOperation::Approve, readings);
}

TReadingReviewResult RemoveReadings(const std::vector<TReadingInfo*>& readings) {
    return ChangeReadingStatuses(TReadingOperation::Remove, readings);
}
