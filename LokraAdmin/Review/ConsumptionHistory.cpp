/*
 * Loads a consumption point's monthly normal consumption into the two 24-month series of
 * TConsumptionHistory. Months become one running number on both sides, through monthIndex here and
 * the same expression in the SQL. That lets one range query cover 36 months and lets each row be
 * placed by subtraction. Both series start filled with -1, which remains for any month without a
 * row.
 */
#include "LokraAdmin/Review/ConsumptionHistory.h"

#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfo.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSwitches.h"

namespace {
// March 2024 gives 2024*12+2 = 24290 and April gives 24291, so consecutive months always differ by
// 1, across year ends too.
int monthIndex(const QDate& date) { return date.year() * 12 + date.month() - 1; }
}  // namespace

TConsumptionHistory LoadConsumptionHistory(const TReadingInfo& info) {
    TConsumptionHistory history;
    history.Recent.fill(-1);
    history.YearBefore.fill(-1);
    history.ReadingConsumption = info.CurrentConsumption();
    // With no date or invalid info, only the reading's consumption is set; ReferenceMonth stays
    // invalid and every month stays -1.
    if (IsNullDate(info.Reading().ReadingDate) || !info.Valid()) return history;
    history.ReferenceMonth = ReferenceMonth(info.Reading().ReadingDate);
    const int last = monthIndex(history.ReferenceMonth);
    // Covers 36 months: the 24 recent ones plus the 12 before the oldest of them, which the
    // year-before series needs. For last = L the range is L-35 to L.
    const int first = last - TConsumptionHistory::Months - 12 + 1;
    const int counters = info.NumberOfCounters();

    TZelAlternateConnection backOffice;
    auto query = OpenQuery(QStringLiteral("select Year*12+Month-1,NormalConsumption from ConsumptionPointConsumptionMonthValue "
                                          "where ConsumptionPointCode=%1 and Year*12+Month-1 between %2 and %3 "
                                          "and NormalConsumption is not null")
                               .arg(info.ConsumptionPoint().ConsumptionPointCode)
                               .arg(first)
                               .arg(last));
    for (; !query->EoF(); query->Next()) {
        // Fields are numbered from 1 in select order, so 1 is the month number and 2 the
        // consumption.
        const int month = query->DatabaseField(1)->AsInteger();
        const double value = ComparableConsumption(query->DatabaseField(2)->AsFloat(), -1, counters);
        // This is the offset into Recent. Month L gives 23 and L-23 gives 0, while L-35 to L-24
        // come out negative and land only in YearBefore. For example, L-12 gives 11 and is stored
        // in both Recent[11] and YearBefore[23].
        const int recent = month - (last - TConsumptionHistory::Months + 1);
        if (recent >= 0) history.Recent[size_t(recent)] = value;
        // Each value goes into YearBefore twelve places later; for recent of 12 or more that index
        // passes 23 and the value is not kept there.
        if (recent + 12 >= 0 && recent + 12 < TConsumptionHistory::Months) history.YearBefore[size_t(recent + 12)] = value;
    }
    return history;
}
