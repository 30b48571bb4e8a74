/*
 * Prints the version of each structure recorded in the product database and compares the product
 * version stored there with the one this program needs. The upgrader must fetch a current version
 * first; without one, the data source counts as holding no product structure. The checks come in a
 * fixed order, so the result is kExitFailed, kExitNewer, kExitNeedsUpgrade or kExitOK.
 */
#include "Zel/Database/ZelDatabaseModule.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbCommands.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbConnection.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbConsole.h"

int RunStatusCommand() {
    const QString dsn = GetDSN(QStringLiteral("Lokra"));
    const TLokraDbConnection connection(dsn);
    if (!connection.Connected()) return kExitFailed;
    const auto upgrader = CreateProductUpgrader(dsn);
    if (!upgrader->FetchCurrentVersion()) {
        PrintError(QStringLiteral("lokra-db: the data source \"%1\" holds no product structure").arg(dsn));
        return kExitFailed;
    }
    PrintLine(QStringLiteral("data source \"%1\":").arg(dsn));
    const auto versions =
        OpenQuery(QStringLiteral("select VersionCode,Major,Minor from VersionInfo "
                                 "where VersionCode>=3 order by VersionCode"));
    // Fields are numbered from 1 in select order, so 1 is VersionCode. Negative widths left-align
    // and pad, so code 3 prints as "(3)  ".
    for (; !versions->EoF(); versions->Next()) {
        const int code = versions->DatabaseField(1)->AsInteger();
        PrintLine(QStringLiteral("  %1 %2 %3.%4")
                      .arg(DatabaseStructureName(code), -12)
                      .arg(QStringLiteral("(%1)").arg(code), -5)
                      .arg(versions->DatabaseField(2)->AsInteger())
                      .arg(versions->DatabaseField(3)->AsInteger()));
    }
    const QString versionsText =
        QStringLiteral("Lokra %1 in the database, %2 needed by this program")
            .arg(upgrader->CurrentVersion().DisplayString(), upgrader->Version().DisplayString());
    // This is checked before NeedUpgrade, so a database that is ahead of the program is never told
    // to run an upgrade.
    if (upgrader->NeedClientUpgrade()) {
        PrintLine(versionsText + QStringLiteral(": the database is newer than this program"));
        return kExitNewer;
    }
    if (upgrader->NeedUpgrade()) {
        PrintLine(versionsText + QStringLiteral(": run lokra-db upgrade"));
        return kExitNeedsUpgrade;
    }
    PrintLine(versionsText + QStringLiteral(": current"));
    return kExitOK;
}
