#include "tests/support/ReviewDemoData.h"

#include "LokraAdmin/Tools/lokra-db/DemoCommand.h"

#include <stdexcept>

bool FillReviewDemoData(const TReviewTestDatabases& databases, int scale) {
    // The demo writes as the installation's logins, which are roles of the test server.
    return RunDemoCommand({"demo", "--scale", QString::number(scale), "--seed", "7", "--date", "2024-05-20", "--dsn",
                           databases.DSN(), "--alternatedsn", databases.KvarnDSN()}) == 0;
}

void FillAnalysedReviewDemoData(const TReviewTestDatabases& databases, int scale) {
    if (!FillReviewDemoData(databases, scale)) throw std::runtime_error("no demo data");
    databases.Product().Value(QStringLiteral("analyze"));
    databases.Kvarn().Value(QStringLiteral("analyze"));
}
