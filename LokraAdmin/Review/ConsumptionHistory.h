#pragma once
// What the consumption chart shows beside a reading: its point's normal
// monthly consumption over the 24 months up to the reading's reference month,
// the same months one year earlier, and the reading's own monthly
// consumption, all per counter of the point as the comparable figure is.
#include <QDate>

#include <array>

class TReadingInfo;

struct TConsumptionHistory {
    static constexpr int Months = 24;
    QDate ReferenceMonth;                   // first day; invalid when the reading has no date
    std::array<double, Months> Recent{};     // oldest first, ending with the reference month; -1 unknown
    std::array<double, Months> YearBefore{}; // the same months one year earlier
    double ReadingConsumption = -1;          // this reading's monthly consumption

    // The first day of month i of the recent series.
    QDate MonthAt(int i) const { return ReferenceMonth.addMonths(i - (Months - 1)); }
};

// Read in one statement on the back office (the alternate connection is selected while it runs).
TConsumptionHistory LoadConsumptionHistory(const TReadingInfo& info);
