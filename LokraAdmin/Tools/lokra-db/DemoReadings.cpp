/*
 * Plans each unit's demo readings on the shared model. planUnit makes a fixed batch per status,
 * marks test cases on some, and gives most of them a distinct active counter from shuffled pools.
 * With planDates and factor it then sets the dates and the interval's consumption. ComputeValues
 * turns consumption into counter values from each counter's LastValue, and Write emits the product
 * rows and the Kvarn rows.
 */
#include "LokraAdmin/Tools/lokra-db/DemoReadings.h"


#include "Zel/Core/ZelErrors.h"

#include <algorithm>

namespace {
using C = TLokraDemoCase;

// The status of a delivery to Kvarn whose outcome an administrator settles.
constexpr int kDeliveryUnconfirmed = 99;

// Readings a unit has in each status; 16 is a code outside the named ones.
const struct {
    int status;
    int count;
} kStatuses[] = {{1, 30}, {2, 18}, {3, 12}, {4, 12}, {5, 10}, {6, 45}, {7, 28},
                 {8, 40}, {9, 6},  {10, 6}, {11, 6}, {12, 6}, {16, 1}, {kDeliveryUnconfirmed, 2}};

// Where an unconfirmed delivery came from: every other one a "Skicka till
// Kvarn" from "Godkänd" that Kvarn took (only the answer was lost), the others
// a "Spara till Kvarn" from "Behöver godkännande" that never arrived.
struct TDeliveryOrigin {
    int From;
    int To;
    bool InKvarn;
};
// Keyed on Code, so it only means something once codes are set, as in Write: even codes give a 7→8
// delivery that Kvarn holds, odd ones a 6→3 delivery it lacks.
TDeliveryOrigin deliveryOrigin(const TLokraDemoReading& r) {
    return r.Code % 2 == 0 ? TDeliveryOrigin{7, 8, true} : TDeliveryOrigin{6, 3, false};
}

// The cases, each on a reading in a status the dashboard lists by default.
const struct {
    C kase;
    int status;
} kCases[] = {
    {C::WrapAround, 6},       {C::WrapAround, 6},       {C::WrapAround, 7},    {C::WrapAround, 2},
    {C::WrapAround, 6},       {C::CounterChange, 6},    {C::CounterChange, 6}, {C::CounterChange, 7},
    {C::CounterChange, 4},    {C::CounterChange, 2},    {C::Backwards, 6},     {C::ConsumptionReadings, 6},
    {C::SameDay, 6},          {C::SameDay, 7},          {C::Day14, 6},         {C::Day15, 6},
    {C::MissingComparable, 6}, {C::NullComparable, 7},  {C::TwoCounters, 6},   {C::TwoCounters, 2},
    {C::Exactly20, 6},        {C::Exactly21, 6},        {C::Deviating, 6},     {C::Deviating, 6},
    {C::Deviating, 6},        {C::Deviating, 6},        {C::Deviating, 6},     {C::Deviating, 7},
    {C::Deviating, 7},        {C::Deviating, 2},        {C::Deviating, 2},     {C::Deviating, 4},
    {C::UnknownCounter, 6},
};

QDateTime at(const QDate& date, int hour, int minute) { return QDateTime(date, QTime(hour, minute), Qt::UTC); }

// The month a reading refers to: its own from the 15th on, else the one before.
QDate referenceMonth(const QDate& date) {
    // A reading on the 14th refers to the month before and one on the 15th to its own; from
    // January the month before is December of the year before.
    const QDate first(date.year(), date.month(), 1);
    return date.day() < 15 ? first.addMonths(-1) : first;
}
}  // namespace

TLokraDemoReadings::TLokraDemoReadings(TLokraDemoModel& model, TLokraDemoRandom& random)
    : mModel(model), mRandom(random) {}

void TLokraDemoReadings::Plan() {
    for (int unit = 0; unit < mModel.Scale; ++unit) planUnit(unit);
}

