// The reading checks as arithmetic on one reading: a table of cases per check
// with the edges that decide it. What the databases contribute (another
// reading in the month, the months before) is tested with the loader.
#include "LokraAdmin/Review/ReadingChecks.h"
#include "Zel/Core/ZelValues.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using C = TReadingCheck;

// A known counter at 1000 on 1 April 2024, read 1100 on 1 May; today is 10 May.
TReadingCheckInput plainReading() {
    // Each check case starts from this reading. The counter moved 1000 → 1100, which stays within
    // a tenth of a four-digit counter's wrap value. Diff 1.0 stays under the 1.2 warning level. It
    // is dated before today, and it has three months of consumption before it, so it raises no
    // check.
    TReadingCheckInput r;
    r.KnownCounter = true;
    r.ReadingDate = ZelDateTime(2024, 5, 1, 9);
    r.Reading = 1100;
    r.LastReading = 1000;
    r.CurrentConsumption = 100;
    r.Diff = 1.0;
    r.Facts.MonthsBefore = {100, 100, 100};
    return r;
}

// Today is fixed so the future-date cases do not depend on when the test runs. Every other rule
// keeps its default, which the cases rely on: a 20 percent warning level, three stopped months,
// and no jump limit of its own.
TReadingCheckRules rules() {
    TReadingCheckRules r;
    r.Today = QDate(2024, 5, 10);
    return r;
}

// Change may alter the reading, the rules or both. Expected is every check the changed reading
// must raise, and an empty list means none.
struct TCase {
    const char* Name;
    std::function<void(TReadingCheckInput&, TReadingCheckRules&)> Change;
    QList<TReadingCheck> Expected;
};

// Builds the check set that a case's list stands for, so that it compares directly with what
// EvaluateReadingChecks returns.
TReadingChecks checksOf(const QList<TReadingCheck>& list) {
    TReadingChecks checks;
    for (TReadingCheck check : list)
        checks.Add(check);
    return checks;
}

void expectCases(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
        // A fresh reading and fresh rules for every case, so that one case's change never carries
        // into the next.
        TReadingCheckInput input = plainReading();
        TReadingCheckRules r = rules();
        c.Change(input, r);
        const TReadingChecks checks = EvaluateReadingChecks(input, r);
        // On a mismatch, the message names the case and the checks that were actually raised.
        EXPECT_EQ(checks, checksOf(c.Expected)) << c.Name << ": got \"" << checks.Names().toStdString() << '"';
    }
}

// The baseline the other tables stand on: each of their cases changes only what it names.
TEST(ReadingChecks, APlainReadingPassesEveryCheck) {
    EXPECT_FALSE(EvaluateReadingChecks(plainReading(), rules()).Any());
}

// Only the calendar day counts against today (10 May). Any time on the 10th passes, and 00:01 on
// the 11th is already in the future. A reading without a date is not judged.
TEST(ReadingChecks, DateInTheFuture) {
    expectCases({
        {"today, a minute before midnight",
         [](auto& i, auto&) { i.ReadingDate = ZelDateTime(2024, 5, 10, 23, 59); },
         {}},
        {"today at midnight", [](auto& i, auto&) { i.ReadingDate = ZelDateTime(2024, 5, 10); }, {}},
        {"tomorrow, a minute past midnight",
         [](auto& i, auto&) { i.ReadingDate = ZelDateTime(2024, 5, 11, 0, 1); },
         {C::FutureDate}},
        {"no date", [](auto& i, auto&) { i.ReadingDate = NullDate(); }, {}},
    });
}

// A wrap-around, a counter change or the lack of a last reading (-1) excuses a drop. A backwards
// counter turns the test round, so 1010 after 1000 counts as lower. A counter that shows
// consumption is never compared with its last reading.
TEST(ReadingChecks, LowerThanTheLastReading) {
    expectCases({
        {"lower", [](auto& i, auto&) { i.Reading = 990; }, {C::LowerThanLast}},
        {"equal", [](auto& i, auto&) { i.Reading = 1000; }, {}},
        {"lower, wrapped around",
         [](auto& i, auto&) { i.LastReading = 9990, i.Reading = 20, i.WrapAround = true; },
         {}},
        {"lower, counter changed",
         [](auto& i, auto&) { i.Reading = 5, i.NewCounter = true, i.StopReading = 1050, i.StartReading = 0; },
         {}},
        {"first reading ever", [](auto& i, auto&) { i.Reading = 5, i.LastReading = -1; }, {}},
        {"backwards counter that went up",
         [](auto& i, auto&) { i.ReadingsBackwards = true, i.Reading = 1010; },
         {C::LowerThanLast}},
        {"backwards counter that went down", [](auto& i, auto&) { i.ReadingsBackwards = true, i.Reading = 900; }, {}},
        {"counter that shows consumption", [](auto& i, auto&) { i.ConsumptionReadings = true, i.Reading = 50; }, {}},
    });
}

// The second case shows that an unknown counter still raises the two-in-a-month check alongside
// its own.
TEST(ReadingChecks, TwoReadingsInOneMonth) {
    expectCases({
        {"another reading that month",
         [](auto& i, auto&) { i.Facts.OtherReadingSameMonth = true; },
         {C::TwoInOneMonth}},
        {"another reading that month, unknown counter",
         [](auto& i, auto&) { i.Facts.OtherReadingSameMonth = true, i.KnownCounter = false; },
         {C::TwoInOneMonth, C::UnknownCounter}},
    });
}

