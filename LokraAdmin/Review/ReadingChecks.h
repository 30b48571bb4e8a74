#pragma once
// The checks a reading goes through before an administrator approves it,
// beyond the deviation from the comparable month: the errors that rounds of
// readings actually bring (a date in the future, a counter that went
// backwards, two readings in one month, a counter that stopped, a jump no
// counter makes, an unknown counter). Each has a Swedish name and a one-line
// explanation; the lists show them as pictures.
#include "Zel/Core/ZelSettingsAccess.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

enum class TReadingCheck {
    FutureDate,
    LowerThanLast,
    TwoInOneMonth,
    CounterStopped,
    ImplausibleJump,
    Deviation,
    UnknownCounter,
};

// Every check, in the order the lists show them.
const QList<TReadingCheck>& AllReadingChecks();
QString ReadingCheckName(TReadingCheck check);         // "Datum i framtiden" …
QString ReadingCheckExplanation(TReadingCheck check);  // one sentence

// The checks one reading fails.
class TReadingChecks {
public:
    bool Has(TReadingCheck check) const { return (mBits & bit(check)) != 0; }
    void Add(TReadingCheck check) { mBits |= bit(check); }
    void Remove(TReadingCheck check) { mBits &= ~bit(check); }
    bool Any() const { return mBits != 0; }
    int Count() const;
    QList<TReadingCheck> List() const;
    // The names joined by ", ", and the explanations one per line (the tooltip).
    QString Names() const;
    QString Explanations() const;
    bool operator==(const TReadingChecks&) const = default;
    unsigned Bits() const { return mBits; }  // one bit per check, a key for caches

private:
    static unsigned bit(TReadingCheck check) { return 1u << unsigned(check); }
    unsigned mBits = 0;
};

// The dashboard's warning level ("Varningsikon vid avvikelse") as it starts,
// and what the checks use where no dashboard sets one.
inline constexpr int kDefaultWarningLevelPercent = 20;

// The thresholds of the checks.
struct TReadingCheckRules {
    QDate Today = QDate::currentDate();
    double WarningLevelPercent = kDefaultWarningLevelPercent;
    // The largest advance of a counter between two readings, in its own units;
    // 0: a tenth of its wrap-around value.
    double JumpLimit = 0;
    // How many months before the reading's month must have had consumption
    // for a reading without consumption to count as a stopped counter.
    int StoppedMonths = 3;
};

// The settings of the thresholds ("Inställningar"), per user.
const TZelSettingKey<int>& ReadingCheckJumpLimitSetting();      // "LokraCheckJumpLimit", 0
const TZelSettingKey<int>& ReadingCheckStoppedMonthsSetting();  // "LokraCheckStoppedMonths", 3
// The rules as the settings have them, with the given warning level and today's date.
TReadingCheckRules ReadingCheckRulesFromSettings(double warningLevelPercent);

// What the checks need to know beyond the reading and its counter, read
// together with them (TReadingInfo, TReadingInfoLoader).
struct TReadingCheckFacts {
    // Another reading of the counter in the reading's calendar month: in the
    // product database (not removed), or stored in Kvarn (other than this one).
    bool OtherReadingSameMonth = false;
    // The normal consumption of the point in the months before the reading's
    // reference month, the nearest first; -1 where Kvarn has none.
    std::vector<double> MonthsBefore;
    bool operator==(const TReadingCheckFacts&) const = default;
};

// One reading as the checks see it.
struct TReadingCheckInput {
    bool KnownCounter = false;
    QDateTime ReadingDate;
    double Reading = -1;
    bool WrapAround = false;
    bool NewCounter = false;
    double StopReading = -1;
    double StartReading = -1;
    bool WrapAroundBeforeChange = false;
    double LastReading = -1;  // the newest stored in Kvarn; -1: none
    bool ConsumptionReadings = false;
    bool ReadingsBackwards = false;
    double CurrentConsumption = -1;  // per month; -1: unknown
    double Diff = 1;                 // against the comparable consumption
    TReadingCheckFacts Facts;
};

TReadingChecks EvaluateReadingChecks(const TReadingCheckInput& reading, const TReadingCheckRules& rules);
