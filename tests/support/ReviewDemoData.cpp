#include "tests/support/ReviewDemoData.h"

#include "Zel/Core/InstallationParameters.h"
#include "LokraAdmin/Tools/lokra-db/DemoCommand.h"

bool FillReviewDemoData(const TReviewTestDatabases& databases, int scale) {
    // The demo writes as the installation's logins; here that is the test login, which owns both databases.
    TInstallationParameters& logins = InstallationParameters();
    const TInstallationParameters saved = logins;
    logins.DatabaseLogin = logins.KvarnLogin = TTestDatabase::Login();
    logins.DatabasePassword = logins.KvarnPassword = TTestDatabase::Password();
    const int exitCode = RunDemoCommand({"demo", "--scale", QString::number(scale), "--seed", "7", "--date",
                                         "2024-05-20", "--dsn", databases.Product().DSN(), "--alternatedsn",
                                         databases.Kvarn().DSN()});
    logins = saved;
    return exitCode == 0;
}
