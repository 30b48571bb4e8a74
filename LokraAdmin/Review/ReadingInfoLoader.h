#pragma once
// Builds the TReadingInfo of any number of readings with six statements,
// whatever their number: the readings from the product database (with
// whether another reading of the counter falls in the same month), then from
// the back office the counters, their consumption points with the estate and
// address names and the number of active counters, the newest stored reading
// of each counter, the readings Kvarn stores in the readings' months, and the
// month values the comparable consumption and the checks need.
// Each TReadingInfo comes out exactly as its own Load would leave it.
#include "LokraAdmin/Review/ReadingInfo.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// One month value of one consumption point.
struct TMonthValueKey {
    int ConsumptionPointCode = noValue;
    int Year = 0;
    int Month = 0;
    bool operator==(const TMonthValueKey& other) const = default;
};
size_t qHash(const TMonthValueKey& key, size_t seed = 0);

// The month values a reading needs: its two comparable months, then the
// months before its reference month that the checks look at.
QList<TMonthValueKey> ReadingMonthValueKeys(int consumptionPointCode, const QDateTime& readingDate, int monthsBefore);

// Whether another reading of the counter, not removed, falls in the calendar
// month of the date: a Boolean expression over SQL expressions of the counter,
// the reading's own code and its date.
QString OtherReadingSameMonthSQL(const QString& counterCode, const QString& readingCode, const QString& readingDate);

// A reading as the question "does Kvarn store another reading of its counter
// in its calendar month" needs it.
struct TStoredSameMonthKey {
    int ReadingCode = noValue;
    int CounterCode = noValue;
    QDateTime ReadingDate;
    double Reading = -1;
};

// Whether Load reads the facts the reading checks need. Without them a
// reading's checks are those of a first reading with nothing else known; the
// benchmark compares the two to show what the checks cost.
enum class TCheckFacts { Read, Skip };

class TReadingInfoLoader {
public:
    // One TReadingInfo per code, in the order given (a code without a row
    // gives a reading with empty values, as Load does).
    static std::vector<std::unique_ptr<TReadingInfo>> Load(const QList<int>& readingCodes,
                                                           TCheckFacts checkFacts = TCheckFacts::Read);

    // The statements, in the order Load runs them. The first runs on the
    // product database, the others on the back office.
    // Whether another reading of the same counter, not removed, falls in the
    // reading's calendar month; then the reading's columns.
    static QString ReadingsSQL(const QList<int>& readingCodes, TCheckFacts checkFacts = TCheckFacts::Read);
    static QString CountersSQL(const QList<int>& counterCodes);
    // Per counter: its code, the code of its point (the lowest of several),
    // the point's number of active counters, the estate code of the point's
    // address, the address name and the estate name; then the point's columns.
    static QString ConsumptionPointsSQL(const QList<int>& counterCodes);
    static QString LastReadingsSQL(const QList<int>& counterCodes);
    // The codes of the readings whose month Kvarn holds another reading of
    // their counter in: one stored on the reading's own day with its value is
    // this reading delivered, and does not count.
    static QString StoredSameMonthSQL(const QList<TStoredSameMonthKey>& keys);
    // Point code, year, month and normal consumption of the months that exist.
    static QString MonthValuesSQL(const QList<TMonthValueKey>& keys);
};

// "'{1,2,3}'::integer[]": a list of codes as one array value in SQL text.
QString IntegerArraySQL(const QList<int>& values);
