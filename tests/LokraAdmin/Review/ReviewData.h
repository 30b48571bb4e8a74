#pragma once
// Rows for the review tests, written with SQL as the back office and the
// devices would write them: one estate with one address, one consumption-
// point type "El (kWh)", and per test counters, points, stored readings,
// month values and readings.
#include "tests/support/ReviewTestDatabases.h"

#include <QDateTime>

#include <optional>
#include <vector>

struct TMonthValueRow {
    int Year = 0;
    int Month = 0;
    double NormalConsumption = -1;  // -1: NULL
};

struct TCounterRow {
    int CounterCode = 0;
    double Constant = 1;
    bool ConsumptionReadings = false;
    bool ReadingsBackwards = false;
    const char* CounterGroupOrder = "";
    const char* Comment = "";
    bool Stopped = false;
};

struct TReadingRow {
    int ReadingCode = 0;
    int CounterCode = 0;
    int StatusCode = 0;
    QDateTime ReadingDate = {};
    double Reading = -1;
    bool WrapAround = false;
    bool NewCounter = false;
    double StopReading = -1;
    double StartReading = -1;
    double NewConstant = -1;
};

class TReviewData {
public:
    // Writes the estate, its address and the type "El" (code 1).
    explicit TReviewData(const TReviewTestDatabases& databases);

    void AddCounter(const TCounterRow& counter) const;
    // A point "Punkt<code>" numbered "P<code>" at the address, serving the counters.
    void AddConsumptionPoint(int pointCode, int typeCode, const std::vector<int>& counterCodes) const;
    void AddStoredReading(int counterCode, const QDateTime& date, double reading) const;
    void AddMonthValue(int pointCode, const TMonthValueRow& value) const;
    void AddReading(const TReadingRow& reading) const;
    int StatusOf(int readingCode) const;

    static QString Timestamp(const QDateTime& value);

private:
    const TReviewTestDatabases& mDatabases;
};
