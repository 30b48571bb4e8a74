// The demo data set at scale 1 on the private server: its shape, the cases
// of reading review it must show (worked out with the review's own
// arithmetic over both databases), and that a seed gives the same data.
#include "tests/LokraAdmin/Tools/lokra-db/DemoDatabases.h"

#include "LokraAdmin/Review/ReadingFigures.h"
#include "Zel/Core/ZelProgram.h"

#include "tests/support/QtPrinters.h"

#include <QHash>
#include <QMap>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
// Parses the text produced by to_char(...,'YYYY-MM-DD HH24:MI:SS') as UTC. The date comes from the
// first ten characters and the time from the eight characters after the space. For example,
// "2024-05-14 08:30:00" becomes 14 May 2024, 08:30:00 UTC.
QDateTime timestamp(const QString& text) {
    return QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime::fromString(text.mid(11, 8)), Qt::UTC);
}

// A SQL NULL arrives as a null string and becomes -1, the marker for a missing value in TReviewed
// and TCounterChange.
double number(const QString& text) { return text.isNull() ? -1 : text.toDouble(); }

// A failed query is recorded as a non-fatal failure with the query and the session's error. It
// yields an empty list, so the caller's loop does nothing.
QList<QStringList> rows(TPgConnection& session, const QString& sql) {
    std::optional<QList<QStringList>> result = session.Rows(sql);
    EXPECT_TRUE(result.has_value()) << sql.toStdString() << ": " << session.Error().toStdString();
    return result.value_or(QList<QStringList>());
}

// A reading under review with what the dashboard works out for it.
struct TReviewed {
    // -1 in Reading, Last, Current and Comparable means missing or not worked out. When Known is
    // false, only Code, Status, Date, Reading, WrapAround and NewCounter are filled.
    int Code = 0;
    int Status = 0;
    QDateTime Date;
    bool Known = false;  // counter and point found in Kvarn
    bool WrapAround = false, NewCounter = false, ChangeComplete = false;
    bool Backwards = false, ConsumptionReadings = false;
    double Reading = -1, Last = -1;
    QDateTime LastDate;
    int ActiveCounters = 0;
    bool ComparableMissing = false, PreviousMonthPresent = false;
    double Current = -1, Comparable = -1, Diff = 1;
};

class LokraDemo : public ::testing::Test {
protected:
    // The review is worked out once and shared by the tests. A fatal failure here returns early
    // and leaves reviewed null, which the review-case test asserts against.
    static void SetUpTestSuite() {
        const TDemoDatabases& d = FilledDemoDatabases();
        ASSERT_FALSE(d.Product.isNull());
        reviewed = new std::vector<TReviewed>(Review(d));
    }
    static void TearDownTestSuite() {
        delete reviewed;
        reviewed = nullptr;
    }

    // A null or non-numeric value counts as 0.
    static int Count(const QString& database, const QString& sql) { return DemoValue(database, sql).toInt(); }

