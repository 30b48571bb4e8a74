// Figures of the prefetch ODBC back end against raw libpq on the same server,
// measured in one run: fetching reading-shaped rows and calling a procedure.
// Needs the private server (scripts/dev-db start; eval "$(scripts/dev-db env)").
#include "Zel/Database/ZelDatabaseODBC.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <libpq-fe.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {
// Must equal the row count that setupSql's generate_series makes: every fetch below checks its row
// count against it and throws on any difference.
constexpr int fetchRows = 200000;
// Procedure calls per run on each side; they pass ids 1 through calls, all of which exist among
// the 200000 rows.
constexpr int calls = 10000;
constexpr int runs = 3;

// Eight columns, whose order the fetch loops read by position; GetReadingValue returns Value,
// Status and Comment as one row, and the libpq side reads its columns 0 and 2.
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
)SQL";

// What each side hands the program: typed values, folded so nothing is optimised away.
struct TSink {
    double sum = 0;
    qint64 characters = 0;
    void Add(int v) { sum += v; }
    void Add(double v) { sum += v; }
    // Only the milliseconds within the second are summed, so 200000 timestamps cannot make the sum
    // grow past what a double keeps exact.
    void Add(const QDateTime& v) { sum += double(v.toMSecsSinceEpoch() % 1000); }
    void Add(const QString& v) { characters += v.size(); }
};

// Milliseconds of the fastest of runs executions; work is redone in full each time, so connecting
// or opening a query inside it is timed too.
double bestOf(const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The ratio is ours over libpq: 300 ms against 200 ms prints 1.50, so values above 1 mean the ODBC
// back end is slower.
void print(const char* name, double ours, double libpq) {
    std::printf("%s: ours %.1f ms, libpq %.1f ms, ratio %.2f\n", name, ours, libpq, ours / libpq);
}

// Owns one libpq connection for the life of the object; the constructor throws with libpq's
// message when the connection does not come up.
class TLibpq {
public:
    explicit TLibpq(const TTestDatabase& db) {
        // The password sits in single quotes, so each apostrophe in it is escaped with a
        // backslash, as libpq's connection strings read quoted values; the port comes from PGPORT.
        const QByteArray info = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 password='%4'")
                                    .arg(qEnvironmentVariable("PGPORT"), db.Name(), TTestDatabase::Login(),
                                         TTestDatabase::Password().replace(u'\'', QStringLiteral("\\'")))
                                    .toUtf8();
        mConn = PQconnectdb(info.constData());
        if (PQstatus(mConn) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(mConn));
    }
    ~TLibpq() { PQfinish(mConn); }
    PGconn* Conn() const { return mConn; }

private:
    PGconn* mConn = nullptr;
};

// PostgreSQL's binary timestamp: microseconds since 2000-01-01.
QDateTime binaryTimestamp(const char* value) {
    // Computed once, on the first call; binary timestamps count from 2000-01-01 UTC, not from
    // 1970.
    static const qint64 epoch2000 = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // Microseconds become milliseconds by integer division, truncating toward zero: 1500 µs gives
    // 1 ms.
    return QDateTime::fromMSecsSinceEpoch(epoch2000 + qFromBigEndian<qint64>(value) / 1000, Qt::UTC);
}
double binaryDouble(const char* value) {
    // The eight big-endian bytes are the double's bit pattern; memcpy moves them into a double
    // without reinterpreting a pointer.
    const quint64 bits = qFromBigEndian<quint64>(value);
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}
int binaryInt(const char* value) { return qFromBigEndian<qint32>(value); }

// The driver alone: the same statement block-fetched as text into buffers,
// nothing stored or converted. What the back end cannot go below.
int driverOnlyFetch(const TTestDatabase& db, const QString& select) {
    // A new environment and connection on each call, so driverFetch includes connecting.
    TZelODBCHandle env(SQL_HANDLE_ENV), conn(SQL_HANDLE_DBC), stmt(SQL_HANDLE_STMT);
    if (!ConnectODBC(true, env, conn, db.DSN(), TTestDatabase::Login(), TTestDatabase::Password()))
        throw std::runtime_error("driver-only connection failed");
    AllocateNewStatement(conn.Get(), stmt, false);
    constexpr SQLULEN blockRows = 1000;
    constexpr SQLLEN width = 256;
    SQLULEN fetched = 0;
    // One buffer per column, each holding blockRows values of width bytes, with a length indicator
    // per value.
    std::vector<std::vector<char>> data(8, std::vector<char>(blockRows * width));
    std::vector<std::vector<SQLLEN>> indicators(8, std::vector<SQLLEN>(blockRows));
    // Each SQLFetch fills up to 1000 rows and stores their count in fetched, so 200000 rows take
    // 200 fetches.
    SQLSetStmtAttr(stmt.Get(), SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(blockRows), 0);
    SQLSetStmtAttr(stmt.Get(), SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    SQLExecDirectW(stmt.Get(), ODBCText(select), SQL_NTS);
    for (SQLUSMALLINT column = 1; column <= 8; ++column)
        SQLBindCol(stmt.Get(), column, SQL_C_CHAR, data[column - 1].data(), width, indicators[column - 1].data());
    int rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(stmt.Get()))) rows += int(fetched);
    return rows;
}
}  // namespace

