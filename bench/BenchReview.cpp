// bench-review [SCALE]: loading the reading information the review list
// shows, on a generated data set (scale 50: about 11,000 readings), measured
// in one run against the same batched statements run through raw libpq:
//   - the batch loader for every reading;
//   - TReadingInfo::Load one reading at a time, for 1,000 readings;
// Needs the private server (scripts/dev-db start; eval "$(scripts/dev-db env)").
#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Energy/ConsumptionPointTypes.h"
#include "bench/BenchSupport.h"
#include "tests/support/ReviewDemoData.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdio>
#include <set>

namespace {
constexpr int runs = 7;
constexpr int oneByOneReadings = 1000;

void print(const char* name, double ours, double raw) {
    std::printf("%s: ours %.1f ms, raw %.1f ms, ratio %.2f\n", name, ours, raw, ours / raw);
}

// Runs sql, hands every row to row and touches every value, as a program reading them would.
qint64 rows(const TLibpq& connection, const QString& sql, const std::function<void(PGresult*, int)>& row = {}) {
    PGresult* result = PQexec(connection.Conn(), sql.toUtf8().constData());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        throw std::runtime_error(message);
    }
    qint64 characters = 0;
    const int rowCount = PQntuples(result), fields = PQnfields(result);
    for (int r = 0; r < rowCount; ++r) {
        for (int f = 0; f < fields; ++f) characters += PQgetlength(result, r, f);
        if (row) row(result, r);
    }
    PQclear(result);
    return characters;
}

int intAt(PGresult* result, int row, int field) { return std::atoi(PQgetvalue(result, row, field)); }

// The loader's statements through libpq, with only what is needed to form the next one.
qint64 rawBatch(const TLibpq& product, const TLibpq& kvarn, const QList<int>& codes) {
    QSet<int> counterSet;
    std::vector<std::pair<int, QDateTime>> readingCounters;
    qint64 sink = rows(product, TReadingInfoLoader::ReadingsSQL(codes), [&](PGresult* r, int row) {
        const int counter = intAt(r, row, 3);
        counterSet.insert(counter);
        readingCounters.emplace_back(
            counter, QDateTime::fromString(QString::fromLatin1(PQgetvalue(r, row, 4)), Qt::ISODate));
    });
    const QList<int> counters(counterSet.begin(), counterSet.end());
    sink += rows(kvarn, TReadingInfoLoader::CountersSQL(counters));
    QHash<int, int> pointOfCounter;
    sink += rows(kvarn, TReadingInfoLoader::ConsumptionPointsSQL(counters), [&](PGresult* r, int row) {
        if (!PQgetisnull(r, row, 6)) pointOfCounter.insert(intAt(r, row, 0), intAt(r, row, 1));
    });
    sink += rows(kvarn, TReadingInfoLoader::LastReadingsSQL(pointOfCounter.keys()));
    std::set<TMonthValueKey> keys;
    for (const auto& [counter, date] : readingCounters) {
        const auto point = pointOfCounter.constFind(counter);
        if (point == pointOfCounter.constEnd()) continue;
        const TComparableMonths months = ComparableMonths(date);
        keys.insert({*point, months.LastYear.year(), months.LastYear.month()});
        keys.insert({*point, months.MonthBefore.year(), months.MonthBefore.month()});
    }
    sink += rows(kvarn, TReadingInfoLoader::MonthValuesSQL({keys.begin(), keys.end()}));
    return sink;
}

// What the list shows, folded so that nothing is left unread.
double figures(const TReadingInfo& info) {
    return info.CurrentConsumption() + info.LastConsumption() + info.Diff() + info.NumberOfCounters();
}
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int scale = argc > 1 ? std::atoi(argv[1]) : 50;
    try {
        TReviewTestDatabases databases;
        const TReviewDemoScale size = TReviewDemoScale::Of(scale);
        WriteReviewDemoData(databases, size);
        LoadConsumptionLists();
        const TLibpq product(databases.Product()), kvarn(databases.Kvarn());

        QList<int> all;
        for (auto query = OpenQuery(QStringLiteral("select ReadingCode from Reading")); !query->EoF(); query->Next())
            all << query->DatabaseField(1)->AsInteger();
        const QList<int> some = all.mid(0, oneByOneReadings);
        std::printf("scale %d: %lld readings, %d counters, %d consumption points\n", scale,
                    static_cast<long long>(all.size()), size.Counters, size.Points);

        TCountingBackEnd& backEnd = databases.BackEnd();
        // Ours and raw take turns, so that both meet the same load of the machine. The list a
        // load replaces is freed outside the measured time, as the infos outlive the load.
        std::vector<std::unique_ptr<TReadingInfo>> loaded;
        double batch = 1e300, batchRaw = 1e300;
        backEnd.ResetStatements();
        for (int run = 0; run < runs; ++run) {
            loaded.clear();
            batch = std::min(batch, BestOf(1, [&] { loaded = TReadingInfoLoader::Load(all); }));
            batchRaw = std::min(batchRaw, BestOf(1, [&] { rawBatch(product, kvarn, all); }));
        }
        const int batchStatements = backEnd.Statements() / runs;
        loaded.clear();

        double singleSum = 0, batchSomeSum = 0;
        backEnd.ResetStatements();
        const double single = BestOf(1, [&] {
            for (int code : some) {
                TReadingInfo info;
                info.SetReadingCode(code);
                info.Load();
                singleSum += figures(info);
            }
        });
        const int singleStatements = backEnd.Statements();
        for (const auto& info : TReadingInfoLoader::Load(some)) batchSomeSum += figures(*info);
        const double singleRaw = BestOf(runs, [&] { rawBatch(product, kvarn, some); });

        std::printf("statements: batch loader %d for %lld readings; Load one by one %d for %lld readings\n",
                    batchStatements, static_cast<long long>(all.size()), singleStatements,
                    static_cast<long long>(some.size()));
        std::printf("same figures one by one and in a batch: %s\n", singleSum == batchSomeSum ? "yes" : "NO");
        print("batch loader, all readings", batch, batchRaw);
        print("Load one by one, 1000 readings", single, singleRaw);
        FreeConsumptionLists();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-review: %s\n", e.what());
        return 1;
    }
    return 0;
}
