#pragma once
// The arithmetic of reading review: a counter's consumption over an interval,
// scaled to the reference month, compared with a comparable month. -1 stands
// for "cannot be computed" throughout.
#include <QDate>
#include <QDateTime>
#include <QString>

// 10 to the power of the number of characters of x's integer part as text
// (98765.4 -> 100000; a minus sign counts).
double WrapAroundValue(double x);

double CounterConsumption(double from, double to, double constant, bool wrapAround, bool consumptionReadings,
                          bool backwards);

struct TCounterChange {
    bool NewCounter = false;
    double StopReading = -1;
    double StartReading = -1;
    double NewConstant = -1;
    bool WrapAroundBeforeChange = false;
};

double CounterConsumptionWithChange(double last, double reading, double constant, bool wrapAround,
                                    bool consumptionReadings, bool backwards, const TCounterChange& change);

// The consumption c of the interval between two dates scaled to the days of
// the given month; -1 when c is -1 or the interval has no whole day.
double ConsumptionPerMonth(int year, int month, double c, const QDateTime& thenDate, const QDateTime& nowDate);

// The month a reading refers to: its own month from the 15th on, else the month before.
QDate ReferenceMonth(const QDateTime& readingDate);

// Where a reading's comparable consumption comes from: the month value of its
// reference month one year earlier, or, when that is unknown, of the month
// before the reference month (first days of the months).
struct TComparableMonths {
    QDate LastYear;
    QDate MonthBefore;
};
TComparableMonths ComparableMonths(const QDateTime& readingDate);

// The first known of the two normal consumptions (-1 when both are unknown),
// divided among the point's active counters when it has any.
double ComparableConsumption(double lastYear, double monthBefore, int numberOfCounters);

// current / last, with -1 meaning unknown; 1 whenever either is unknown or last is about 0.
double RelativeValue(double current, double last);

// Whether a deviation is beyond the warning level (percent). A deviation of
// exactly the level is not flagged, whatever the binary rounding of the ratio.
bool IsDeviating(double diff, double warningLevelPercent);

// The deviation of a ratio as a fraction (0.25 for +25 %), limited to -9.99 … 9.99.
double DeviationFraction(double ratio);
// "+25%" padded to five characters; limited to -999 … 999.
QString FormatDeviation(double ratio);
// The date alone in the user's short format; empty for NullDate.
QString FormatDate(const QDateTime& value);
// The same for a date; empty for a null date.
QString FormatDate(const QDate& value);
// Grouped thousands and exactly `decimals` decimals in the user's format; empty for -1.
QString FormatNumber(double value, int decimals);
