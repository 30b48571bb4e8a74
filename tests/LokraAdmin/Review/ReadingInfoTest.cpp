// TReadingInfo against a small back office, one reading per calculation case:
// the figures and texts a reviewer sees, and the batch loader giving exactly
// what loading each reading on its own gives, with a bounded number of
// statements.
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "tests/LokraAdmin/Review/ReadingInfoText.h"
#include "tests/LokraAdmin/Review/ReviewTestSuite.h"
#include "tests/support/QtPrinters.h"

#include "LokraAdmin/Review/ReadingFigures.h"

#include <gtest/gtest.h>

namespace {
// The expected texts hold non-ASCII letters and non-breaking spaces, so they are read as UTF-8.
QString u8(const char* text) { return QString::fromUtf8(text); }
// One reading on a counter and point of its own. Codes: counter, point and
// reading are all 100 + the case's number.
struct TCalculationCase {
    // Used as the trace label.
    const char* Name = "";
    // Counter row; add sets its code.
    TCounterRow Counter = {};
    // Date and value of the newest stored reading; SetUpTestSuite adds an older one a month
    // earlier. Empty means the counter has no stored reading, which leaves the current figure
    // unknown.
    std::optional<std::pair<QDateTime, double>> LastStored = {};
    // Month values added under the case's code as year, month and value; a value of -1 counts as
    // missing.
    std::vector<TMonthValueRow> MonthValues = {};
    // The reading under review. add sets its code and, when left at 0, its counter code.
    TReadingRow Reading = {};
    // The point: none, or of a type code; more counters on it, active and stopped.
    bool HasPoint = true;
    // Type 1 gives the El (kWh) prefix in the point name, and a type absent from the consumption
    // lists gives none.
    int PointType = 1;
    // Extra active counters on the same point divide the comparable month value; stopped counters
    // are not counted.
    int MoreActiveCounters = 0;
    int StoppedCounters = 0;
    // When false, no counter row is added, yet the reading still refers to the code.
    bool CounterExists = true;
    // Adds a ConsumptionPointCounter row of code + 5000 and the counter code, where no point has
    // code + 5000.
    bool LinkToMissingPoint = false;
    // What the reviewer sees.
    const char* ConsumptionPointName = "";
    const char* CounterName = "";
    // Figures as FormatNumber shows them with two decimals; empty where the figure is unknown.
    const char* Current = "";
    const char* Comparable = "";
    // FormatDeviation's text for Diff.
    const char* Deviation = "";
    // Whether IsDeviating(20) is expected to be true.
    bool Flagged = false;
    // The name of status 6, which reading() uses.
    const char* Status = "Behöver godkännande";
};

// Status 6, with the counter code equal to the reading code. Callers pass 0, which add replaces.
TReadingRow reading(int code, const QDateTime& date, double value) { return {code, code, 6, date, value}; }

const std::vector<TCalculationCase>& calculationCases() {
    // Built once and shared by the fixture and every test. A case's position in the list gives it
    // its codes, so the tests that name 111 and 112 depend on this order.
    static const std::vector<TCalculationCase> cases = [] {
        std::vector<TCalculationCase> c;
        auto add = [&c](TCalculationCase entry) {
            const int code = 100 + int(c.size());
            entry.Counter.CounterCode = code;
            entry.Reading.ReadingCode = code;
            // Rows that set a counter code of their own keep it.
            if (entry.Reading.CounterCode == 0) entry.Reading.CounterCode = code;
            c.push_back(entry);
        };
        // 98765 -> 123 wraps: 1358 in 31 days, March (reference) has 31.
        add({.Name = "wrap-around",
             .Counter = {0, 1, false, false, "A", "Källare"},
             .LastStored = {{at(2024, 3, 1), 98765}},
             .MonthValues = {{2023, 3, 1000}},
             .Reading = {0, 0, 6, at(2024, 4, 1), 123, true},
             .ConsumptionPointName = "El (kWh) Punkt100/P100",
             .CounterName = "A: M100 Mätare Källare",
             .Current = "1\u00a0358,00",
             .Comparable = "1\u00a0000,00",
             .Deviation = " +36%",
             .Flagged = true});
        // 500 -> stop 800 on the old counter, start 0 -> 50 on the new one with constant 10: 300 + 500.
        add({.Name = "counter change",
             .LastStored = {{at(2024, 3, 1), 500}},
             .MonthValues = {{2023, 3, 800}},
             .Reading = {0, 0, 6, at(2024, 4, 1), 50, false, true, 800, 0, 10},
             .ConsumptionPointName = "El (kWh) Punkt101/P101",
             .CounterName = "M101 Mätare ",
             .Current = "800,00",
             .Comparable = "800,00",
             .Deviation = "   0%",
             .Flagged = false});
        // A start of -1 leaves the current figure unknown, so it shows empty and the deviation is
        // 0%. The comparable figure is still March 2023's 800, because March is the reference
        // month for a reading on April 1.
        add({.Name = "counter change without start position",
             .LastStored = {{at(2024, 3, 1), 500}},
             .MonthValues = {{2023, 3, 800}},
             .Reading = {0, 0, 6, at(2024, 4, 1), 50, false, true, 800, -1, 10},
             .ConsumptionPointName = "El (kWh) Punkt102/P102",
             .CounterName = "M102 Mätare ",
             .Current = "",
             .Comparable = "800,00",
             .Deviation = "   0%",
             .Flagged = false});
        // 100 -> 90 backwards, constant 2: 20 in 30 days, May has 31.
        add({.Name = "backwards counter",
             .Counter = {0, 2, false, true},
             .LastStored = {{at(2024, 4, 16), 100}},
             .MonthValues = {{2023, 5, 20}},
             .Reading = reading(0, at(2024, 5, 16), 90),
             .ConsumptionPointName = "El (kWh) Punkt103/P103",
             .CounterName = "M103 Mätare ",
             .Current = "20,67",
             .Comparable = "20,00",
             .Deviation = "  +3%",
             .Flagged = false});
        // 42 x 2 whatever the last reading: 84 in 31 days, April has 30.
        add({.Name = "consumption-reading counter",
             .Counter = {0, 2, true},
             .LastStored = {{at(2024, 3, 15), 7}},
             .MonthValues = {{2023, 4, 100}},
             .Reading = reading(0, at(2024, 4, 15), 42),
             .ConsumptionPointName = "El (kWh) Punkt104/P104",
             .CounterName = "M104 Mätare ",
             .Current = "81,29",
             .Comparable = "100,00",
             .Deviation = " -19%",
             .Flagged = false});
        // Eight to seventeen o'clock is no whole day, so the current figure is unknown. A reading
        // on April 10 has March as its reference month, which gives 50.
        add({.Name = "same-day reading",
             .LastStored = {{at(2024, 4, 10, 8), 100}},
             .MonthValues = {{2023, 3, 50}},
             .Reading = reading(0, at(2024, 4, 10, 17), 150),
             .ConsumptionPointName = "El (kWh) Punkt105/P105",
             .CounterName = "M105 Mätare ",
             .Current = "",
             .Comparable = "50,00",
             .Deviation = "   0%",
             .Flagged = false});
        // Read on the 14th: December is the reference month, compared with December a year before.
        add({.Name = "reading on the 14th",
             .LastStored = {{at(2023, 12, 14), 1000}},
             .MonthValues = {{2022, 12, 250}, {2023, 1, 500}},
             .Reading = reading(0, at(2024, 1, 14), 1310),
             .ConsumptionPointName = "El (kWh) Punkt106/P106",
             .CounterName = "M106 Mätare ",
             .Current = "310,00",
             .Comparable = "250,00",
             .Deviation = " +24%",
             .Flagged = true});
        // Read on the 15th: January is the reference month.
        add({.Name = "reading on the 15th",
             .LastStored = {{at(2023, 12, 15), 1000}},
             .MonthValues = {{2022, 12, 250}, {2023, 1, 500}},
             .Reading = reading(0, at(2024, 1, 15), 1310),
             .ConsumptionPointName = "El (kWh) Punkt107/P107",
             .CounterName = "M107 Mätare ",
             .Current = "310,00",
             .Comparable = "500,00",
             .Deviation = " -38%",
             .Flagged = true});
        // March 15 to April 15 is 31 days: 310 / 31 x 30 = 300, equal to April 2023's 300.
        add({.Name = "31 days into a 30-day month",
             .LastStored = {{at(2024, 3, 15), 0}},
             .MonthValues = {{2023, 4, 300}},
             .Reading = reading(0, at(2024, 4, 15), 310),
             .ConsumptionPointName = "El (kWh) Punkt108/P108",
             .CounterName = "M108 Mätare ",
             .Current = "300,00",
             .Comparable = "300,00",
             .Deviation = "   0%",
             .Flagged = false});
        // There is no April 2023 value, so March 2024's 400 is compared: 300 / 400 = 0.75, which
        // is -25% and beyond 20.
        add({.Name = "fallback month",
             .LastStored = {{at(2024, 3, 20), 0}},
             .MonthValues = {{2024, 3, 400}},
             .Reading = reading(0, at(2024, 4, 20), 310),
             .ConsumptionPointName = "El (kWh) Punkt109/P109",
             .CounterName = "M109 Mätare ",
             .Current = "300,00",
             .Comparable = "400,00",
             .Deviation = " -25%",
             .Flagged = true});
        // An April 2023 value of -1 counts as missing and leads to the same fallback.
        add({.Name = "fallback month when last year's value is empty",
             .LastStored = {{at(2024, 3, 20), 0}},
             .MonthValues = {{2023, 4, -1}, {2024, 3, 400}},
             .Reading = reading(0, at(2024, 4, 20), 310),
             .ConsumptionPointName = "El (kWh) Punkt110/P110",
             .CounterName = "M110 Mätare ",
             .Current = "300,00",
             .Comparable = "400,00",
             .Deviation = " -25%",
             .Flagged = true});
        // April 2023's 600 is split over two active counters, 300 each; the stopped third counter
        // is not counted.
        add({.Name = "two active counters share the month value",
             .LastStored = {{at(2024, 3, 20), 0}},
             .MonthValues = {{2023, 4, 600}},
             .Reading = reading(0, at(2024, 4, 20), 310),
             .MoreActiveCounters = 1,
             .StoppedCounters = 1,
             .ConsumptionPointName = "El (kWh) Punkt111/P111",
             .CounterName = "M111 Mätare ",
             .Current = "300,00",
             .Comparable = "300,00",
             .Deviation = "   0%",
             .Flagged = false});
        // March 31 to April 30 is 30 days in 30-day April, so 120 against 100 is exactly +20%,
        // which is not beyond the level.
        add({.Name = "exactly 20 %",
             .LastStored = {{at(2024, 3, 31), 0}},
             .MonthValues = {{2023, 4, 100}},
             .Reading = reading(0, at(2024, 4, 30), 120),
             .ConsumptionPointName = "El (kWh) Punkt112/P112",
             .CounterName = "M112 Mätare ",
             .Current = "120,00",
             .Comparable = "100,00",
             .Deviation = " +20%",
             .Flagged = false});
        // 121 against 100 is +21%, so it is flagged.
        add({.Name = "21 %",
             .LastStored = {{at(2024, 3, 31), 0}},
             .MonthValues = {{2023, 4, 100}},
             .Reading = reading(0, at(2024, 4, 30), 121),
             .ConsumptionPointName = "El (kWh) Punkt113/P113",
             .CounterName = "M113 Mätare ",
             .Current = "121,00",
             .Comparable = "100,00",
             .Deviation = " +21%",
             .Flagged = true});
        // Without a stored reading there is nothing to subtract from, so only the comparable
        // figure is known.
        add({.Name = "no stored reading",
             .MonthValues = {{2023, 4, 100}},
             .Reading = reading(0, at(2024, 4, 30), 121),
             .ConsumptionPointName = "El (kWh) Punkt114/P114",
             .CounterName = "M114 Mätare ",
             .Current = "",
             .Comparable = "100,00",
             .Deviation = "   0%",
             .Flagged = false});
        // The counter and point are still known and the current figure is computed, but the name
        // loses its type text. The case has no month values, so the comparable figure is empty.
        add({.Name = "point of a type not in the list",
             .LastStored = {{at(2024, 3, 31), 0}},
             .Reading = reading(0, at(2024, 4, 30), 120),
             .PointType = 77,
             .ConsumptionPointName = " Punkt115/P115",
             .CounterName = "M115 Mätare ",
             .Current = "120,00",
             .Comparable = "",
             .Deviation = "   0%",
             .Flagged = false});
        // Without a point the reading is not valid. Both names fall back to Okänd mätare and no
        // figure is shown, even though the readings alone would allow one.
        add({.Name = "counter without a point",
             .LastStored = {{at(2024, 3, 31), 0}},
             .MonthValues = {{2023, 4, 100}},
             .Reading = reading(0, at(2024, 4, 30), 120),
             .HasPoint = false,
             .ConsumptionPointName = "Okänd mätare",
             .CounterName = "Okänd mätare",
             .Current = "",
             .Comparable = "",
             .Deviation = "   0%",
             .Flagged = false});
        // A link to a point code that has no row behaves like having no point at all.
        add({.Name = "counter linked to a point that does not exist",
             .LastStored = {{at(2024, 3, 31), 0}},
             .Reading = reading(0, at(2024, 4, 30), 120),
             .HasPoint = false,
             .LinkToMissingPoint = true,
             .ConsumptionPointName = "Okänd mätare",
             .CounterName = "Okänd mätare",
             .Current = "",
             .Comparable = "",
             .Deviation = "   0%",
             .Flagged = false});
        // Status 13 has no name, and no counter row exists.
        add({.Name = "unknown counter, unknown status",
             .Reading = {0, 0, 13, at(2024, 4, 30), 120},
             .CounterExists = false,
             .ConsumptionPointName = "Okänd mätare",
             .CounterName = "Okänd mätare",
             .Current = "",
             .Comparable = "",
             .Deviation = "   0%",
             .Flagged = false,
             .Status = "Okänd status (13)"});
        return c;
    }();
    return cases;
}

class ReadingInfoTest : public ::testing::Test {
protected:
    // Runs once before this fixture's tests, so every case's rows exist for all of them.
    // CheckFactsComeFromBothDatabases adds further rows later, on codes 900 and up.
    static void SetUpTestSuite() {
        const TReviewData& data = ReviewRows();
        // Extra counters get codes from 1001 up, clear of the case codes.
        int extraCounter = 1000;
        for (const TCalculationCase& c : calculationCases()) {
            const int code = c.Counter.CounterCode;
            if (c.CounterExists) data.AddCounter(c.Counter);
            // The point lists the case's own counter first, then any extras, and the point code
            // equals the counter code.
            std::vector<int> pointCounters{code};
            for (int i = 0; i < c.MoreActiveCounters + c.StoppedCounters; ++i) {
                // The first MoreActiveCounters extras are active and the rest are stopped.
                data.AddCounter({.CounterCode = ++extraCounter, .Stopped = i >= c.MoreActiveCounters});
                pointCounters.push_back(extraCounter);
            }
            if (c.HasPoint) data.AddConsumptionPoint(code, c.PointType, pointCounters);
            if (c.LinkToMissingPoint)
                ReviewDatabases().Kvarn().Execute(
                    QStringLiteral("insert into ConsumptionPointCounter values (%1,%2)").arg(code + 5000).arg(code));
            if (c.LastStored) {
                // An older reading too: the newest must be the one compared with.
                data.AddStoredReading(code, c.LastStored->first.addMonths(-1), 1);
                data.AddStoredReading(code, c.LastStored->first, c.LastStored->second);
            }
            for (const TMonthValueRow& value : c.MonthValues)
                data.AddMonthValue(code, value);
            data.AddReading(c.Reading);
        }
        TZelAlternateConnection backOffice;
        // The consumption lists are loaded once for the suite and freed in TearDownTestSuite.
        LoadConsumptionLists();
    }
    static void TearDownTestSuite() { FreeConsumptionLists(); }

