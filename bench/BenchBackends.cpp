// bench-backends: the back ends against what they are built on, measured in
// one run on the same server and the same 200,000 rows of 8 typed columns
// (integers, timestamps, a double, texts), every value read as the program
// reads it:
//   - the prefetch ODBC back end against the ODBC driver alone (block fetch
//     into typed buffers, nothing stored or converted); aim: at most 1.15;
//   - the libpq back end against raw libpq with binary results; aim: at most 1.1;
//   - the web-service back end through lokra-db-gateway on loopback against
//     the libpq back end (no aim yet);
//   - two web-service clients of one gateway at once against one alone,
//     each fetching the rows (the gateway runs each session on its own
//     thread: at most 2 on two free cores), and short statements of one
//     client beside another whose session sleeps, against the same
//     statements alone (aim: about 1, a slow statement holds nobody else);
//   - 10,000 procedure calls of each back end against raw libpq.
// Each side runs in turn, several times, and its best time counts; the CPU
// time of this process is printed beside, as the client's own share while
// the machine is busy with other work.
// Needs the private server (scripts/dev-db start; eval "$(scripts/dev-db env)").
#include "Zel/Database/WebService/ZelDatabaseWebServicesClient.h"
#include "Zel/Database/ZelDatabaseODBC.h"
#include "Zel/Database/ZelDatabaseSelection.h"
#include "bench/BenchSupport.h"
#include "tests/Zel/Database/GatewayProcess.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QtEndian>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <latch>
#include <map>
#include <stdexcept>
#include <thread>

namespace {
constexpr int fetchRows = 200000;
constexpr int calls = 10000;
constexpr int runs = 7;

const char* setupSql = R"SQL(
create table Reading(ReadingID int primary key, ReadAt timestamp(3), Value double precision, CounterID int,
                     Comment text, Status int, Changed timestamp(3), ReaderName text);
insert into Reading
  select g, timestamp '2020-01-01' + g * interval '1 minute', g * 1.25, g % 5000,
         'Avläst av mätaren ' || g, g % 12 + 1, timestamp '2024-01-01' + g * interval '1 second', 'Läsare ' || (g % 40)
  from generate_series(1, 200000) g;
analyze Reading;
create function GetReadingValue(pReadingID int, out Value double precision, out Status int, out Comment text)
  language sql stable as 'select Value, Status, Comment from Reading where ReadingID = pReadingID';
create table ZelUser(ZelUserID int primary key, LoginName varchar(100), DisableLogin int, PasswordType int,
                     Password varchar(100), Administrator int);
)SQL";

const QString remoteUser = QStringLiteral("bench"), remotePassword = QStringLiteral("benchlösen");

const QString readingsSelect = QStringLiteral("select * from Reading order by ReadingID");

// What each side hands the program: typed values, folded so nothing is optimised away.
struct TSink {
    double sum = 0;
    qint64 characters = 0;
    void Add(int v) { sum += v; }
    void Add(double v) { sum += v; }
    void Add(const QDateTime& v) { sum += double(v.toMSecsSinceEpoch() % 1000); }
    void Add(const QString& v) { characters += v.size(); }
};

// The wall-clock figures and their ratio, then the CPU time this process spent on each side.
void print(const char* name, const TTiming& ours, const char* baseName, const TTiming& base, const char* aim) {
    std::printf("%-50s ours %7.1f ms, %s %7.1f ms, ratio %.2f%s\n", name, ours.Wall, baseName, base.Wall,
                ours.Wall / base.Wall, aim);
    std::printf("%-50s (CPU of this process: ours %.1f ms, %s %.1f ms)\n", "", ours.Cpu, baseName, base.Cpu);
}

// PostgreSQL's binary timestamp: microseconds since 2000-01-01.
QDateTime binaryTimestamp(const char* value) {
    static const qint64 epoch2000 = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(epoch2000 + qFromBigEndian<qint64>(value) / 1000, Qt::UTC);
}
double binaryDouble(const char* value) {
    const quint64 bits = qFromBigEndian<quint64>(value);
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}
int binaryInt(const char* value) { return qFromBigEndian<qint32>(value); }

