/*
 * Writes the back office's history into two tables: month values for every point that has
 * counters, then a monthly run of register readings for every counter. Build does all points
 * before any counter, and both steps draw from the shared random source, so changing the order
 * changes every later value. counterReadings also writes back into the shared model: it fills a
 * counter's LastDate when an earlier step left it unset, and always sets LastValue, so later steps
 * know where the stored history ends.
 */
#include "LokraAdmin/Tools/lokra-db/DemoHistory.h"

#include <cmath>

namespace {
// How many months of month values go back from the current month, and also the most readings a
// counter can get.
constexpr int kMonths = 36;
// The register size of wrap-around counters: a reading that reaches it has it subtracted and is
// flagged as wrapped.
constexpr double kWrap = 100000;

// Price a unit, energy tax a unit (kronor).
struct TPrice {
    double price;
    double tax;
};
// Only El carries an energy tax; every other media has a zero tax, so its EnergyTax cell is
// written as null. The default covers ColdWater, HotWater and Temperature alike.
TPrice price(TLokraDemoMedia media) {
    switch (media) {
    case TLokraDemoMedia::El: return {1.45, 0.428};
    case TLokraDemoMedia::DistrictHeating: return {850, 0};
    case TLokraDemoMedia::DistrictCooling: return {700, 0};
    default: return {45, 0};
    }
}
}  // namespace

// The order of each table's column list here must match the order of values passed to Add in
// monthValues and counterReadings.
TLokraDemoHistory::TLokraDemoHistory(TLokraDemoModel& model, TLokraDemoRandom& random, TLokraDemoTableSet& kvarn)
    : mModel(model),
      mRandom(random),
      mMonthValues(kvarn.Add("ConsumptionPointConsumptionMonthValue",
                             {"ConsumptionPointCode", "Year", "Month", "Consumption", "NormalConsumption",
                              "VirtualConsumption", "Cost", "EnergyTax", "VAT"})),
      mCounterReadings(kvarn.Add("CounterReading", {"CounterCode", "ReadingDate", "Reading", "WrapAround",
                                                    "VirtualConsumption"})) {}

void TLokraDemoHistory::Build() {
    for (const TLokraDemoPoint& point : mModel.Points)
        if (!point.Counters.empty()) monthValues(point);
    for (TLokraDemoCounter& counter : mModel.Counters) counterReadings(counter);
}

void TLokraDemoHistory::monthValues(const TLokraDemoPoint& point) {
    // Months are counted back from the first of the current month, so the current month itself
    // never gets a value: with Today on 17 May 2024 the months run from May 2021 to April 2024.
    const QDate thisMonth(mModel.Today.year(), mModel.Today.month(), 1);
    // An inactive point stops at its first counter's StopDate. The month whose first day is after
    // that date ends the loop, so a stop on 20 February still writes February but not March.
    const QDate stop = point.Active ? QDate() : mModel.Counters[point.Counters.front()].StopDate;
    const int decimals = LokraDemoMonthDecimals(point.Media);
    const TPrice p = price(point.Media);
    for (int back = kMonths; back >= 1; --back) {
        const QDate month = thisMonth.addMonths(-back);
        if (stop.isValid() && month > stop) break;
        // The noise is drawn before the missing-month skip, so a skipped month still uses up one
        // random draw.
        const double noise = mRandom.Real(0.85, 1.15);
        if (month == point.MissingMonth) continue;
        const double normal = point.Normal(month.month());
        const double consumption = LokraDemoRound(normal * noise, decimals);
        // Now and then the normal-year correction of an old month was never made.
        const bool noNormal = month == point.NullNormalMonth || (back > 14 && mRandom.Chance(0.01));
        // Cost and tax are rounded to two decimals, and VAT is 25% of their sum. For example, 1000
        // kWh of El gives cost 1450, tax 428 and VAT 469.5. For media without tax, tax is 0, so
        // VAT is 25% of the cost alone.
        const double cost = LokraDemoRound(consumption * p.price, 2);
        const double tax = LokraDemoRound(consumption * p.tax, 2);
        mMonthValues.Add(point.Code, month.year(), month.month(), consumption,
                         noNormal ? std::nullopt : std::optional<double>(normal), 0, cost,
                         p.tax > 0 ? std::optional<double>(tax) : std::nullopt, LokraDemoRound((cost + tax) * 0.25, 2));
    }
}

