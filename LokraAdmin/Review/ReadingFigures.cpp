/*
 * Computes consumption, monthly rates and deviation ratios for reviewing readings, with -1 meaning
 * unknown: an unknown input gives -1 rather than a number. Consumption across a counter change
 * adds two parts: the old counter up to its stop reading and the new counter from its start
 * reading. The remaining functions choose comparison months, form ratios and format values for
 * display, showing -1 as empty text.
 */
#include "LokraAdmin/Review/ReadingFigures.h"

#include "Zel/Core/ZelValues.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
bool unknown(double v) { return v == -1.0; }
}  // namespace

// Ten to the power of the number of integer digits. For 9876.5 that is four digits, giving 10000;
// so from 9950 to 30 with wrap-around is 30 − 9950 + 10000 = 80.
double WrapAroundValue(double x) {
    const QString integerPart = QString::number(static_cast<long long>(std::trunc(x)));
    return std::pow(10.0, integerPart.size());
}

double CounterConsumption(double from, double to, double constant, bool wrapAround, bool consumptionReadings,
                          bool backwards) {
    if (unknown(from) || unknown(to) || unknown(constant)) return -1;
    // A consumption counter reports the consumption itself, so only to is used, multiplied by the
    // constant.
    if (consumptionReadings) return to * constant;
    double d = to - from;
    // The sign is flipped before any wrap-around is added.
    if (backwards) d = -d;
    if (wrapAround) d += WrapAroundValue(from);
    return d * constant;
}

double CounterConsumptionWithChange(double last, double reading, double constant, bool wrapAround,
                                    bool consumptionReadings, bool backwards, const TCounterChange& change) {
    if (unknown(reading) || unknown(last)) return -1;
    if (!change.NewCounter)
        return CounterConsumption(last, reading, constant, wrapAround, consumptionReadings, backwards);
    const double oldPart = CounterConsumption(last, change.StopReading, constant, change.WrapAroundBeforeChange,
                                              consumptionReadings, backwards);
    const double newPart = CounterConsumption(change.StartReading, reading, change.NewConstant, wrapAround,
                                              consumptionReadings, backwards);
    // Either part being unknown makes the whole result unknown.
    if (unknown(oldPart) || unknown(newPart)) return -1;
    return oldPart + newPart;
}

double ConsumptionPerMonth(int year, int month, double c, const QDateTime& thenDate, const QDateTime& nowDate) {
    if (unknown(c)) return -1;
    // Whole days between the two dates, in either order; less than one full day gives -1.
    const qint64 days = std::llabs(thenDate.secsTo(nowDate)) / 86400;
    if (days <= 0) return -1;
    // Scaled to the length of the given month: 60 over 30 days, in a 31-day month, gives 62.
    return c * QDate(year, month, 1).daysInMonth() / static_cast<double>(days);
}

QDate ReferenceMonth(const QDateTime& readingDate) {
    const QDate date = readingDate.date();
    const QDate first(date.year(), date.month(), 1);
    // Before the 15th, a reading stands for the previous month: 10 May gives April, and 20 May
    // gives May.
    return date.day() < 15 ? first.addMonths(-1) : first;
}

TComparableMonths ComparableMonths(const QDateTime& readingDate) {
    const QDate reference = ReferenceMonth(readingDate);
    return {reference.addYears(-1), reference.addMonths(-1)};
}

double ComparableConsumption(double lastYear, double monthBefore, int numberOfCounters) {
    // Last year's value is preferred and the month before is the fallback; it is divided by the
    // counter count only when that count is positive.
    const double value = unknown(lastYear) ? monthBefore : lastYear;
    if (unknown(value) || numberOfCounters <= 0) return value;
    return value / numberOfCounters;
}

double RelativeValue(double current, double last) {
    if (unknown(current)) current = last;
    if (unknown(last)) last = current;
    // An unknown side takes the other side's value, so a single unknown gives 1; a near-zero last
    // value also gives 1.
    if (std::fabs(last) > 0.001) return current / last;
    return 1;
}

bool IsDeviating(double diff, double warningLevelPercent) {
    constexpr double tolerance = 1e-9;
    // The tolerance keeps a value exactly at the level unflagged despite rounding: a ratio of 1.1
    // at 10% gives 10.000000000000009 and is not flagged.
    return std::fabs((diff - 1) * 100) > warningLevelPercent + tolerance;
}

double DeviationFraction(double ratio) { return std::clamp(ratio - 1, -9.99, 9.99); }

QString FormatDeviation(double ratio) {
    // Clamped and rounded, then padded to five characters: 1.234 gives " +23%", 0.9 gives " -10%",
    // and 1 gives "   0%".
    const double p = std::clamp((ratio - 1) * 100, -999.0, 999.0);
    const long long rounded = std::llround(p);
    QString text = QString::number(rounded) + u'%';
    if (rounded > 0) text.prepend(u'+');
    return text.rightJustified(5, u' ');
}

QString FormatDate(const QDateTime& value) {
    if (IsNullDate(value)) return QString();
    return FormatDate(value.date());
}

QString FormatDate(const QDate& value) {
    return value.isNull() ? QString() : QLocale().toString(value, QLocale::ShortFormat);
}

QString FormatNumber(double value, int decimals) {
    // An unknown value is shown as empty text.
    if (unknown(value)) return QString();
    return QLocale().toString(value, 'f', decimals);
}