// Every row through the calling thread's back end.
void fetchThroughBackEnd(TSink& sink) {
    auto query = OpenQuery(readingsSelect);
    int rows = 0;
    std::vector<IZelDatabaseFieldPtr> f;
    for (int column = 1; column <= 8; ++column)
        f.push_back(query->DatabaseField(column));
    for (; !query->EoF(); query->Next(), ++rows) {
        sink.Add(f[0]->AsInteger());
        sink.Add(f[1]->AsDate());
        sink.Add(f[2]->AsFloat());
        sink.Add(f[3]->AsInteger());
        sink.Add(f[4]->AsString());
        sink.Add(f[5]->AsInteger());
        sink.Add(f[6]->AsDate());
        sink.Add(f[7]->AsString());
    }
    if (rows != fetchRows) throw std::runtime_error("the back end returned the wrong number of rows");
}

void fetchThroughLibpq(PGconn* conn, TSink& sink) {
    PGresult* result =
        PQexecParams(conn, readingsSelect.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 1);
    const int rows = PQntuples(result);
    for (int row = 0; row < rows; ++row) {
        sink.Add(binaryInt(PQgetvalue(result, row, 0)));
        sink.Add(binaryTimestamp(PQgetvalue(result, row, 1)));
        sink.Add(binaryDouble(PQgetvalue(result, row, 2)));
        sink.Add(binaryInt(PQgetvalue(result, row, 3)));
        sink.Add(QString::fromUtf8(PQgetvalue(result, row, 4), PQgetlength(result, row, 4)));
        sink.Add(binaryInt(PQgetvalue(result, row, 5)));
        sink.Add(binaryTimestamp(PQgetvalue(result, row, 6)));
        sink.Add(QString::fromUtf8(PQgetvalue(result, row, 7), PQgetlength(result, row, 7)));
    }
    PQclear(result);
    if (rows != fetchRows) throw std::runtime_error("libpq returned the wrong number of rows");
}

