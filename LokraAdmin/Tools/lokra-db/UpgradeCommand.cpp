#include "Zel/Database/ZelDatabaseModule.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbCommands.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbConnection.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbConsole.h"

namespace {
// The tool works for the installation, not for a user of the program: it
// takes the single-user lock as the system's user 0 and needs every user
// of the program to be logged out.
constexpr int kToolUserID = 0;
}  // namespace

int RunUpgradeCommand() {
    const QString dsn = GetDSN(QStringLiteral("Lokra"));
    const TLokraDbConnection connection(dsn);
    if (!connection.Connected()) return kExitFailed;
    const auto upgrader = CreateProductUpgrader(dsn);
    TZelSingleUserLock tool(kToolUserID, true);
    if (upgrader->StructureOK(tool)) {
        PrintLine(QStringLiteral("Lokra %1: the structure is current").arg(upgrader->CurrentVersion().DisplayString()));
        return kExitOK;
    }
    if (upgrader->UpgradeComplete()) return kExitOK;
    return upgrader->NeedClientUpgrade() ? kExitNewer : kExitFailed;
}
