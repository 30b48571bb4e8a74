/*
 * Copies the installed templates into two fresh databases owned by the system test login. It
 * connects the calling thread's back end as the program login, or as the owner for helper
 * processes.
 */
#include "tests/support/ProductTestDatabases.h"

#include "tests/support/TestRoles.h"
#include "tests/support/TestTemplates.h"

TProductTestDatabases::TProductTestDatabases(const QString& suite)
    : mProduct(suite + QStringLiteral("_product"), SystemTestLogin(), InstalledTestTemplates().Product),
      mKvarn(suite + QStringLiteral("_kvarn"), SystemTestLogin(), InstalledTestTemplates().Kvarn) {}

bool TProductTestDatabases::ConnectAsProgram() const {
    const TTestLogin login = ProductTestLogin();
    return CreateZelDatabase(ctODBCPrefetch) && MakeDatabaseConnection(DSN(), login.Name, login.Password);
}

bool TProductTestDatabases::ConnectHelper(const QStringList& connectionArguments) {
    const TTestLogin login = SystemTestLogin();
    // Any count other than two, product then back office, fails before a back end is created.
    return connectionArguments.size() == 2 && CreateZelDatabase(ctODBCPrefetch) &&
           MakeDatabaseConnection(connectionArguments[0], login.Name, login.Password) &&
           MakeAlternateDatabaseConnection(connectionArguments[1], login.Name, login.Password);
}
