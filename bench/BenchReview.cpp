// bench-review [SCALE]: loading the reading information the review list
// shows, on the demo data set (lokra-db demo; scale 50: about 11,000
// readings), measured in one run against the same batched statements run
// through raw libpq:
//   - the batch loader for every reading;
//   - the batch loader's statements alone through the program's back end
//     (what the loader costs before it builds a record);
//   - TReadingInfo::Load one reading at a time, for 1,000 readings;
//   - the batch loader on the libpq back end (aim: at most 1.3).
// Needs the private server (scripts/dev-db start; eval "$(scripts/dev-db env)").
#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Database/ZelDatabaseBackEnds.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "bench/BenchSupport.h"
#include "tests/support/ReviewDemoData.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdio>
#include <optional>

namespace {
constexpr int runs = 7;
constexpr int oneByOneReadings = 1000;
// Where the values read end up, so that no reading is optimised away.
qint64 gSink = 0;

void print(const char* name, double ours, double raw) {
    std::printf("%s: ours %.1f ms, raw %.1f ms, ratio %.2f\n", name, ours, raw, ours / raw);
}

// The few values of a row that form the next statement.
struct TRow {
    std::function<int(int)> Int;           // field from 0
    std::function<QDateTime(int)> Date;
    std::function<bool(int)> IsNull;
};
using TRunStatement = std::function<void(bool backOffice, const QString& sql, const std::function<void(const TRow&)>& row)>;

// Raw libpq: every value touched as the text the server sent, as a program reading them would.
TRunStatement libpqRunner(const TLibpq& product, const TLibpq& kvarn) {
    return [&product, &kvarn](bool backOffice, const QString& sql, const std::function<void(const TRow&)>& row) {
        PGresult* result = PQexec((backOffice ? kvarn : product).Conn(), sql.toUtf8().constData());
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error(message);
        }
        const int rowCount = PQntuples(result), fields = PQnfields(result);
        for (int r = 0; r < rowCount; ++r) {
            for (int f = 0; f < fields; ++f) gSink += PQgetlength(result, r, f);
            row({[&](int f) { return std::atoi(PQgetvalue(result, r, f)); },
                 [&](int f) { return QDateTime::fromString(QString::fromLatin1(PQgetvalue(result, r, f)), Qt::ISODate); },
                 [&](int f) { return PQgetisnull(result, r, f) == 1; }});
        }
        PQclear(result);
    };
}

// The program's back end, reading only those values: what the loader costs before it builds any record.
TRunStatement backEndRunner() {
    return [](bool backOffice, const QString& sql, const std::function<void(const TRow&)>& row) {
        std::optional<TZelAlternateConnection> selected;
        if (backOffice) selected.emplace();
        for (auto query = OpenQuery(sql); !query->EoF(); query->Next()) {
            TZelQuery& q = *query;
            row({[&](int f) { return q.DatabaseField(f + 1)->AsInteger(); },
                 [&](int f) { return q.DatabaseField(f + 1)->AsDate(); },
                 [&](int f) { return q.DatabaseField(f + 1)->IsNull(); }});
        }
    };
}

