#pragma once
// What the benchmarks share: the best time of a few runs, and a raw libpq
// connection to a test database over TCP with the login the program uses, the
// baseline the figures are measured against.
#include "LokraAdmin/Tools/lokra-db/PgConnection.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>

#include <libpq-fe.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <vector>

// The best of `runs` runs of work, in milliseconds.
inline double BestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// A side's best wall-clock time and best CPU time of this process (which
// leaves out the server's work and waiting for a busy machine), in milliseconds.
struct TTiming {
    double Wall = 1e300;
    double Cpu = 1e300;
};

inline double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs each side once per round, the sides in turn, so that all meet the
// same load of the machine, and keeps each side's best.
inline std::vector<TTiming> BestInTurns(int rounds, const std::vector<std::function<void()>>& sides) {
    std::vector<TTiming> best(sides.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const double cpu = ProcessCpuMilliseconds();
            best[i].Wall = std::min(best[i].Wall, BestOf(1, sides[i]));
            best[i].Cpu = std::min(best[i].Cpu, ProcessCpuMilliseconds() - cpu);
        }
    return best;
}

// What the libpq back end connects to for a test database: "host,port:database".
inline QString LibpqDataSource(const TTestDatabase& db) {
    return TTestDatabase::Server().replace(u':', u',') + u':' + db.Name();
}

// A connection as the database's owner over TCP, as the program's back end
// connects; what only libpq does goes through Conn().
class TLibpq : public TPgConnection {
public:
    explicit TLibpq(const TTestDatabase& db)
        : TPgConnection({.Database = db.Name(),
                         .Host = QStringLiteral("127.0.0.1"),
                         .Port = TTestDatabase::Server().section(u':', 1),
                         .User = db.Owner().Name,
                         .Password = db.Owner().Password,
                         .ApplicationName = QStringLiteral("bench")}) {
        if (!Connected()) throw std::runtime_error(Error().toStdString());
    }
    PGconn* Conn() const { return Handle(); }
};