void TLokraDemoReadings::planUnit(int unit) {
    // 222 readings per unit; only the status-12 ones start as CounterChange.
    std::vector<TLokraDemoReading> plan;
    for (const auto& s : kStatuses)
        for (int i = 0; i < s.count; ++i) {
            TLokraDemoReading r;
            r.Unit = unit;
            r.Status = s.status;
            r.Case = s.status == 12 ? C::CounterChange : C::Normal;  // the counter-change pen form
            plan.push_back(r);
        }
    // Each case claims the first still-Normal reading of its status, so no two cases share a
    // reading, and a status must hold at least as many readings as the cases naming it.
    for (const auto& c : kCases) {
        const auto free = std::find_if(plan.begin(), plan.end(), [&](const TLokraDemoReading& r) {
            return r.Status == c.status && r.Case == C::Normal;
        });
        free->Case = c.kase;
    }

    // Counters to read: active counters of active points, the two-counter points apart.
    std::vector<int> single, paired;
    // Points with more than one active counter send all of them to paired, points with one send it
    // to single; other units, inactive points and inactive counters are skipped.
    for (int i = 0; i < int(mModel.Points.size()); ++i) {
        const TLokraDemoPoint& p = mModel.Points[i];
        if (p.Unit != unit || !p.Active || p.Counters.empty()) continue;
        std::vector<int> active;
        for (int c : p.Counters)
            if (mModel.Counters[c].Active()) active.push_back(c);
        (active.size() > 1 ? paired : single).insert((active.size() > 1 ? paired : single).end(), active.begin(),
                                                      active.end());
    }
    // Fisher–Yates shuffle on the demo random source: the picks vary with the seed but repeat for
    // it.
    for (std::vector<int>* pool : {&single, &paired})
        for (int i = int(pool->size()) - 1; i > 0; --i) std::swap((*pool)[i], (*pool)[mRandom.Int(0, i)]);
    // Removes the first accepted counter, so no counter is read twice in a unit; throws when no
    // counter in the pool matches.
    const auto take = [](std::vector<int>& pool, auto accept) {
        const auto found = std::find_if(pool.begin(), pool.end(), accept);
        if (found == pool.end()) throw EZelInternalError(QStringLiteral("Internt fel: för få räkneverk i demodata"));
        const int counter = *found;
        pool.erase(found);
        return counter;
    };
    const auto any = [](int) { return true; };
    const auto electricity = [&](int c) {
        return mModel.Points[mModel.Counters[c].Point].Media == TLokraDemoMedia::El;
    };

    for (TLokraDemoReading& r : plan) {
        if (r.Case == C::UnknownCounter) {
            r.CounterCode = 9000000 + unit;  // no such counter in Kvarn
        } else {
            // The exact deviations need whole numbers: electricity, constant 1, no decimals.
            const bool exact = r.Case == C::Exactly20 || r.Case == C::Exactly21;
            // WrapAround and the exact cases need a single electricity counter; TwoCounters takes
            // from paired.
            r.Counter = r.Case == C::TwoCounters ? take(paired, any)
                        : exact || r.Case == C::WrapAround ? take(single, electricity)
                                                           : take(single, any);
            TLokraDemoCounter& counter = mModel.Counters[r.Counter];
            r.CounterCode = counter.Code;
            counter.Planned = true;
            if (exact || r.Case == C::WrapAround) {
                counter.Constant = 1;
                counter.Decimals = 0;
            }
            // A counter is taken once, so these flags describe its one planned reading.
            counter.Backwards = r.Case == C::Backwards;
            counter.ConsumptionReadings = r.Case == C::ConsumptionReadings;
            counter.WrapsBeforeReading = r.Case == C::WrapAround;
        }
        // Sets ReadingDate and the counter's LastDate, which the interval below needs.
        planDates(r);
        if (r.Counter < 0) continue;
        TLokraDemoCounter& counter = mModel.Counters[r.Counter];
        TLokraDemoPoint& point = mModel.Points[counter.Point];
        const QDate reference = referenceMonth(r.ReadingDate.date());
        if (r.Case == C::MissingComparable) point.MissingMonth = reference.addYears(-1);
        if (r.Case == C::NullComparable) point.NullNormalMonth = reference.addYears(-1);
        if (r.Case == C::Exactly20 || r.Case == C::Exactly21) {
            // A comparable month of whole kWh that 1.2 and 1.21 times still are.
            const double normal = r.Case == C::Exactly20 ? 5.0 * mRandom.Int(60, 900) : 100.0 * mRandom.Int(3, 45);
            point.Base = normal / LokraDemoMediaInfo(point.Media).Season[reference.month() - 1];
        }
        // The interval's consumption: the comparable month's share of this counter,
        // spread over the interval's days, times what the case asks for.
        const qint64 days = counter.LastDate.secsTo(r.ReadingDate) / 86400;
        const double monthly = point.Normal(reference.month()) * counter.Share;
        r.Consumption = monthly * double(days) / reference.daysInMonth() * factor(r);
        // planDates makes the exact cases' interval one reference month long, so they take the
        // whole month times 1.2 or 1.21.
        if (r.Case == C::Exactly20 || r.Case == C::Exactly21) r.Consumption = monthly * factor(r);
        // Zero days would give no consumption, so a same-day reading gets 2 % of a month.
        if (r.Case == C::SameDay) r.Consumption = monthly * 0.02;
    }
    mModel.Readings.insert(mModel.Readings.end(), plan.begin(), plan.end());
}