// The loader's statements, with only what is needed to form the next one.
void batchStatements(const TRunStatement& run, const QList<int>& codes) {
    QSet<int> counterSet;
    std::vector<std::pair<int, QDateTime>> readingCounters;
    run(false, TReadingInfoLoader::ReadingsSQL(codes), [&](const TRow& r) {
        counterSet.insert(r.Int(3));
        readingCounters.emplace_back(r.Int(3), r.Date(4));
    });
    const QList<int> counters(counterSet.begin(), counterSet.end());
    run(true, TReadingInfoLoader::CountersSQL(counters), [](const TRow&) {});
    QHash<int, int> pointOfCounter;
    run(true, TReadingInfoLoader::ConsumptionPointsSQL(counters), [&](const TRow& r) {
        if (!r.IsNull(6)) pointOfCounter.insert(r.Int(0), r.Int(1));
    });
    run(true, TReadingInfoLoader::LastReadingsSQL(pointOfCounter.keys()), [](const TRow&) {});
    QSet<TMonthValueKey> keys;
    for (const auto& [counter, date] : readingCounters) {
        const auto point = pointOfCounter.constFind(counter);
        if (point == pointOfCounter.constEnd()) continue;
        const TComparableMonths months = ComparableMonths(date);
        keys.insert({*point, months.LastYear.year(), months.LastYear.month()});
        keys.insert({*point, months.MonthBefore.year(), months.MonthBefore.month()});
    }
    run(true, TReadingInfoLoader::MonthValuesSQL(keys.values()), [](const TRow&) {});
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
        FillAnalysedReviewDemoData(databases, scale);
        LoadConsumptionLists();
        const TLibpq product(databases.Product()), kvarn(databases.Kvarn());

        QList<int> all;
        for (auto query = OpenQuery(QStringLiteral("select ReadingCode from Reading")); !query->EoF(); query->Next())
            all << query->DatabaseField(1)->AsInteger();
        const QList<int> some = all.mid(0, oneByOneReadings);
        std::printf("scale %d: %lld readings\n", scale, static_cast<long long>(all.size()));

        TCountingBackEnd& backEnd = databases.BackEnd();
        // Ours and raw take turns, so that both meet the same load of the machine, and each run
        // starts with the previous list freed.
        std::vector<std::unique_ptr<TReadingInfo>> loaded;
        const TRunStatement raw = libpqRunner(product, kvarn), backEndOnly = backEndRunner();
        double batch = 1e300, batchRaw = 1e300, batchBackEnd = 1e300;
        int batchStatementCount = 0;
        for (int run = 0; run < runs; ++run) {
            loaded.clear();
            batchRaw = std::min(batchRaw, BestOf(1, [&] { batchStatements(raw, all); }));
            batchBackEnd = std::min(batchBackEnd, BestOf(1, [&] { batchStatements(backEndOnly, all); }));
            backEnd.ResetStatements();
            batch = std::min(batch, BestOf(1, [&] { loaded = TReadingInfoLoader::Load(all); }));
            batchStatementCount = backEnd.Statements();
        }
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
        const double singleRaw = BestOf(runs, [&] { batchStatements(raw, some); });

        std::printf("statements: batch loader %d for %lld readings; Load one by one %d for %lld readings\n",
                    batchStatementCount, static_cast<long long>(all.size()), singleStatements,
                    static_cast<long long>(some.size()));
        std::printf("same figures one by one and in a batch: %s\n", singleSum == batchSomeSum ? "yes" : "NO");
        print("batch loader, all readings", batch, batchRaw);
        print("the batch loader's statements through the back end alone", batchBackEnd, batchRaw);
        print("Load one by one, 1000 readings", single, singleRaw);

        // The same loader on the libpq back end, for a while this thread's back end.
        const std::shared_ptr<TZelDatabase> native = CreateZelDatabaseBackEnd(ctADO);
        native->Init();
        {
            TZelDatabaseScope use(native);
            // As the owners, like the raw side: the test login has no rights on these tables.
            const TTestLogin& productOwner = databases.Product().Owner();
            const TTestLogin& kvarnOwner = databases.Kvarn().Owner();
            if (!MakeDatabaseConnection(LibpqDataSource(databases.Product()), productOwner.Name,
                                        productOwner.Password) ||
                !MakeAlternateDatabaseConnection(LibpqDataSource(databases.Kvarn()), kvarnOwner.Name,
                                                 kvarnOwner.Password))
                throw std::runtime_error("the libpq back end cannot connect");
            // A loader that failed would be fast and wrong: check it read what the ODBC side read.
            double libpqSum = 0;
            for (const auto& info : TReadingInfoLoader::Load(some)) libpqSum += figures(*info);
            if (libpqSum != batchSomeSum) throw std::runtime_error("the libpq back end reads other figures");
            const std::vector<TTiming> timings = BestInTurns(runs, {
                [&] { loaded = TReadingInfoLoader::Load(all); },
                [&] {
                    loaded.clear();
                    batchStatements(raw, all);
                },
            });
            loaded.clear();
            print("batch loader on the libpq back end (aim: at most 1.3)", timings[0].Wall, timings[1].Wall);
            CloseAlternateDatabaseConnection();
            CloseDatabaseConnection();
        }
        native->Finish();
        FreeConsumptionLists();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-review: %s\n", e.what());
        return 1;
    }
    return 0;
}
