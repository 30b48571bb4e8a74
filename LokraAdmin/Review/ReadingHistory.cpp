/*
 * Turns a status change or a correction of a reading into journal lines and writes them as history
 * notes. ReadingEditHistory renders each field of a before and an after copy through the same text
 * helpers and keeps a line only where the two texts differ, with a status change always first.
 * WriteReadingHistory then hands the whole list to InsertZelJournalNotes under the reading table's
 * type code and the history subject.
 */
#include "LokraAdmin/Review/ReadingHistory.h"

#include "LokraAdmin/Records/DatabaseLokra.h"
#include "LokraAdmin/Records/ReadingStatus.h"
#include "Zel/Core/ZelValues.h"

#include <functional>

namespace {
// Stands for a side of a change that has no value, so a field going from unset to set reads as a
// change from this text.
const QString kEmpty = QStringLiteral("(tom)");

// noValueDouble prints as the empty text; other values with 15 significant digits, so 1234.5 reads
// 1234.5 and two values differing only beyond the fifteenth digit give equal texts and no line.
QString numberText(double value) { return value == noValueDouble ? kEmpty : QString::number(value, 'g', 15); }
QString dateText(const QDateTime& value) {
    // Only the date part, in ISO form: a change of the time of day alone gives equal texts and no
    // line.
    return IsNullDate(value) ? kEmpty : value.date().toString(QStringLiteral("yyyy-MM-dd"));
}
QString flagText(bool value) { return value ? QStringLiteral("Ja") : QStringLiteral("Nej"); }
QString plainText(const QString& value) { return value.isEmpty() ? kEmpty : value; }
}  // namespace

QString ReadingStatusChangeText(int fromStatusCode, int toStatusCode) {
    return QStringLiteral("Status: %1 → %2").arg(ReadingStatusName(fromStatusCode), ReadingStatusName(toStatusCode));
}

QList<TZelJournalLine> ReadingEditHistory(const TReading& before, const TReading& after) {
    QList<TZelJournalLine> lines;
    // Compares the rendered texts, not the raw values; every line is keyed by the after copy's
    // ReadingCode.
    const auto add = [&](const QString& caption, const QString& from, const QString& to) {
        if (from != to) lines << TZelJournalLine{after.ReadingCode, caption + QStringLiteral(": ") + from + QStringLiteral(" → ") + to};
    };
    // Checked before the fields so that a status line leads the list.
    if (before.StatusCode != after.StatusCode)
        lines << TZelJournalLine{after.ReadingCode, ReadingStatusChangeText(before.StatusCode, after.StatusCode)};
    add(QStringLiteral("Avläsning"), numberText(before.Reading), numberText(after.Reading));
    add(QStringLiteral("Avläsningsdatum"), dateText(before.ReadingDate), dateText(after.ReadingDate));
    add(QStringLiteral("Slagit runt"), flagText(before.WrapAround), flagText(after.WrapAround));
    add(QStringLiteral("Mätarbyte"), flagText(before.NewCounter), flagText(after.NewCounter));
    add(QStringLiteral("Mätarbytets datum"), dateText(before.NewCounterDate), dateText(after.NewCounterDate));
    add(QStringLiteral("Ny konstant"), numberText(before.NewConstant), numberText(after.NewConstant));
    add(QStringLiteral("Slutställning"), numberText(before.StopReading), numberText(after.StopReading));
    add(QStringLiteral("Startställning"), numberText(before.StartReading), numberText(after.StartReading));
    add(QStringLiteral("Mätarnr 1"), plainText(before.NewCounterNumber), plainText(after.NewCounterNumber));
    add(QStringLiteral("Mätarnr 2"), plainText(before.NewCounterNumber2), plainText(after.NewCounterNumber2));
    add(QStringLiteral("Mätarnr 3"), plainText(before.NewCounterNumber3), plainText(after.NewCounterNumber3));
    add(QStringLiteral("Slagit runt innan bytet"), flagText(before.WrapAroundBeforeChange),
        flagText(after.WrapAroundBeforeChange));
    return lines;
}

void WriteReadingHistory(const QList<TZelJournalLine>& lines) {
    // A function-local static: computed from a new TReading on the first call only, and reused by
    // every later call.
    static const int readingTableType = TReading::New()->TableTypeCode();
    InsertZelJournalNotes(readingTableType, ZelJournalHistorySubject(), lines);
}