// The driver alone: the same statement block-fetched into buffers of the
// types the back end binds, nothing stored or converted. What the back end
// cannot go below.
class TDriverOnly {
public:
    explicit TDriverOnly(const TTestDatabase& db) {
        if (!ConnectODBC(true, mEnv, mConn, db.DSN(), TTestDatabase::Login(), TTestDatabase::Password()))
            throw std::runtime_error("driver-only connection failed");
    }
    int Fetch() {
        TZelODBCHandle stmt(SQL_HANDLE_STMT);
        AllocateNewStatement(mConn.Get(), stmt, false);
        constexpr SQLULEN blockRows = 1000;
        constexpr SQLLEN textWidth = 256;
        SQLULEN fetched = 0;
        std::vector<SQLBIGINT> integers[3];
        std::vector<SQL_TIMESTAMP_STRUCT> timestamps[2];
        std::vector<SQLDOUBLE> doubles(blockRows);
        std::vector<char> texts[2];
        std::vector<SQLLEN> indicators[8];
        for (auto& v : integers)
            v.resize(blockRows);
        for (auto& v : timestamps)
            v.resize(blockRows);
        for (auto& v : texts)
            v.resize(blockRows * textWidth);
        for (auto& v : indicators)
            v.resize(blockRows);
        SQLSetStmtAttr(stmt.Get(), SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(blockRows), 0);
        SQLSetStmtAttr(stmt.Get(), SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        SQLExecDirectW(stmt.Get(), ODBCText(readingsSelect), SQL_NTS);
        const auto bind = [&](SQLUSMALLINT column, SQLSMALLINT type, void* data, SQLLEN width) {
            SQLBindCol(stmt.Get(), column, type, data, width, indicators[column - 1].data());
        };
        bind(1, SQL_C_SBIGINT, integers[0].data(), sizeof(SQLBIGINT));
        bind(2, SQL_C_TYPE_TIMESTAMP, timestamps[0].data(), sizeof(SQL_TIMESTAMP_STRUCT));
        bind(3, SQL_C_DOUBLE, doubles.data(), sizeof(SQLDOUBLE));
        bind(4, SQL_C_SBIGINT, integers[1].data(), sizeof(SQLBIGINT));
        bind(5, SQL_C_CHAR, texts[0].data(), textWidth);
        bind(6, SQL_C_SBIGINT, integers[2].data(), sizeof(SQLBIGINT));
        bind(7, SQL_C_TYPE_TIMESTAMP, timestamps[1].data(), sizeof(SQL_TIMESTAMP_STRUCT));
        bind(8, SQL_C_CHAR, texts[1].data(), textWidth);
        int rows = 0;
        while (SQL_SUCCEEDED(SQLFetch(stmt.Get())))
            rows += int(fetched);
        return rows;
    }

private:
    TZelODBCHandle mEnv{SQL_HANDLE_ENV}, mConn{SQL_HANDLE_DBC};
};

// Calls of GetReadingValue through the calling thread's back end.
void callThroughBackEnd(TSink& sink) {
    for (int i = 1; i <= calls; ++i) {
        std::int32_t id = i, status = 0;
        double value = 0;
        QString comment;
        TZelDatabaseParamArray params;
        params.In(id).Out(value).Out(status).Out(comment);
        if (!CallStoredProcedure(false, QStringLiteral("GetReadingValue"), params))
            throw std::runtime_error("a procedure call failed");
        sink.Add(value);
        sink.Add(comment);
    }
}

void callThroughLibpq(PGconn* conn, TSink& sink) {
    const Oid types[] = {23};
    for (int i = 1; i <= calls; ++i) {
        const qint32 id = qToBigEndian<qint32>(i);
        const char* values[] = {reinterpret_cast<const char*>(&id)};
        const int lengths[] = {4}, formats[] = {1};
        PGresult* result =
            PQexecParams(conn, "select * from GetReadingValue($1)", 1, types, values, lengths, formats, 1);
        if (PQresultStatus(result) != PGRES_TUPLES_OK) throw std::runtime_error("libpq call failed");
        sink.Add(binaryDouble(PQgetvalue(result, 0, 0)));
        sink.Add(QString::fromUtf8(PQgetvalue(result, 0, 2), PQgetlength(result, 0, 2)));
        PQclear(result);
    }
}

// The back ends, each the calling thread's back end in turn.
class TBackEnds {
public:
    TBackEnds(const TTestDatabase& db, const TGatewayProcess& gateway) {
        add(ctODBCPrefetch, db.DSN());
        add(ctADO, LibpqDataSource(db));
        RegisterZelDatabaseWebServices();
        TZelDatabaseSelection selection;
        selection.RemoteDatabase.Url = gateway.Url();
        selection.RemoteDatabase.User = remoteUser;
        selection.RemoteDatabase.Password = remotePassword;
        SetZelDatabaseSelection(selection);
        add(ctWebServices, db.DSN());
    }
    ~TBackEnds() {
        for (auto& [type, backEnd] : mBackEnds) {
            TZelDatabaseScope use(backEnd);
            CloseDatabaseConnection();
            backEnd->Finish();
        }
    }
    const std::shared_ptr<TZelDatabase>& operator[](TZelDatabaseConnectionType type) const {
        return mBackEnds.at(type);
    }

private:
    void add(TZelDatabaseConnectionType type, const QString& dataSource) {
        if (!CreateZelDatabase(type) ||
            !MakeDatabaseConnection(dataSource, TTestDatabase::Login(), TTestDatabase::Password()))
            throw std::runtime_error("a back end cannot connect");
        mBackEnds[type] = CurrentZelDatabaseShared();
    }
    std::map<TZelDatabaseConnectionType, std::shared_ptr<TZelDatabase>> mBackEnds;
};

// Web-service clients of the gateway, each on a thread of its own with its
// own back end (and so its own session); work runs on them all at once.
class TRemoteClients {
public:
    // Each work's wall-clock time, all started together; the process's CPU time of the whole beside.
    static std::vector<double> Run(const TTestDatabase& db, const std::vector<std::function<void()>>& works,
                                   double& cpu) {
        std::latch ready(std::ptrdiff_t(works.size()) + 1), start(1);
        std::atomic<bool> failed{false};
        std::vector<double> times(works.size());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < works.size(); ++i)
            threads.emplace_back([&, i] {
                try {
                    TTestBackEnd backEnd(db.DSN(), {remoteUser, remotePassword}, ctWebServices);
                    if (!backEnd.Connected()) failed = true;
                    ready.count_down();
                    start.wait();
                    QElapsedTimer timer;
                    timer.start();
                    if (!failed) works[i]();
                    times[i] = double(timer.nsecsElapsed()) / 1e6;
                } catch (const std::exception&) {
                    failed = true;
                }
            });
        ready.arrive_and_wait();
        cpu = ProcessCpuMilliseconds();
        start.count_down();
        for (std::thread& thread : threads)
            thread.join();
        cpu = ProcessCpuMilliseconds() - cpu;
        if (failed) throw std::runtime_error("a web-service client failed");
        return times;
    }
    // The best of three runs: the longest time of the works counted (the first `counted`).
    static TTiming Best(const TTestDatabase& db, const std::vector<std::function<void()>>& works, std::size_t counted) {
        TTiming best;
        for (int run = 0; run < 3; ++run) {
            double cpu = 0;
            const std::vector<double> times = Run(db, works, cpu);
            best.Wall = std::min(best.Wall, *std::max_element(times.begin(), times.begin() + std::ptrdiff_t(counted)));
            best.Cpu = std::min(best.Cpu, cpu);
        }
        return best;
    }
};

