#pragma once
// What the benchmarks share: the best time of a few runs, and a raw libpq
// connection to a test database over TCP with the login the program uses, the
// baseline the figures are measured against.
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

class TLibpq {
public:
    explicit TLibpq(const TTestDatabase& db) {
        const QByteArray info = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 password='%4'")
                                    .arg(qEnvironmentVariable("PGPORT"), db.Name(), TTestDatabase::Login(),
                                         TTestDatabase::Password().replace(u'\'', QStringLiteral("\\'")))
                                    .toUtf8();
        mConn = PQconnectdb(info.constData());
        if (PQstatus(mConn) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(mConn));
    }
    ~TLibpq() { PQfinish(mConn); }
    TLibpq(const TLibpq&) = delete;
    TLibpq& operator=(const TLibpq&) = delete;
    PGconn* Conn() const { return mConn; }

private:
    PGconn* mConn = nullptr;
};