// The check needs no consumption now and consumption in each of the months asked for, which is
// three by default.
TEST(ReadingChecks, CounterStandingStill) {
    expectCases({
        {"nothing after three months of consumption",
         [](auto& i, auto&) { i.Reading = 1000, i.CurrentConsumption = 0; },
         {C::CounterStopped}},
        {"only two months of history",
         [](auto& i, auto&) {
             // -1 marks a month with no known consumption, so only two months count and the check
             // stays silent.
             i.Reading = 1000, i.CurrentConsumption = 0, i.Facts.MonthsBefore = {100, 100, -1};
         },
         {}},
        {"only two months loaded",
         [](auto& i, auto&) {
             // Only two months are present at all, which is too few for the default three.
             i.Reading = 1000, i.CurrentConsumption = 0, i.Facts.MonthsBefore = {100, 100};
         },
         {}},
        {"one of the months without consumption",
         [](auto& i, auto&) {
             // A month with 0 consumption means the counter already stood still then, so no check
             // is raised.
             i.Reading = 1000, i.CurrentConsumption = 0, i.Facts.MonthsBefore = {100, 0, 100};
         },
         {}},
        {"two months asked for",
         [](auto& i, auto& r) {
             // With two months asked for, only the first two are looked at, and the 0 in the third
             // is ignored.
             i.Reading = 1000, i.CurrentConsumption = 0, i.Facts.MonthsBefore = {100, 100, 0}, r.StoppedMonths = 2;
         },
         {C::CounterStopped}},
        {"a little consumption", [](auto& i, auto&) { i.CurrentConsumption = 0.5; }, {}},
        {"consumption unknown", [](auto& i, auto&) { i.CurrentConsumption = -1; }, {}},
    });
}

// Counter change: the old counter's rest (1500 − 1000 = 500) plus the new counter's 600 − 0 gives
// 1100, which is over 1000. Ticked wrap: 1000 → 990 counts as 10000 − 1000 + 990 = 9990. Five
// digits: 98765 → 123 is only 1358 against a limit of 10000.
TEST(ReadingChecks, ImplausibleJump) {
    expectCases({
        // A four-digit counter wraps at 10000: a tenth of it is 1000.
        {"exactly a tenth of the wrap-around value", [](auto& i, auto&) { i.Reading = 2000; }, {}},
        {"beyond a tenth of the wrap-around value", [](auto& i, auto&) { i.Reading = 2001; }, {C::ImplausibleJump}},
        {"wrapped around a short way",
         [](auto& i, auto&) { i.LastReading = 98765, i.Reading = 123, i.WrapAround = true; },
         {}},
        {"ticked as wrapped around, yet nearly a whole turn",
         [](auto& i, auto&) { i.Reading = 990, i.WrapAround = true; },
         {C::ImplausibleJump}},
        {"a limit of its own", [](auto& i, auto& r) { i.Reading = 1051, r.JumpLimit = 50; }, {C::ImplausibleJump}},
        {"within a limit of its own", [](auto& i, auto& r) { i.Reading = 1050, r.JumpLimit = 50; }, {}},
        {"counter changed: the old counter's rest and the new one's start",
         [](auto& i, auto&) { i.NewCounter = true, i.StopReading = 1500, i.StartReading = 0, i.Reading = 600; },
         {C::ImplausibleJump}},
        {"consumption readings without a limit",
         [](auto& i, auto&) { i.ConsumptionReadings = true, i.Reading = 50000; },
         {}},
        {"consumption readings beyond a limit",
         [](auto& i, auto& r) { i.ConsumptionReadings = true, i.Reading = 500, r.JumpLimit = 400; },
         {C::ImplausibleJump}},
        {"first reading ever", [](auto& i, auto&) { i.LastReading = -1, i.Reading = 90000; }, {}},
    });
}

// Diff is compared with 1 + WarningLevelPercent / 100. It passes at exactly that value and is
// flagged only above it.
TEST(ReadingChecks, DeviationAndUnknownCounter) {
    expectCases({
        {"exactly the warning level", [](auto& i, auto&) { i.Diff = 1.2; }, {}},
        {"beyond the warning level", [](auto& i, auto&) { i.Diff = 1.21; }, {C::Deviation}},
        {"beyond a lower warning level",
         [](auto& i, auto& r) { i.Diff = 1.11, r.WarningLevelPercent = 10; },
         {C::Deviation}},
        // An unknown counter has no last reading or consumption to check.
        {"unknown counter",
         [](auto& i, auto&) { i.KnownCounter = false, i.Reading = 1, i.Diff = 3; },
         {C::UnknownCounter}},
    });
}

// UnknownCounter is added first but named second: names follow the check list's own order, not the
// order of adding.
TEST(ReadingChecks, NamesAndExplanationsInTheListsOrder) {
    TReadingChecks checks;
    checks.Add(C::UnknownCounter);
    checks.Add(C::FutureDate);
    EXPECT_EQ(checks.Count(), 2);
    // Names are joined with ", ". Explanations go one per line as "name: explanation".
    EXPECT_EQ(checks.Names(), QStringLiteral("Datum i framtiden, Okänd mätare"));
    EXPECT_EQ(checks.Explanations(),
              QStringLiteral("Datum i framtiden: Avläsningsdatumet ligger efter dagens datum.\n"
                             "Okänd mätare: Mätaren eller dess förbrukningspunkt finns inte i Kvarn."));
    // Every check needs a name and an explanation written as a full sentence.
    for (TReadingCheck check : AllReadingChecks()) {
        EXPECT_FALSE(ReadingCheckName(check).isEmpty());
        EXPECT_TRUE(ReadingCheckExplanation(check).endsWith(u'.'));
    }
}
}  // namespace
