#include "tests/LokraAdmin/Tools/lokra-db/DemoDatabases.h"

#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "LokraAdmin/Tools/lokra-db/DemoCommand.h"

#include <gtest/gtest.h>

namespace {
QString connectionString(const QString& database) {
    return QStringLiteral("Driver={PostgreSQL Unicode};Servername=127.0.0.1;Port=%1;Database=%2")
        .arg(qEnvironmentVariable("PGPORT", QStringLiteral("54329")), database);
}
}  // namespace

QString TDemoDatabases::ProductDsn() const { return connectionString(Product); }
QString TDemoDatabases::KvarnDsn() const { return connectionString(Kvarn); }

const TDemoDatabases& FilledDemoDatabases() {
    static const TDemoDatabases databases = [] {
        TDemoDatabases d{ProductDatabase(), KvarnDatabase()};
        if (d.Product.isNull() || d.Kvarn.isNull()) return TDemoDatabases{};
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

int RunDemo(const QStringList& extra) {
    const TDemoDatabases& d = FilledDemoDatabases();
    return RunDemoCommand(QStringList{"demo", "--date", "2024-05-20", "--dsn", d.ProductDsn(), "--alternatedsn",
                                      d.KvarnDsn()} +
                          extra);
}

QString DemoValue(const QString& database, const QString& sql) {
    return TPgSession::Superuser(database).Value(sql);
}