void shortStatements() {
    for (int i = 0; i < 300; ++i)
        if (GetSQLInteger(QStringLiteral("select 1")) != 1) throw std::runtime_error("a short statement failed");
}

// Times each side once per run, the sides in turn, and keeps each side's best.
std::vector<TTiming> bestInTurns(const std::vector<std::function<void()>>& sides) { return BestInTurns(runs, sides); }
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        TTestDatabase db(QStringLiteral("bench"), QString::fromUtf8(setupSql));
        AddRemoteUser(db, remoteUser, remotePassword);
        TGatewayProcess gateway(db);
        TBackEnds backEnds(db, gateway);
        TLibpq libpq(db);
        TDriverOnly driver(db);
        TSink sinks[5];  // one per side of each comparison; all read the same rows as often

        // Each pair takes turns on its own, so that neither side inherits the other pair's memory.
        const std::vector<TTiming> odbc = bestInTurns({
            [&] {
                TZelDatabaseScope use(backEnds[ctODBCPrefetch]);
                fetchThroughBackEnd(sinks[0]);
            },
            [&] {
                if (driver.Fetch() != fetchRows)
                    throw std::runtime_error("the driver returned the wrong number of rows");
            },
        });
        const std::vector<TTiming> native = bestInTurns({
            [&] {
                TZelDatabaseScope use(backEnds[ctADO]);
                fetchThroughBackEnd(sinks[1]);
            },
            [&] { fetchThroughLibpq(libpq.Conn(), sinks[2]); },
        });
        const std::vector<TTiming> remote = bestInTurns({
            [&] {
                TZelDatabaseScope use(backEnds[ctWebServices]);
                fetchThroughBackEnd(sinks[3]);
            },
            [&] {
                TZelDatabaseScope use(backEnds[ctADO]);
                fetchThroughBackEnd(sinks[4]);
            },
        });
        std::printf("fetching %d rows x 8 typed columns:\n", fetchRows);
        print("prefetch ODBC back end against the driver alone", odbc[0], "driver", odbc[1], " (aim: at most 1.15)");
        print("libpq back end against raw binary libpq", native[0], "libpq", native[1], " (aim: at most 1.1)");
        print("(prefetch ODBC back end against raw binary libpq)", odbc[0], "libpq", native[1], "");
        print("web service via the gateway against libpq back end", remote[0], "libpq back end", remote[1], "");

        // Two sessions of one gateway at once.
        TSink parallelSinks[3];
        const TTiming oneClient = TRemoteClients::Best(db, {[&] { fetchThroughBackEnd(parallelSinks[0]); }}, 1);
        const TTiming twoClients = TRemoteClients::Best(
            db, {[&] { fetchThroughBackEnd(parallelSinks[1]); }, [&] { fetchThroughBackEnd(parallelSinks[2]); }}, 2);
        std::printf("two web-service clients of one gateway, each fetching the %d rows:\n", fetchRows);
        print("both at once (the later one) against one client alone", twoClients, "one client", oneClient,
              " (1 with a free core for each, 2 with one core for both)");
        const TTiming alone = TRemoteClients::Best(db, {shortStatements}, 1);
        const TTiming besideSleep =
            TRemoteClients::Best(db, {shortStatements, [] { ExecuteSQL(QStringLiteral("select pg_sleep(2)")); }}, 1);
        std::printf("300 short statements of one client:\n");
        print("beside another session in pg_sleep(2) against alone", besideSleep, "alone", alone,
              " (aim: about 1: the sleep holds no other session)");

        const std::vector<TTiming> call = bestInTurns({
            [&] {
                TZelDatabaseScope use(backEnds[ctODBCPrefetch]);
                callThroughBackEnd(sinks[0]);
            },
            [&] {
                TZelDatabaseScope use(backEnds[ctADO]);
                callThroughBackEnd(sinks[1]);
            },
            [&] { callThroughLibpq(libpq.Conn(), sinks[2]); },
        });
        std::printf("%d procedure calls:\n", calls);
        print("prefetch ODBC back end against raw libpq", call[0], "libpq", call[2], "");
        print("libpq back end against raw libpq", call[1], "libpq", call[2], "");
        if (sinks[0].characters != sinks[2].characters || sinks[1].characters != sinks[2].characters ||
            sinks[3].characters != sinks[4].characters)
            std::printf("note: the sides read different texts\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-backends: %s\n", e.what());
        return 1;
    }
    return 0;
}
