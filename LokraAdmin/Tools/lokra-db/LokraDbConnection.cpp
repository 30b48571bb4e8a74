/*
 * Both classes create the back end the command line chooses and free it when they go. The
 * connection class also connects with the product login and password from the installation
 * parameters, and closes the connection only when it was made. The upgrader uses the system login
 * instead.
 */
#include "LokraAdmin/Tools/lokra-db/LokraDbConnection.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/InstallationParameters.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbConsole.h"

TLokraDbBackEnd::TLokraDbBackEnd() : mCreated(CreateZelDatabase(GetDatabaseConnectionType())) {}

TLokraDbBackEnd::~TLokraDbBackEnd() { FreeZelDatabase(); }

TLokraDbConnection::TLokraDbConnection(const QString& dsn) {
    // When the back end cannot be created, mConnected stays false and nothing is printed here.
    if (!CreateZelDatabase(GetDatabaseConnectionType())) return;
    const TInstallationParameters& parameters = InstallationParameters();
    mConnected = MakeDatabaseConnection(dsn, parameters.DatabaseLogin, parameters.DatabasePassword);
    if (!mConnected) PrintError(QStringLiteral("lokra-db: cannot connect to the data source \"%1\"").arg(dsn));
}

// The connection is closed before the back end it was made through is freed.
TLokraDbConnection::~TLokraDbConnection() {
    if (mConnected) CloseDatabaseConnection();
    FreeZelDatabase();
}

std::unique_ptr<TDatabaseStructureUpgraderLokra> CreateProductUpgrader(const QString& dsn) {
    const TInstallationParameters& parameters = InstallationParameters();
    return TDatabaseStructureUpgraderLokra::CreateLatest(dsn, parameters.SystemLogin, parameters.SystemPassword);
}
