/*
 * Builds the demo product and Kvarn test databases once per test program and fills them by running
 * lokra-db's demo command with a fixed scale, seed and date. Tests then use them through their
 * DSNs, through RunDemo, which runs the demo command again against the same pair, and through
 * DemoValue, which reads a single value.
 */
#include "tests/LokraAdmin/Tools/lokra-db/DemoDatabases.h"

#include "LokraAdmin/Tools/lokra-db/DemoCommand.h"
#include "tests/support/ProductTestDatabases.h"

#include <gtest/gtest.h>

#include <memory>

QString TDemoDatabases::ProductDsn() const { return TestDSN(Product); }
QString TDemoDatabases::KvarnDsn() const { return TestDSN(Kvarn); }

const TDemoDatabases& FilledDemoDatabases() {
    // Dropped when the program ends.
    static std::unique_ptr<TProductTestDatabases> made;
    // The lambda runs only on the first call. On failure it records the error with ADD_FAILURE and
    // returns an empty TDemoDatabases, which callers detect by a null Product.
    static const TDemoDatabases databases = [] {
        try {
            made = std::make_unique<TProductTestDatabases>(QStringLiteral("demo"));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return TDemoDatabases{};
        }
        // The names are taken before the demo command runs, because the command needs both DSNs.
        const TDemoDatabases d{made->Product().Name(), made->Kvarn().Name()};
        const int exitCode = RunDemoCommand({"demo", "--scale", "1", "--seed", "7", "--date", "2024-05-20", "--dsn",
                                             d.ProductDsn(), "--alternatedsn", d.KvarnDsn()});
        if (exitCode != 0) {
            ADD_FAILURE() << "lokra-db demo failed with " << exitCode;
            return TDemoDatabases{};
        }
        return d;
    }();
    return databases;
}

// The same date is passed as for the fill, but no scale or seed. The caller's extra arguments are
// appended last.
int RunDemo(const QStringList& extra) {
    const TDemoDatabases& d = FilledDemoDatabases();
    return RunDemoCommand(QStringList{"demo", "--date", "2024-05-20", "--dsn", d.ProductDsn(), "--alternatedsn",
                                      d.KvarnDsn()} +
                          extra);
}

QString DemoValue(const QString& database, const QString& sql) { return TPgSuperuser(database).Value(sql); }
