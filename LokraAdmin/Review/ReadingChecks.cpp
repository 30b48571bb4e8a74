/*
 * Evaluates a reading against the checks and names the checks it fails. EvaluateReadingChecks
 * first tests the date and the same-month fact. It stops at UnknownCounter, because the remaining
 * tests use the counter's data. Otherwise it goes on to test backwards movement, a stopped
 * counter, a jump and the deviation. TReadingChecks keeps one bit per enumerator. Its List, Names
 * and Explanations walk AllReadingChecks, so the order is the same everywhere. The thresholds come
 * from per-user settings through ReadingCheckRulesFromSettings.
 */
#include "LokraAdmin/Review/ReadingChecks.h"

#include "LokraAdmin/Review/ReadingFigures.h"
#include "Zel/Core/ZelValues.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
// -1 marks an unknown value throughout the input. It is compared exactly.
bool known(double v) { return v != -1.0; }

// How far the counter itself moved since the last stored reading, in its own
// units (no constant): what a jump is measured in.
double counterAdvance(const TReadingCheckInput& r) {
    const TCounterChange change{r.NewCounter, r.StopReading, r.StartReading, 1.0, r.WrapAroundBeforeChange};
    return CounterConsumptionWithChange(r.LastReading, r.Reading, 1.0, r.WrapAround, r.ConsumptionReadings,
                                        r.ReadingsBackwards, change);
}

bool lowerThanLast(const TReadingCheckInput& r) {
    // Without both readings, or on a counter that shows consumption, wraps around or was changed,
    // no flag is raised.
    if (r.ConsumptionReadings || r.WrapAround || r.NewCounter || !known(r.LastReading) || !known(r.Reading))
        return false;
    // A counter that reads backwards is flagged when it rises instead. With the last reading at
    // 500, 480 is flagged, or 520 on a backwards counter.
    return r.ReadingsBackwards ? r.Reading > r.LastReading : r.Reading < r.LastReading;
}

bool implausibleJump(const TReadingCheckInput& r, const TReadingCheckRules& rules) {
    if (!known(r.LastReading)) return false;
    double limit = rules.JumpLimit;
    // A limit of zero or less is derived instead. Where WrapAroundValue gives 100000, any advance
    // over 10000 is flagged.
    if (limit <= 0) {
        // A counter that shows consumption has no register to wrap around.
        if (r.ConsumptionReadings) return false;
        limit = WrapAroundValue(r.LastReading) / 10;
    }
    const double advance = counterAdvance(r);
    // An unknown advance (-1) is never flagged.
    return known(advance) && advance > limit;
}

bool counterStopped(const TReadingCheckInput& r, const TReadingCheckRules& rules) {
    // Only a consumption within 1e-9 of zero counts. StoppedMonths of zero or less turns the check
    // off.
    if (!known(r.CurrentConsumption) || std::fabs(r.CurrentConsumption) > 1e-9 || rules.StoppedMonths <= 0)
        return false;
    const std::vector<double>& months = r.Facts.MonthsBefore;
    // Too few known months to judge means no flag.
    if (int(months.size()) < rules.StoppedMonths) return false;
    // Each of the nearest StoppedMonths months must exceed zero. A -1 (none) fails the test. With
    // 3 and {12, 8, 0}, no flag is raised.
    return std::all_of(months.begin(), months.begin() + rules.StoppedMonths, [](double v) { return v > 0; });
}
}  // namespace

const QList<TReadingCheck>& AllReadingChecks() {
    // Sets the display order only. The bit of each check comes from its enumerator value.
    static const QList<TReadingCheck> checks{TReadingCheck::FutureDate,      TReadingCheck::LowerThanLast,
                                             TReadingCheck::TwoInOneMonth,   TReadingCheck::CounterStopped,
                                             TReadingCheck::ImplausibleJump, TReadingCheck::Deviation,
                                             TReadingCheck::UnknownCounter};
    return checks;
}

QString ReadingCheckName(TReadingCheck check) {
    switch (check) {
    case TReadingCheck::FutureDate: return QStringLiteral("Datum i framtiden");
    case TReadingCheck::LowerThanLast: return QStringLiteral("Lägre än förra avläsningen");
    case TReadingCheck::TwoInOneMonth: return QStringLiteral("Två avläsningar samma månad");
    case TReadingCheck::CounterStopped: return QStringLiteral("Mätaren står still");
    case TReadingCheck::ImplausibleJump: return QStringLiteral("Orimligt hopp");
    case TReadingCheck::Deviation: return QStringLiteral("Avvikelse");
    case TReadingCheck::UnknownCounter: return QStringLiteral("Okänd mätare");
    }
    return QString();
}

