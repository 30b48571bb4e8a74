#pragma once
// What the benchmarks share: the best time of a few runs, and a raw libpq
// connection to a test database over TCP with the login the program uses, the
// baseline the figures are measured against.
#include "LokraAdmin/Tools/lokra-db/PgConnection.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>

#include <libpq-fe.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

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
