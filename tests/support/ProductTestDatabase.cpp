/*
 * Creates the installation's roles on the server, then installs each database's structure through
 * a TTestBackEnd connected as its owner. Connect later reaches the product database with the
 * installation's own login.
 */
#include "tests/support/ProductTestDatabase.h"

#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"
#include "Zel/Database/ZelSQLBatches.h"
#include "Zel/Core/InstallationParameters.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {
// Roles belong to the whole server; other test programs may create them at the same moment.
void createRoles(const TTestDatabase& database) {
    const QString script = CreateRolesScript(TZelDatabaseLogins::FromInstallationParameters(InstallationParameters()));
    for (const QString& statement : SplitSQLBatches(script)) {
        // Each statement is tried up to 21 times, 50 ms apart, about a second in all; the last
        // failure is rethrown.
        for (int attempt = 0;; ++attempt) {
            try {
                database.Value(statement);
                break;
            } catch (const std::runtime_error&) {
                if (attempt == 20) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
}
}  // namespace

TProductTestDatabase::TProductTestDatabase(const QString& suite)
    : mDatabase(std::make_unique<TTestDatabase>(suite)), mKvarn(std::make_unique<TTestDatabase>(suite + "_kvarn")) {
    createRoles(*mDatabase);
    // Installed by the databases' owner, as the structure upgrade would.
    {
        // The inner scope ends the product database's back end before the back-office one is made,
        // so the two never exist at once.
        TTestBackEnd owner(*mDatabase);
        if (!owner.Connected() || !TLokraDatabaseInstaller::InstallProductDatabase())
            throw std::runtime_error("cannot install the product database");
    }
    TTestBackEnd owner(*mKvarn);
    if (!owner.Connected() || !TLokraDatabaseInstaller::InstallKvarnSchema())
        throw std::runtime_error("cannot install the back-office database");
}

bool TProductTestDatabase::Connect() const {
    const TInstallationParameters& parameters = InstallationParameters();
    return CreateZelDatabase(ctODBCPrefetch) &&
           MakeDatabaseConnection(DSN(), parameters.DatabaseLogin, parameters.DatabasePassword);
}