void TLokraDemoReadings::planDates(TLokraDemoReading& r) {
    const QDate today = mModel.Today;
    // Readings under review are recent; those Kvarn or the bin has are a little older.
    const bool settled = InKvarn(r.Status) || r.Status == 5;
    QDate day = today.addDays(-mRandom.Int(1, settled ? 60 : 40));
    // Day14 and Day15 use this month's 14th or 15th, or last month's when that day is today or
    // later: on the 15th, Day15 moves to last month while Day14 stays.
    if (r.Case == C::Day14 || r.Case == C::Day15) {
        day = QDate(today.year(), today.month(), r.Case == C::Day14 ? 14 : 15);
        if (day >= today) day = day.addMonths(-1);
    }
    if (r.Case == C::Exactly20 || r.Case == C::Exactly21) day = QDate(today.year(), today.month(), 20).addMonths(-1);
    r.ReadingDate = at(day, mRandom.Int(7, 16), mRandom.Int(0, 59));
    if (r.Counter < 0) return;
    TLokraDemoCounter& counter = mModel.Counters[r.Counter];
    // The last stored reading lies 25–40 days before; the same-day case puts it on the reading's
    // own day, and the exact cases put it one reference month back.
    QDate last = day.addDays(-mRandom.Int(25, 40));
    if (r.Case == C::SameDay) last = day;
    if (r.Case == C::Exactly20 || r.Case == C::Exactly21) last = day.addDays(-referenceMonth(day).daysInMonth());
    counter.LastDate = last.startOfDay(Qt::UTC);
}

double TLokraDemoReadings::factor(const TLokraDemoReading& r) {
    switch (r.Case) {
    case C::Exactly20: return 1.2;
    case C::Exactly21: return 1.21;
    // Deviations: 60 % run 1.3–2.2 times normal and the rest 0.3–0.7, both outside the 0.88–1.12
    // of ordinary readings.
    case C::Deviating: return mRandom.Chance(0.6) ? mRandom.Real(1.3, 2.2) : mRandom.Real(0.3, 0.7);
    default: break;
    }
    // Two of three removed readings are misread tenfold, up or down.
    if (r.Status == 5) {  // removed: most of them misread by a factor of ten
        const double misread[] = {10.0, 0.1, 1.0};
        return mRandom.Pick(misread);
    }
    return mRandom.Real(0.88, 1.12);
}