    // What TReadingInfo works out for every reading the dashboard lists by default.
    static std::vector<TReviewed> Review(const TDemoDatabases& d) {
        TPgSuperuser kvarn(d.Kvarn);
        struct TCounter {
            double Constant;
            // The queries return flags as text, so a flag is true only when its text is "1".
            // (StopDate is null)::int gives 1 for a counter that is still active.
            bool ConsumptionReadings, Backwards, Active;
            int Point = -1;
        };
        QHash<int, TCounter> counters;
        for (const QStringList& r : rows(kvarn, "select CounterCode,Constant,ConsumptionReadings,ReadingsBackwards,"
                                                 "(StopDate is null)::int from Counter"))
            counters.insert(r[0].toInt(), {r[1].toDouble(), r[2] == "1", r[3] == "1", r[4] == "1"});
        QHash<int, int> activeOnPoint;
        for (const QStringList& r : rows(kvarn, "select ConsumptionPointCode,CounterCode from ConsumptionPointCounter")) {
            // A counter linked to several points keeps the last link read.
            counters[r[1].toInt()].Point = r[0].toInt();
            if (counters[r[1].toInt()].Active) ++activeOnPoint[r[0].toInt()];
        }
        QHash<int, QStringList> last;
        // distinct on, with ReadingDate descending in the order by, keeps only the newest stored
        // reading of each counter.
        for (const QStringList& r : rows(kvarn, "select distinct on (CounterCode) CounterCode,"
                                                 "to_char(ReadingDate,'YYYY-MM-DD HH24:MI:SS'),Reading "
                                                 "from CounterReading order by CounterCode,ReadingDate desc"))
            last.insert(r[0].toInt(), r);
        // Keyed by point, year and month.
        QMap<std::tuple<int, int, int>, double> normal;  // -1 for NULL
        for (const QStringList& r : rows(kvarn, "select ConsumptionPointCode,Year,Month,NormalConsumption "
                                                 "from ConsumptionPointConsumptionMonthValue"))
            normal.insert({r[0].toInt(), r[1].toInt(), r[2].toInt()}, number(r[3]));

        std::vector<TReviewed> result;
        TPgSuperuser product(d.Product);
        for (const QStringList& r : rows(product, 
                 "select ReadingCode,StatusCode,CounterCode,to_char(ReadingDate,'YYYY-MM-DD HH24:MI:SS'),Reading,"
                 "WrapAround,NewCounter,StopReading,StartReading,NewConstant,"
                 "(NewCounterDate is not null and NewCounterNumber is not null)::int "
                 "from Reading where StatusCode in (2,4,6,7)")) {
            TReviewed v;
            v.Code = r[0].toInt();
            v.Status = r[1].toInt();
            v.Date = timestamp(r[3]);
            v.Reading = r[4].toDouble();
            v.WrapAround = r[5] == "1";
            v.NewCounter = r[6] == "1";
            const int counterCode = r[2].toInt();
            // A reading counts as known only when its counter exists and is linked to a point.
            v.Known = counters.contains(counterCode) && counters[counterCode].Point >= 0;
            if (v.Known) {
                const TCounter& c = counters[counterCode];
                v.Backwards = c.Backwards;
                v.ConsumptionReadings = c.ConsumptionReadings;
                v.ActiveCounters = activeOnPoint.value(c.Point);
                v.LastDate = timestamp(last[counterCode][1]);
                v.Last = last[counterCode][2].toDouble();
                // The stop reading, start reading and new constant of a counter change. Each is -1
                // when null.
                TCounterChange change{v.NewCounter, number(r[7]), number(r[8]), number(r[9]), false};
                // Complete only when a new counter is flagged, its date and number are set, and
                // all three values are present.
                v.ChangeComplete = v.NewCounter && r[10] == "1" && change.StopReading != -1 &&
                                   change.StartReading != -1 && change.NewConstant != -1;
                // c0 is the consumption between the newest stored reading and this one, taking
                // wrap-around, backwards counting, consumption readings and any counter change
                // into account.
                const double c0 = CounterConsumptionWithChange(v.Last, v.Reading, c.Constant, v.WrapAround,
                                                               c.ConsumptionReadings, c.Backwards, change);
                const QDate ref = ReferenceMonth(v.Date);
                // Spreads c0 over the reference month, from the date of the last stored reading to
                // this reading's date.
                v.Current = ConsumptionPerMonth(ref.year(), ref.month(), c0, v.LastDate, v.Date);
                const QDate lastYear = ref.addYears(-1), before = ref.addMonths(-1);
                // The comparable value is the normal consumption of the same month a year before.
                // If that is missing, the month before the reference month is used. It is then
                // divided among the point's active counters; for example, a normal value of 300
                // with two active counters gives 150.
                double comparable = normal.value({c.Point, lastYear.year(), lastYear.month()}, -1);
                v.ComparableMissing = comparable == -1;
                // True only when both the month before and that same month a year earlier have a
                // normal value.
                v.PreviousMonthPresent = normal.value({c.Point, before.year(), before.month()}, -1) != -1 &&
                                         normal.value({c.Point, before.year() - 1, before.month()}, -1) != -1;
                if (comparable == -1) comparable = normal.value({c.Point, before.year(), before.month()}, -1);
                if (comparable != -1 && v.ActiveCounters > 0) comparable /= v.ActiveCounters;
                v.Comparable = comparable;
                // The cases below test Diff against 1.2 and 1.21, so it is Current relative to
                // Comparable as a ratio.
                v.Diff = RelativeValue(v.Current, v.Comparable);
            }
            result.push_back(v);
        }
        return result;
    }