int main() {
    TTestDatabase db(QStringLiteral("bench"), QString::fromUtf8(setupSql));
    TTestBackEnd backEnd(db, ctODBCPrefetch);
    if (!backEnd.Connected()) throw std::runtime_error("cannot connect through ODBC");
    TLibpq libpq(db);
    const QString select = QStringLiteral("select * from Reading order by ReadingID");
    TSink oursSink, libpqSink;

    // The eight field objects are taken once before the loop and read again on each row after
    // Next; the ODBC columns are numbered from 1, libpq's below from 0.
    const double oursFetch = bestOf([&] {
        auto query = OpenQuery(select);
        int rows = 0;
        std::vector<IZelDatabaseFieldPtr> f;
        for (int column = 1; column <= 8; ++column) f.push_back(query->DatabaseField(column));
        for (; !query->EoF(); query->Next(), ++rows) {
            oursSink.Add(f[0]->AsInteger());
            oursSink.Add(f[1]->AsDate());
            oursSink.Add(f[2]->AsFloat());
            oursSink.Add(f[3]->AsInteger());
            oursSink.Add(f[4]->AsString());
            oursSink.Add(f[5]->AsInteger());
            oursSink.Add(f[6]->AsDate());
            oursSink.Add(f[7]->AsString());
        }
        if (rows != fetchRows) throw std::runtime_error("ODBC fetch returned the wrong number of rows");
    });
    const double libpqFetch = bestOf([&] {
        // The last argument asks for binary results, hence the binary decoders; the whole result
        // is in memory before the loop starts.
        PGresult* result = PQexecParams(libpq.Conn(), select.toUtf8().constData(), 0, nullptr, nullptr, nullptr,
                                        nullptr, 1);
        const int rows = PQntuples(result);
        for (int row = 0; row < rows; ++row) {
            libpqSink.Add(binaryInt(PQgetvalue(result, row, 0)));
            libpqSink.Add(binaryTimestamp(PQgetvalue(result, row, 1)));
            libpqSink.Add(binaryDouble(PQgetvalue(result, row, 2)));
            libpqSink.Add(binaryInt(PQgetvalue(result, row, 3)));
            libpqSink.Add(QString::fromUtf8(PQgetvalue(result, row, 4), PQgetlength(result, row, 4)));
            libpqSink.Add(binaryInt(PQgetvalue(result, row, 5)));
            libpqSink.Add(binaryTimestamp(PQgetvalue(result, row, 6)));
            libpqSink.Add(QString::fromUtf8(PQgetvalue(result, row, 7), PQgetlength(result, row, 7)));
        }
        PQclear(result);
        if (rows != fetchRows) throw std::runtime_error("libpq fetch returned the wrong number of rows");
    });
    print("fetch 200000 rows x 8 columns", oursFetch, libpqFetch);
    const double driverFetch = bestOf([&] {
        if (driverOnlyFetch(db, select) != fetchRows) throw std::runtime_error("driver-only fetch returned the wrong number of rows");
    });
    std::printf("(the ODBC driver alone, block fetch as text without storing: %.1f ms, %.2f x libpq)\n", driverFetch,
                driverFetch / libpqFetch);

    const double oursCalls = bestOf([&] {
        for (int i = 1; i <= calls; ++i) {
            std::int32_t id = i, status = 0;
            double value = 0;
            QString comment;
            TZelDatabaseParamArray params;
            // In and Out follow the function's order: the id in, then Value, Status and Comment
            // out.
            params.In(id).Out(value).Out(status).Out(comment);
            if (!CallStoredProcedure(false, QStringLiteral("GetReadingValue"), params))
                throw std::runtime_error("ODBC call failed");
            oursSink.Add(value);
            oursSink.Add(comment);
        }
    });
    const double libpqCalls = bestOf([&] {
        // 23 is PostgreSQL's int4 type, matching the function's int parameter.
        const Oid types[] = {23};
        for (int i = 1; i <= calls; ++i) {
            // The id is sent in binary, format 1: four bytes in network order, as the lengths and
            // formats arrays state.
            const qint32 id = qToBigEndian<qint32>(i);
            const char* values[] = {reinterpret_cast<const char*>(&id)};
            const int lengths[] = {4}, formats[] = {1};
            PGresult* result = PQexecParams(libpq.Conn(), "select * from GetReadingValue($1)", 1, types, values,
                                            lengths, formats, 1);
            if (PQresultStatus(result) != PGRES_TUPLES_OK) throw std::runtime_error("libpq call failed");
            // Like the ODBC side, only Value and Comment are added; Status in column 1 is not
            // read.
            libpqSink.Add(binaryDouble(PQgetvalue(result, 0, 0)));
            libpqSink.Add(QString::fromUtf8(PQgetvalue(result, 0, 2), PQgetlength(result, 0, 2)));
            PQclear(result);
        }
    });
    print("10000 procedure calls", oursCalls, libpqCalls);
    // Only the character counts are compared, as a check that both sides read the same texts; the
    // sums only keep the reads from being optimised away.
    if (oursSink.characters != libpqSink.characters) std::printf("note: the two sides read different texts\n");
    return 0;
}
