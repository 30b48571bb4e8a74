/*
 * Turns a stored reading into the edit dialog's texts, checks and parses what the user typed back
 * into it, and saves it only if nobody changed it in the meantime. -1 marks an empty number in
 * both directions: numberText shows it as empty text, and ParseReadingNumber returns it for empty
 * or unparsable text. ApplyReadingEdit does no checking of its own, so bad text becomes -1 unless
 * ValidateReadingEdit ran first. SaveEditedReading compares the locked, stored row with a
 * TReadingShown snapshot inside one transaction.
 */
#include "LokraAdmin/Review/ReadingEdit.h"

#include "LokraAdmin/Records/DatabaseLokra.h"
#include "LokraAdmin/Review/ReadingHistory.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Records/DatabaseZelConsumption.h"

#include <cmath>

#include <QLocale>

namespace {
QString numberText(double value, int decimals) {
    // -1 becomes empty text. Any other value uses the user's locale with group separators removed,
    // so 12345.6 with two decimals gives "12345,60" where the decimal sign is a comma.
    return value == -1 ? QString() : QLocale().toString(value, 'f', decimals).remove(QLocale().groupSeparator());
}

// An invalid date becomes a null QDateTime rather than midnight of some day.
QDateTime dateTime(const QDate& date) { return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime(); }

QString checkNumber(const QString& text, const QString& what, bool mayBeEmpty, bool mayBeNegative) {
    bool ok = false;
    // Parsed before the empty check; for blank text, ok is true and the value is not used.
    const double value = ParseReadingNumber(text, &ok);
    if (text.trimmed().isEmpty()) return mayBeEmpty ? QString() : QStringLiteral("Ange %1.").arg(what);
    // The description's first letter is raised to a capital, so "avläsningen" starts the sentence
    // as "Avläsningen".
    if (!ok) return QStringLiteral("%1 \"%2\" är inte ett tal.").arg(what.left(1).toUpper() + what.mid(1), text);
    // The sign is checked only once the text has parsed as a number.
    if (value < 0 && !mayBeNegative)
        return QStringLiteral("%1 kan inte vara negativ för denna mätare.").arg(what.left(1).toUpper() + what.mid(1));
    return QString();
}
}  // namespace

TReadingEditValues TReadingEditValues::From(const TReading& r, int decimals) {
    TReadingEditValues v;
    v.Reading = numberText(r.Reading, decimals);
    v.ReadingDate = r.ReadingDate.date();
    v.WrapAround = r.WrapAround;
    v.NewCounter = r.NewCounter;
    v.NewCounterDate = r.NewCounterDate.date();
    v.NewConstant = numberText(r.NewConstant, 5);
    v.StopReading = numberText(r.StopReading, decimals);
    v.StartReading = numberText(r.StartReading, decimals);
    v.NewCounterNumber = r.NewCounterNumber;
    v.NewCounterNumber2 = r.NewCounterNumber2;
    v.NewCounterNumber3 = r.NewCounterNumber3;
    v.WrapAroundBeforeChange = r.WrapAroundBeforeChange;
    return v;
}

double ParseReadingNumber(const QString& text, bool* ok) {
    const QString trimmed = text.trimmed();
    // Blank text counts as parsed, so callers get -1 with ok true.
    bool parsed = trimmed.isEmpty();
    double value = -1;
    if (!trimmed.isEmpty()) {
        value = QLocale().toDouble(trimmed, &parsed);
        // The user's locale is tried first and the C locale second, so a decimal point is accepted
        // even where the locale uses a comma.
        if (!parsed) value = QLocale::c().toDouble(trimmed, &parsed);
        // Infinity and NaN count as not a number and give -1.
        if (!parsed || !std::isfinite(value)) {
            parsed = false;
            value = -1;
        }
    }
    if (ok) *ok = parsed;
    return value;
}