QString ReadingCheckExplanation(TReadingCheck check) {
    switch (check) {
    case TReadingCheck::FutureDate: return QStringLiteral("Avläsningsdatumet ligger efter dagens datum.");
    case TReadingCheck::LowerThanLast:
        return QStringLiteral(
            "Ställningen är lägre än den senast lagrade, fast mätaren varken slagit runt eller bytts.");
    case TReadingCheck::TwoInOneMonth:
        return QStringLiteral("Mätaren har en annan avläsning samma kalendermånad, här eller i Kvarn.");
    case TReadingCheck::CounterStopped:
        return QStringLiteral(
            "Ingen förbrukning, fast var och en av de närmast föregående månaderna hade förbrukning.");
    case TReadingCheck::ImplausibleJump:
        return QStringLiteral("Mätaren har gått längre sedan förra avläsningen än vad som är rimligt för den.");
    case TReadingCheck::Deviation:
        return QStringLiteral("Förbrukningen avviker mer än varningsnivån från den jämförbara förbrukningen.");
    case TReadingCheck::UnknownCounter:
        return QStringLiteral("Mätaren eller dess förbrukningspunkt finns inte i Kvarn.");
    }
    return QString();
}

int TReadingChecks::Count() const { return int(List().size()); }

QList<TReadingCheck> TReadingChecks::List() const {
    QList<TReadingCheck> list;
    for (TReadingCheck check : AllReadingChecks())
        if (Has(check)) list << check;
    return list;
}

QString TReadingChecks::Names() const {
    QStringList names;
    for (TReadingCheck check : List())
        names << ReadingCheckName(check);
    return names.join(QStringLiteral(", "));
}

QString TReadingChecks::Explanations() const {
    QStringList lines;
    for (TReadingCheck check : List())
        lines << ReadingCheckName(check) + QStringLiteral(": ") + ReadingCheckExplanation(check);
    return lines.join(u'\n');
}

const TZelSettingKey<int>& ReadingCheckJumpLimitSetting() {
    // The default 0 selects the derived limit of a tenth of the wrap-around value.
    static const TZelSettingKey<int> setting{QStringLiteral("LokraCheckJumpLimit"), 0};
    return setting;
}

const TZelSettingKey<int>& ReadingCheckStoppedMonthsSetting() {
    static const TZelSettingKey<int> setting{QStringLiteral("LokraCheckStoppedMonths"), 3};
    return setting;
}

// Today comes from the struct's default, the date at the moment the rules are made.
TReadingCheckRules ReadingCheckRulesFromSettings(double warningLevelPercent) {
    TReadingCheckRules rules;
    rules.WarningLevelPercent = warningLevelPercent;
    rules.JumpLimit = ReadingCheckJumpLimitSetting().Read();
    rules.StoppedMonths = ReadingCheckStoppedMonthsSetting().Read();
    return rules;
}

TReadingChecks EvaluateReadingChecks(const TReadingCheckInput& reading, const TReadingCheckRules& rules) {
    TReadingChecks checks;
    // A null date raises no flag.
    if (!IsNullDate(reading.ReadingDate) && reading.ReadingDate.date() > rules.Today)
        checks.Add(TReadingCheck::FutureDate);
    if (reading.Facts.OtherReadingSameMonth) checks.Add(TReadingCheck::TwoInOneMonth);
    // Returns early, so UnknownCounter can combine only with FutureDate and TwoInOneMonth.
    if (!reading.KnownCounter) {
        checks.Add(TReadingCheck::UnknownCounter);
        return checks;
    }
    if (lowerThanLast(reading)) checks.Add(TReadingCheck::LowerThanLast);
    if (counterStopped(reading, rules)) checks.Add(TReadingCheck::CounterStopped);
    if (implausibleJump(reading, rules)) checks.Add(TReadingCheck::ImplausibleJump);
    // Uses the same IsDeviating as the reading list's flag, so both agree at a given level.
    if (IsDeviating(reading.Diff, rules.WarningLevelPercent)) checks.Add(TReadingCheck::Deviation);
    return checks;
}
