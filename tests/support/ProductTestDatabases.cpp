#include "tests/support/ProductTestDatabases.h"

#include "tests/support/TestRoles.h"
#include "tests/support/TestTemplates.h"

namespace {
TTestLogin owner() { return {TestLogins().SystemLogin, TestLogins().SystemPassword}; }
}  // namespace

TProductTestDatabases::TProductTestDatabases(const QString& suite)
    : mProduct(suite + QStringLiteral("_product"), owner(), InstalledTestTemplates().Product),
      mKvarn(suite + QStringLiteral("_kvarn"), owner(), InstalledTestTemplates().Kvarn) {}

bool TProductTestDatabases::ConnectAsProgram() const {
    return CreateZelDatabase(ctODBCPrefetch) &&
           MakeDatabaseConnection(DSN(), TestLogins().ProductLogin, TestLogins().ProductPassword);
}

bool TProductTestDatabases::ConnectHelper(const QStringList& connectionArguments) {
    const TTestLogin login = owner();
    return connectionArguments.size() == 2 && CreateZelDatabase(ctODBCPrefetch) &&
           MakeDatabaseConnection(connectionArguments[0], login.Name, login.Password) &&
           MakeAlternateDatabaseConnection(connectionArguments[1], login.Name, login.Password);
}