// Needs each counter's LastValue from the history; readings of unknown counters get a random whole
// value.
void TLokraDemoReadings::ComputeValues() {
    for (TLokraDemoReading& r : mModel.Readings) {
        if (r.Counter < 0) {
            r.Value = double(mRandom.Int(100, 90000));
            continue;
        }
        const TLokraDemoCounter& counter = mModel.Counters[r.Counter];
        const int decimals = counter.Decimals;
        // The counter moves by consumption over its constant, rounded to its decimals.
        const double delta = LokraDemoRound(r.Consumption / counter.Constant, decimals);
        const double last = counter.LastValue;
        if (counter.ConsumptionReadings) {
            r.Value = delta;
        } else if (counter.Backwards) {
            r.Value = LokraDemoRound(last - delta, decimals);
        } else if (r.Case == C::WrapAround) {
            // The counter passes 100000 and restarts: last 99950 plus delta 120 gives 70.
            r.Value = LokraDemoRound(last + delta - 100000, decimals);
            r.WrapAround = true;
        } else if (r.Case == C::CounterChange) {
            // The old counter stopped part way; the new one starts near zero, some with a new constant.
            const double share = mRandom.Real(0.3, 0.7);
            const double oldPart = LokraDemoRound(delta * share, decimals);
            r.NewCounter = true;
            r.StopReading = LokraDemoRound(last + oldPart, decimals);
            r.StartReading = mRandom.Chance(0.6) ? 0.0 : double(mRandom.Int(1, 5));
            r.NewConstant = mModel.Points[counter.Point].Media == TLokraDemoMedia::El && mRandom.Chance(0.3) ? 10.0 : 1.0;
            r.Value = LokraDemoRound(r.StartReading + (r.Consumption - oldPart * counter.Constant) / r.NewConstant,
                                     decimals);
            const qint64 days = counter.LastDate.daysTo(r.ReadingDate);
            // The change falls halfway through the interval, at least one day after the last
            // stored reading.
            r.NewCounterDate = counter.LastDate.addDays(std::max<qint64>(1, days / 2));
            const QChar prefix = counter.Number.isEmpty() ? u'X' : counter.Number.front();
            r.NewCounterNumber = prefix + mRandom.Digits(8);
            if (mRandom.Chance(0.4)) r.NewCounterNumber2 = QStringLiteral("Plomb ") + mRandom.Digits(5);
        } else {
            r.Value = LokraDemoRound(last + delta, decimals);
        }
    }
}

// Kvarn's CounterReading table must already be in kvarn, or Table throws; each reading needs its
// Device, Code and SyncDate set by now.
void TLokraDemoReadings::Write(TLokraDemoTableSet& product, TLokraDemoTableSet& kvarn) {
    TLokraDemoTable& readings = product.Add(
        "Reading", {"ReadingCode", "SyncDate", "StatusCode", "CounterCode", "ReadingDate", "Reading", "WrapAround",
                    "NewCounter", "NewCounterNumber", "NewCounterNumber2", "NewCounterNumber3", "NewConstant",
                    "WrapAroundBeforeChange", "StopReading", "StartReading", "NewCounterDate", "CounterNumber",
                    "InputDeviceKey", "ExternalFileName"});
    TLokraDemoTable& deliveries =
        product.Add("ReadingDelivery", {"ReadingCode", "FromStatusCode", "ToStatusCode", "UserID", "StartTime"});
    TLokraDemoTable& counterReadings = kvarn.Table("CounterReading");
    const auto optional = [](double value) { return value == -1 ? std::nullopt : std::optional<double>(value); };
    for (const TLokraDemoReading& r : mModel.Readings) {
        const TLokraDemoDevice& device = mModel.Devices[r.Device];
        const QString counterNumber = r.Counter >= 0 ? mModel.Counters[r.Counter].Number : QStringLiteral("E00000000");
        QString externalFile;
        // Statuses 9–12 carry a PDF named by the device login and the reading time.
        if (r.Status >= 9 && r.Status <= 12)
            externalFile = device.LoginName + u'/' + r.ReadingDate.toString(QStringLiteral("yyyyMMdd-HHmm")) +
                           QStringLiteral(".pdf");
        // Values follow the column list above one for one; a counter change writes
        // WrapAroundBeforeChange 0, and other readings write NULL.
        readings.Add(r.Code, r.SyncDate, r.Status, r.CounterCode, r.ReadingDate, r.Value, r.WrapAround, r.NewCounter,
                     r.NewCounterNumber, r.NewCounterNumber2, r.NewCounterNumber3, optional(r.NewConstant),
                     r.NewCounter ? std::optional<int>(0) : std::nullopt, optional(r.StopReading),
                     optional(r.StartReading), r.NewCounterDate, counterNumber, device.Key, externalFile);
        bool inKvarn = InKvarn(r.Status);
        // An unconfirmed delivery gets a delivery row with no user, started an hour after sync,
        // and counts as held by Kvarn only when its origin says so.
        if (r.Status == kDeliveryUnconfirmed) {
            const TDeliveryOrigin origin = deliveryOrigin(r);
            deliveries.Add(r.Code, origin.From, origin.To, Null, r.SyncDate.addSecs(3600));
            inKvarn = origin.InKvarn;
        }
        // Kvarn keeps what it was given, by date.
        if (inKvarn && r.Counter >= 0)
            counterReadings.Add(r.CounterCode, r.ReadingDate.date().startOfDay(Qt::UTC), r.Value, r.WrapAround, 0);
    }
}