    // Reading codes in case order, from 100 upward.
    static QList<int> caseCodes() {
        QList<int> codes;
        for (const TCalculationCase& c : calculationCases())
            codes << c.Reading.ReadingCode;
        return codes;
    }
};

TEST_F(ReadingInfoTest, FiguresAndTextsOfEveryCalculationCase) {
    for (const TCalculationCase& c : calculationCases()) {
        SCOPED_TRACE(c.Name);
        TReadingInfo info;
        info.SetReadingCode(c.Reading.ReadingCode);
        info.Load();
        // A reading is valid only when both its counter and its point exist. Every valid case
        // expects the same estate and address.
        const bool known = c.HasPoint && c.CounterExists;
        EXPECT_EQ(info.Valid(), known);
        EXPECT_EQ(info.EstateName(), known ? u8("Trakt 1:5 (Skolan)") : QString());
        EXPECT_EQ(info.EstateAddressName(), known ? u8("Storgatan 5B") : QString());
        EXPECT_EQ(info.ConsumptionPointName(), u8(c.ConsumptionPointName));
        EXPECT_EQ(info.CounterName(), u8(c.CounterName));
        EXPECT_EQ(info.ReadingDate(), c.Reading.ReadingDate.toString(QStringLiteral("yyyy-MM-dd")));
        // Unknown figures are -1 and format as empty.
        EXPECT_EQ(FormatNumber(info.CurrentConsumption(), 2), u8(c.Current));
        EXPECT_EQ(FormatNumber(info.LastConsumption(), 2), u8(c.Comparable));
        EXPECT_EQ(FormatDeviation(info.Diff()), u8(c.Deviation));
        EXPECT_EQ(info.IsDeviating(20), c.Flagged);
        EXPECT_EQ(info.StatusName(), u8(c.Status));
    }
}

TEST_F(ReadingInfoTest, NumberOfActiveCountersAndTheNewestStoredReading) {
    TReadingInfo info;
    info.SetReadingCode(111);  // two active counters and a stopped one
    info.Load();
    // The case's own counter and one extra are active; the stopped one is left out.
    EXPECT_EQ(info.NumberOfCounters(), 2);
    // March 20 is the newest stored date, not the older one a month before that the suite adds
    // with value 1.
    EXPECT_EQ(info.LastReading().ReadingDate, at(2024, 3, 20));
    EXPECT_EQ(info.LastReading().Reading, 0);
}

TEST_F(ReadingInfoTest, RecalculationFollowsTheEditedReading) {
    TReadingInfo info;
    info.SetReadingCode(112);  // 0 -> 120 in 30 days of April
    info.Load();
    info.Reading().Reading = 150;
    // Changing the reading alone does not move the figure; the 120 computed at load stays until
    // ReCalculateCurrentConsumption runs.
    EXPECT_EQ(info.CurrentConsumption(), 120) << "not before it is asked for";
    info.ReCalculateCurrentConsumption();
    // 150 over 30 days in 30-day April stays 150.
    EXPECT_DOUBLE_EQ(info.CurrentConsumption(), 150);
    EXPECT_DOUBLE_EQ(info.LastConsumption(), 100) << "the comparable figure does not change while editing";
}

TEST_F(ReadingInfoTest, BatchLoaderGivesWhatLoadGivesWithFewStatements) {
    // Every case, a code twice and a code without a reading.
    QList<int> codes = caseCodes();
    // The repeated code gets an entry of its own, and 99999, which has no reading, still gets one.
    // The result therefore has one entry per requested code, in order.
    codes << codes.first() << 99999;

    TCountingBackEnd& backEnd = ReviewDatabases().BackEnd();
    backEnd.ResetStatements();
    const std::vector<std::unique_ptr<TReadingInfo>> batch = TReadingInfoLoader::Load(codes);
    const int batchStatements = backEnd.Statements();

    ASSERT_EQ(batch.size(), std::size_t(codes.size()));
    int oneByOneStatements = 0;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        TReadingInfo single;
        single.SetReadingCode(codes[i]);
        // Counting restarts before each single load, so the sum covers only the loads.
        backEnd.ResetStatements();
        single.Load();
        oneByOneStatements += backEnd.Statements();
        EXPECT_EQ(batch[std::size_t(i)]->ReadingCode(), codes[i]);
        EXPECT_EQ(review_test::InfoText(*batch[std::size_t(i)]), review_test::InfoText(single)) << codes[i];
    }
    EXPECT_LE(batchStatements, 6);
    // Loading one reading at a time must take more than ten statements per reading, against at
    // most six for the whole batch.
    EXPECT_GT(oneByOneStatements, 10 * int(codes.size())) << "what the batch saves";
}