    static inline std::vector<TReviewed>* reviewed = nullptr;
};

// Each figure must lie within lo and hi, inclusive. Equal bounds demand an exact count.
TEST_F(LokraDemo, FiguresAreThoseOfScaleOne) {
    const TDemoDatabases& d = FilledDemoDatabases();
    const struct {
        QString database;
        const char* sql;
        int lo, hi;
    } figures[] = {
        {d.Kvarn, "select count(*) from ConsumptionPoint", 280, 320},
        {d.Kvarn, "select count(*) from Counter", 310, 350},
        {d.Kvarn, "select count(*) from (select CounterCode from CounterReading group by CounterCode "
                  "having count(*) >= 24) c", 310, 350},
        {d.Kvarn, "select count(distinct ConsumptionPointCode) from ConsumptionPointConsumptionMonthValue", 280, 320},
        {d.Kvarn, "select count(*) from Organization", 7, 7},
        {d.Kvarn, "select count(*) from Organization k join ZelObject o on o.TableTypeCode=56 and "
                  "o.TableCode=k.OrganizationCode where (o.TableSubCode & 2) > 0", 3, 3},
        {d.Kvarn, "select count(distinct ConsumptionPointTypeCode) from ConsumptionPoint", 5, 6},
        // The lists join the companion rows: a record without one would not be listed.
        {d.Kvarn, "select count(*) from ConsumptionPoint k where not exists (select 1 from ZelObject o "
                  "where o.TableTypeCode=75 and o.TableCode=k.ConsumptionPointCode)", 0, 0},
        {d.Kvarn, "select count(*) from Estate k where not exists (select 1 from ZelObject o "
                  "where o.TableTypeCode=65 and o.TableCode=k.EstateCode)", 0, 0},
        {d.Kvarn, "select count(*) from Building k where not exists (select 1 from ZelObject o "
                  "where o.TableTypeCode=147 and o.TableCode=k.BuildingCode)", 0, 0},
        // A point's estate is its address's estate.
        {d.Kvarn, "select count(*) from ConsumptionPoint p join EstateAddress a on a.AddressCode=p.AddressCode "
                  "where not exists (select 1 from EstateConsumptionPoint e where e.EstateCode=a.EstateCode "
                  "and e.ConsumptionPointCode=p.ConsumptionPointCode)", 0, 0},
        {d.Product, "select count(*) from ZelRoute", 10, 10},
        {d.Product, "select count(*) from ZelRouteItem", 250, 350},
        {d.Product, "select count(*) from Reading", 200, 240},
        {d.Product, "select count(*) from SyncLog", 380, 440},
        {d.Product, "select count(distinct SyncTypeCode) from SyncLog where SyncTypeCode between 0 and 13", 14, 14},
        {d.Product, "select count(*) from ZelUser where coalesce(Administrator,0)=0 and OrganizationCode is null", 5, 5},
        {d.Product, "select count(*) from ZelUser where coalesce(Administrator,0)=0 and OrganizationCode is not null",
         3, 3},
        {d.Product, "select count(*) from ZelUser where Administrator<>0", 3, 6},
        // Every reading came in with a synchronisation that delivered readings.
        {d.Product, "select count(*) from Reading r where not exists (select 1 from SyncLogReading l join SyncLog s "
                    "on s.SyncLogCode=l.SyncLogCode where l.ReadingCode=r.ReadingCode and s.SyncTypeCode=1)", 0, 0},
    };
    for (const auto& f : figures) {
        const int value = Count(f.database, QString::fromUtf8(f.sql));
        EXPECT_GE(value, f.lo) << f.sql;
        EXPECT_LE(value, f.hi) << f.sql;
    }
}