QString ValidateReadingEdit(const TReadingEditValues& v, const TCounter& counter, const QDate& today) {
    // Only a counter with ConsumptionReadings allows a negative reading; the counter-change
    // numbers never may be negative.
    const bool negativeAllowed = counter.ConsumptionReadings;
    QString error = checkNumber(v.Reading, QStringLiteral("avläsningen"), false, negativeAllowed);
    if (!error.isEmpty()) return error;
    if (!v.ReadingDate.isValid()) return QStringLiteral("Ange avläsningens datum.");
    if (v.ReadingDate > today)
        return QStringLiteral("Avläsningens datum %1 ligger i framtiden.").arg(QLocale().toString(v.ReadingDate, QLocale::ShortFormat));
    // Without a counter change, the change fields are not checked, just as ApplyReadingEdit then
    // leaves them as stored.
    if (!v.NewCounter) return QString();
    for (const auto& [text, what] : {std::pair{v.NewConstant, QStringLiteral("den nya konstanten")},
                                     std::pair{v.StopReading, QStringLiteral("slutställningen")},
                                     std::pair{v.StartReading, QStringLiteral("startställningen")}}) {
        error = checkNumber(text, what, false, false);
        if (!error.isEmpty()) return error;
    }
    // Zero passes checkNumber, so it is refused separately.
    if (ParseReadingNumber(v.NewConstant) == 0) return QStringLiteral("Den nya konstanten kan inte vara 0.");
    // An invalid change date is refused; a change on the same day as the reading is allowed.
    if (!v.NewCounterDate.isValid() || v.NewCounterDate > v.ReadingDate)
        return QStringLiteral("Mätarbytets datum måste ligga på eller före avläsningens datum.");
    return QString();
}

void ApplyReadingEdit(const TReadingEditValues& v, TReading& r) {
    r.Reading = ParseReadingNumber(v.Reading);
    r.ReadingDate = dateTime(v.ReadingDate);
    r.WrapAround = v.WrapAround;
    r.NewCounter = v.NewCounter;
    if (!v.NewCounter) return;
    r.NewCounterDate = dateTime(v.NewCounterDate);
    r.NewConstant = ParseReadingNumber(v.NewConstant);
    r.NewCounterNumber = v.NewCounterNumber;
    r.NewCounterNumber2 = v.NewCounterNumber2;
    r.NewCounterNumber3 = v.NewCounterNumber3;
    r.StopReading = ParseReadingNumber(v.StopReading);
    r.StartReading = ParseReadingNumber(v.StartReading);
    r.WrapAroundBeforeChange = v.WrapAroundBeforeChange;
}

QDate ProposedCounterChangeDate(const QDate& lastReading, const QDate& reading) {
    // With no earlier reading, the reading's own date is proposed.
    if (!lastReading.isValid()) return reading;
    // Integer division truncates: from 1 March to 4 March is 3 days, and half of that is 1, giving
    // 2 March.
    return lastReading.addDays(lastReading.daysTo(reading) / 2);
}

TReadingShown TReadingShown::Of(const TReading& r) {
    return {r.StatusCode, r.Reading, r.ReadingDate, r.NewCounter, r.StopReading, r.StartReading, r.NewConstant};
}

void SaveEditedReading(TReading& reading, const TReadingShown& shown) {
    TZelTransaction transaction;
    // The row stays locked until the commit: nobody changes it between the check and the write.
    OpenQuery(QStringLiteral("select ReadingCode from Reading where ReadingCode=%1 for update").arg(reading.ReadingCode));
    TReading stored;
    stored.ReadingCode = reading.ReadingCode;
    // Fetched by code after the row lock, so stored holds what the database has now.
    stored.Fetch();
    // Any difference in the shown fields, status included, refuses the save; fields outside
    // TReadingShown are not compared.
    if (!(TReadingShown::Of(stored) == shown))
        throw EZelError(QStringLiteral("Avläsningen har ändrats av någon annan sedan den visades och sparades inte. "
                                       "Stäng och öppna den igen för att se ändringen."));
    reading.Update();
    // The history compares the row as it was before the update with the edited reading, inside the
    // same transaction.
    WriteReadingHistory(ReadingEditHistory(stored, reading));
    transaction.CommitOrThrow(QStringLiteral("Att spara avläsningen"));
}