// Readings with what the checks need from both databases. Codes 900 and up:
// counter, point and reading share the code; extra readings from 950 up.
struct TCheckFactsCase {
    const char* Name;
    QDateTime ReadingDate;
    double Reading = 1100;
    std::vector<TReadingRow> OtherReadings = {};            // of the same counter, in the product database
    std::vector<std::pair<QDateTime, double>> Stored = {};  // in Kvarn, besides 1000 on 1 March 2024
    std::vector<TMonthValueRow> MonthValues = {};
    // Expected OtherReadingSameMonth.
    bool SameMonth = false;
    // Expected values of the three months before the reference month, nearest first, with -1 where
    // none exists.
    std::vector<double> MonthsBefore = {-1, -1, -1};
};

TEST_F(ReadingInfoTest, CheckFactsComeFromBothDatabases) {
    // A removed reading in the same month does not count. March 31 at 23:00 is a different month
    // from April 1, and January a year apart is too. Kvarn's March 1 reading shares its month with
    // a March 20 reading. A stored reading on the same day with the same value is this reading,
    // delivered, but one with another value counts as a second reading.
    const std::vector<TCheckFactsCase> cases = {
        {"alone in its month", at(2024, 4, 20)},
        {"another reading that month", at(2024, 4, 20), 1100, {{0, 0, 6, at(2024, 4, 2), 1050}}, {}, {}, true},
        {"another reading that month, removed", at(2024, 4, 20), 1100, {{0, 0, 5, at(2024, 4, 2), 1050}}},
        {"another reading the month before", at(2024, 4, 1), 1100, {{0, 0, 6, at(2024, 3, 31, 23), 1050}}},
        {"the same month a year apart", at(2024, 1, 10), 1100, {{0, 0, 6, at(2023, 1, 10), 1050}}},
        {"Kvarn holds another reading that month", at(2024, 3, 20), 1100, {}, {{at(2024, 3, 1), 1000}}, {}, true},
        {"Kvarn holds this reading, delivered", at(2024, 4, 20, 9), 1100, {}, {{at(2024, 4, 20), 1100}}},
        {"Kvarn holds a reading on the same day with another value",
         at(2024, 4, 20, 9),
         1100,
         {},
         {{at(2024, 4, 20), 1090}},
         {},
         true},
        // Reference month April: the months before are March, February and January.
        {"the months before the reference month",
         at(2024, 4, 20),
         1000,
         {},
         {},
         {{2024, 3, 300}, {2024, 2, 200}, {2024, 1, 100}, {2023, 12, 50}},
         false,
         {300, 200, 100}},
        {"two months of history",
         at(2024, 4, 20),
         1000,
         {},
         {},
         {{2024, 3, 300}, {2024, 2, 200}},
         false,
         {300, 200, -1}},
    };
    const TReviewData& data = ReviewRows();
    // Other readings take codes from 950 up, one each, across all cases.
    int otherCode = 950;
    QList<int> codes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TCheckFactsCase& c = cases[i];
        // Ten cases, so codes 900 to 909.
        const int code = 900 + int(i);
        data.AddCounter({.CounterCode = code});
        data.AddConsumptionPoint(code, 1, {code});
        // Every counter gets a stored reading of 1000 on March 1, 2024, so Stored entries with
        // that date are skipped rather than added twice.
        data.AddStoredReading(code, at(2024, 3, 1), 1000);
        for (const auto& [date, value] : c.Stored)
            if (date != at(2024, 3, 1)) data.AddStoredReading(code, date, value);
        for (const TMonthValueRow& value : c.MonthValues)
            data.AddMonthValue(code, value);
        data.AddReading({code, code, 6, c.ReadingDate, c.Reading});
        for (TReadingRow other : c.OtherReadings) {
            other.ReadingCode = otherCode++;
            other.CounterCode = code;
            data.AddReading(other);
        }
        codes << code;
    }
    const std::vector<std::unique_ptr<TReadingInfo>> batch = TReadingInfoLoader::Load(codes);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        TReadingInfo single;
        single.SetReadingCode(codes[qsizetype(i)]);
        single.Load();
        // The batch and the single load must agree on both facts.
        for (const TReadingInfo* info : {batch[i].get(), &single}) {
            EXPECT_EQ(info->CheckFacts().OtherReadingSameMonth, cases[i].SameMonth);
            EXPECT_EQ(info->CheckFacts().MonthsBefore, cases[i].MonthsBefore);
        }
    }
    // The same values today: a counter that stands still after three months with consumption.
    TReadingCheckRules rules;
    // Case 8 reads 1000, the same as the stored 1000 of March 1, after months of 300, 200 and 100.
    EXPECT_TRUE(batch[8]->Checks(rules).Has(TReadingCheck::CounterStopped));
    // Case 9 also stands still, but its third month is -1, so the check is not raised.
    EXPECT_FALSE(batch[9]->Checks(rules).Has(TReadingCheck::CounterStopped));
}

TEST_F(ReadingInfoTest, BatchLoaderWithoutReadingsRunsNothing) {
    TCountingBackEnd& backEnd = ReviewDatabases().BackEnd();
    backEnd.ResetStatements();
    // An empty list gives an empty result without running a single statement.
    EXPECT_TRUE(TReadingInfoLoader::Load({}).empty());
    EXPECT_EQ(backEnd.Statements(), 0);
}
}  // namespace
