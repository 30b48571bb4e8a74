// Writing the demo data: COPY, as lokra-db demo does, against multi-row
// INSERT statements and one INSERT a row, measured in one run on the same
// rows (the counter readings of the demo at scale 5, about 50,000 rows).
// Needs the private server (scripts/dev-db start; eval "$(scripts/dev-db env)").
#include "tests/support/TestDatabase.h"
#include "LokraAdmin/Tools/lokra-db/DemoConnection.h"
#include "LokraAdmin/Tools/lokra-db/DemoDataSet.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {
constexpr int kBatch = 1000;
constexpr int kSingleRows = 5000;  // one statement a row is slow: a part of the rows, scaled up

const char* kTables = R"SQL(
create table CounterReading(CounterCode int, ReadingDate timestamp(3), Reading double precision, WrapAround int,
                            VirtualConsumption int, primary key (CounterCode, ReadingDate));
create table ByBatch (like CounterReading including all);
create table ByRow (like CounterReading including all);
)SQL";

// The COPY text's rows as SQL value lists: "(1,'2024-01-01 00:00:00.000',12.5,0,0)".
QStringList valueLists(const TLokraDemoTable& table) {
    QStringList lists;
    for (const QByteArray& line : table.Text().split('\n')) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> v = line.split('\t');
        lists << QStringLiteral("(%1,'%2',%3,%4,%5)")
                     .arg(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]), QString::fromLatin1(v[2]),
                          QString::fromLatin1(v[3]), QString::fromLatin1(v[4]));
    }
    return lists;
}

// Seconds a write takes, in one transaction.
double timed(TLokraDemoConnection& connection, const std::function<bool()>& write) {
    QElapsedTimer timer;
    timer.start();
    TLokraDemoTransaction transaction(connection);
    if (!write() || !transaction.Commit()) std::fprintf(stderr, "bench-demo: %s\n", qPrintable(connection.Error()));
    return double(timer.nsecsElapsed()) / 1e9;
}
}  // namespace

int main() {
    TLokraDemoOptions options;
    options.Scale = 5;
    options.Today = QDate(2024, 5, 20);
    options.Account = {QStringLiteral("bench"), QStringLiteral("Bench"), QString()};
    TLokraDemoDataSet data = BuildLokraDemoDataSet(options);
    const TLokraDemoTable& readings = data.Kvarn.Table(QStringLiteral("CounterReading"));
    const QStringList values = valueLists(readings);

    const TTestDatabase database(QStringLiteral("benchdemo"), QString::fromLatin1(kTables));
    TLokraDemoDataSource source;
    source.Host = QStringLiteral("127.0.0.1");
    source.Port = TTestDatabase::Server().section(u':', 1);
    source.Database = database.Name();
    TLokraDemoConnection connection(source, TTestDatabase::Login(), TTestDatabase::Password());
    if (!connection.Connected()) {
        std::fprintf(stderr, "bench-demo: %s\n", qPrintable(connection.Error()));
        return 1;
    }
    const QString columns = QStringLiteral(" (") + readings.Columns().join(u',') + QStringLiteral(") values ");

    const double copy = timed(connection, [&] { return connection.Copy(readings); });
    const double batch = timed(connection, [&] {
        for (qsizetype from = 0; from < values.size(); from += kBatch)
            if (!connection.Exec(QStringLiteral("insert into ByBatch") + columns +
                                 values.mid(from, kBatch).join(u',')))
                return false;
        return true;
    });
    const int single = int(std::min<qsizetype>(kSingleRows, values.size()));
    const double row = timed(connection, [&] {
        for (int i = 0; i < single; ++i)
            if (!connection.Exec(QStringLiteral("insert into ByRow") + columns + values[i])) return false;
        return true;
    }) * double(values.size()) / single;

    std::printf("bench-demo: %lld counter readings\n", static_cast<long long>(values.size()));
    std::printf("  COPY                      %7.3f s  (baseline)\n", copy);
    std::printf("  INSERT, %d rows each    %7.3f s  %5.1f x COPY\n", kBatch, batch, batch / copy);
    std::printf("  INSERT, one row each      %7.3f s  %5.1f x COPY (from %d rows)\n", row, row / copy, single);
    return 0;
}