// Each key function must return more than the largest key stored, so rows the program adds later
// do not clash with demo rows. An empty table's max is null and counts as 0.
TEST_F(LokraDemo, KeyCountersHandOutKeysPastTheDemoRows) {
    const TDemoDatabases& d = FilledDemoDatabases();
    const struct {
        QString database;
        const char* counter;
        const char* table;
        const char* key;
    } keys[] = {
        {d.Product, "GetNextReadingCode", "Reading", "ReadingCode"},
        {d.Product, "GetNextSyncLogCode", "SyncLog", "SyncLogCode"},
        {d.Product, "GetNextZelRouteCode", "ZelRoute", "ZelRouteCode"},
        {d.Product, "GetNextUserID", "ZelUser", "ZelUserID"},
        {d.Product, "GetNextGroupID", "ZelGroup", "AGroupID"},
        {d.Kvarn, "GetNextCounterCode", "Counter", "CounterCode"},
        {d.Kvarn, "GetNextConsumptionPointCode", "ConsumptionPoint", "ConsumptionPointCode"},
        {d.Kvarn, "GetNextOrganizationCode", "Organization", "OrganizationCode"},
        {d.Kvarn, "GetNextEstateCode", "Estate", "EstateCode"},
        {d.Kvarn, "GetNextAttributeCode", "ZelAttribute", "AttributeCode"},
    };
    for (const auto& k : keys) {
        const QString next = DemoValue(k.database, QStringLiteral("select %1()").arg(k.counter));
        const QString max = DemoValue(k.database, QStringLiteral("select max(%1) from %2").arg(k.key, k.table));
        ASSERT_FALSE(next.isNull()) << k.counter;
        EXPECT_GT(next.toInt(), max.toInt()) << k.counter;
    }
}

// Each status from 1 to 12 must have at least one reading.
TEST_F(LokraDemo, EveryStatusIsPresent) {
    for (int status = 1; status <= 12; ++status)
        EXPECT_GT(Count(FilledDemoDatabases().Product,
                        QStringLiteral("select count(*) from Reading where StatusCode=%1").arg(status)),
                  0)
            << "status " << status;
}

// The account name is quoted into the SQL with each apostrophe doubled, so a name with one stays
// one literal. Exactly one row must match.
TEST_F(LokraDemo, InvokingAccountIsAnAdministratorWithoutPassword) {
    const QString account = GetAccountName();
    ASSERT_FALSE(account.isEmpty());
    EXPECT_EQ(Count(FilledDemoDatabases().Product,
                    QStringLiteral("select count(*) from ZelUser where LoginName='%1' and Administrator=1 and "
                                   "PasswordType is null and coalesce(DisableLogin,0)=0")
                        .arg(QString(account).replace(u'\'', QStringLiteral("''")))),
              1);
}