void TLokraDemoHistory::counterReadings(TLokraDemoCounter& counter) {
    const TLokraDemoPoint& point = mModel.Points[counter.Point];
    // Active counters end 3 to 30 days before Today, and stopped ones end on their StopDate, at
    // midnight UTC.
    if (!counter.LastDate.isValid())
        counter.LastDate = (counter.Active() ? mModel.Today.addDays(-mRandom.Int(3, 30)) : counter.StopDate)
                               .startOfDay(Qt::UTC);
    const int count = mRandom.Int(24, kMonths);
    std::vector<QDateTime> dates;
    // Dates run oldest first, one month apart, and end at LastDate. Dates before StartDate are
    // dropped, so the list can be shorter than count or empty; when it is empty, no rows are
    // written and LastValue keeps the starting value.
    for (int i = count - 1; i >= 0; --i) {
        const QDateTime date = counter.LastDate.addMonths(-i);
        if (date.date() >= counter.StartDate) dates.push_back(date);
    }
    // Each interval's consumption, in register units.
    std::vector<double> consumption(dates.size(), 0);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // The interval's consumption is the point's normal for the month 15 days before the
        // reading, times the counter's share, times the interval's days over that month's days,
        // times a noise of 0.9 to 1.1, divided by the constant. For example, normal 900, share 1,
        // a 31-day interval in a 31-day month, noise 1 and constant 1 give 900. The first interval
        // is taken as 30 days.
        const QDate middle = dates[i].date().addDays(-15);
        const double days = i == 0 ? 30.0 : double(dates[i - 1].daysTo(dates[i]));
        consumption[i] = LokraDemoRound(point.Normal(middle.month()) * counter.Share * days / middle.daysInMonth() *
                                            mRandom.Real(0.9, 1.1) / counter.Constant,
                                        counter.Decimals);
    }
    double total = 0;
    // The first entry is skipped because the first reading is the starting register and nothing is
    // added to it.
    for (std::size_t i = 1; i < consumption.size(); ++i) total += consumption[i];
    // Where the register starts, so that it ends where the reading plan wants it.
    double value;
    // The register is chosen to end 30–80% of the planned reading's consumption below 100000.
    // Example: a delta of 1000 with factor 0.5 gives end 99500; with a total of 3000, the start is
    // 96500 and the last stored reading is 99500, so the planned reading passes 99999. The double
    // fmod keeps the start within 0..99999 even when the total exceeds end; in that case the
    // history itself wraps.
    if (counter.WrapsBeforeReading) {
        const TLokraDemoReading* planned = nullptr;
        for (const TLokraDemoReading& r : mModel.Readings)
            if (r.CounterCode == counter.Code) planned = &r;
        const double delta = planned ? planned->Consumption / counter.Constant : 1000;
        const double end = kWrap - std::round(delta * mRandom.Real(0.3, 0.8));
        value = std::fmod(std::fmod(end - total, kWrap) + kWrap, kWrap);
    } else if (counter.Backwards) {
        value = 900000 + mRandom.Int(0, 90000);
    } else {
        value = LokraDemoRound(mRandom.Real(100, 50000), counter.Decimals);
    }
    for (std::size_t i = 0; i < dates.size(); ++i) {
        bool wrapped = false;
        // A consumption-reading counter stores each interval's consumption as its reading, with no
        // running register.
        if (counter.ConsumptionReadings) {
            value = consumption[i];
        } else if (i == 0) {
            // the register as the history finds it
        } else if (counter.Backwards) {
            value = LokraDemoRound(value - consumption[i], counter.Decimals);
        } else {
            value = LokraDemoRound(value + consumption[i], counter.Decimals);
            // Only the reading on which the register passed kWrap is flagged as wrapped.
            if (counter.WrapsBeforeReading && value >= kWrap) {
                value = LokraDemoRound(value - kWrap, counter.Decimals);
                wrapped = true;
            }
        }
        mCounterReadings.Add(counter.Code, dates[i], value, wrapped, 0);
    }
    // Later steps continue from the last reading written, or from the starting value when no dates
    // survived.
    counter.LastValue = value;
}