TEST_F(LokraDemo, EveryCaseOfReviewIsAmongTheListedReadings) {
    // Null when the suite set-up failed.
    ASSERT_NE(reviewed, nullptr);
    using P = std::function<bool(const TReviewed&)>;
    // Each property must hold for at least atLeast of the reviewed readings. The two boundary
    // cases require that a Diff of exactly 1.2 does not deviate at level 20 while 1.21 does. The
    // same-day case expects the per-month value to come out as -1.
    const struct {
        const char* name;
        P property;
        int atLeast;
    } cases[] = {
        {"wrap-around", [](const TReviewed& v) { return v.WrapAround && v.Reading < v.Last && v.Current > 0; }, 1},
        {"counter change", [](const TReviewed& v) { return v.ChangeComplete && v.Current > 0; }, 1},
        {"backwards counter", [](const TReviewed& v) { return v.Backwards && v.Reading < v.Last && v.Current > 0; }, 1},
        {"consumption-reading counter", [](const TReviewed& v) { return v.ConsumptionReadings && v.Current > 0; }, 1},
        {"same day as the last stored reading",
         [](const TReviewed& v) { return v.Known && v.Date.date() == v.LastDate.date() && v.Current == -1; }, 1},
        {"read on the 14th", [](const TReviewed& v) { return v.Known && v.Date.date().day() == 14; }, 1},
        {"read on the 15th", [](const TReviewed& v) { return v.Known && v.Date.date().day() == 15; }, 1},
        {"comparable month from the month before",
         [](const TReviewed& v) { return v.ComparableMissing && v.PreviousMonthPresent && v.Comparable != -1; }, 1},
        {"two active counters", [](const TReviewed& v) { return v.ActiveCounters == 2 && v.Comparable > 0; }, 1},
        {"exactly 20 %",
         [](const TReviewed& v) { return std::fabs(v.Diff - 1.2) < 1e-12 && !IsDeviating(v.Diff, 20); }, 1},
        {"exactly 21 %",
         [](const TReviewed& v) { return std::fabs(v.Diff - 1.21) < 1e-12 && IsDeviating(v.Diff, 20); }, 1},
        {"deviating more than 20 %", [](const TReviewed& v) { return IsDeviating(v.Diff, 20); }, 10},
        {"unknown counter", [](const TReviewed& v) { return !v.Known; }, 1},
    };
    for (const auto& c : cases) {
        const auto n = std::count_if(reviewed->begin(), reviewed->end(), c.property);
        EXPECT_GE(n, c.atLeast) << c.name;
    }
    // Most readings are ordinary: within the warning level.
    const auto ordinary = std::count_if(reviewed->begin(), reviewed->end(), [](const TReviewed& v) {
        return v.Known && v.Current > 0 && !IsDeviating(v.Diff, 20);
    });
    // Integer division: with 220 reviewed readings, more than 110 must be ordinary.
    EXPECT_GT(ordinary, long(reviewed->size()) / 2);
}

// A checksum of the rows of the tables that carry the data set.
QString checksum() {
    // Each table's rows are rendered as text, sorted, joined with '|' and hashed with md5, so
    // physical row order does not matter. The sums are joined with commas in a fixed table order.
    const TDemoDatabases& d = FilledDemoDatabases();
    QStringList sums;
    const QStringList product = {"ZelUser", "ZelGroupUser", "ZelRoute", "ZelRouteItem", "Reading", "SyncLog",
                                 "SyncLogReading"};
    const QStringList kvarn = {"Organization", "Estate", "EstateAddress", "ConsumptionPoint", "Counter",
                               "CounterReading", "ConsumptionPointConsumptionMonthValue", "ZelObject"};
    for (const auto& [database, tables] : {std::pair{d.Product, product}, std::pair{d.Kvarn, kvarn}})
        for (const QString& table : tables)
            sums << DemoValue(database,
                              QStringLiteral("select md5(string_agg(t::text, '|' order by t::text)) from %1 t").arg(table));
    return sums.join(u',');
}

// Seed 7 must rebuild identical data and seed 8 different data. The last run with seed 7 also puts
// the databases back as the suite filled them, for the tests that follow.
TEST_F(LokraDemo, SameSeedGivesTheSameData) {
    const QString first = checksum();
    ASSERT_EQ(RunDemo({"--seed", "7", "--replace"}), 0);
    EXPECT_EQ(checksum(), first);
    ASSERT_EQ(RunDemo({"--seed", "8", "--replace"}), 0);
    EXPECT_NE(checksum(), first);
    ASSERT_EQ(RunDemo({"--seed", "7", "--replace"}), 0);
    EXPECT_EQ(checksum(), first);
}

// Without --replace, filled databases must give exit code 1 and leave every checksum unchanged.
TEST_F(LokraDemo, FilledDatabasesAreRefusedWithoutReplace) {
    const QString before = checksum();
    EXPECT_EQ(RunDemo({"--seed", "9"}), 1);
    EXPECT_EQ(checksum(), before);
}

// Scale 0, a non-numeric scale, month 13, an unknown switch and a stray word must each give the
// usage exit code 2.
TEST(LokraDemoArguments, BadArgumentsAreRefusedBeforeConnecting) {
    const QStringList bad[] = {{"--scale", "0"}, {"--scale", "x"}, {"--date", "2024-13-01"}, {"--colour", "red"},
                               {"stray"}};
    for (const QStringList& args : bad) EXPECT_EQ(RunDemo(args), 2) << args.join(u' ').toStdString();
}
}  // namespace
