/*
 * Runs the install subcommand, in an order where each step needs the one before. It resolves the
 * product and back-office data sources to database names, then chooses the role passwords, writing
 * any it generates to a private file. Next it creates the roles and databases as the environment's
 * superuser. It then creates this thread's back end and installs the base layer and the
 * back-office schema through the data sources as the system login.
 */
#include "LokraAdmin/Tools/lokra-db/DemoDataSource.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbCommands.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbConnection.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbConsole.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbInstall.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbPasswords.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Database/ZelDatabaseModule.h"

int RunInstallCommand() {
    const QString productDSN = GetDSN(QStringLiteral("Lokra"));
    const QString kvarnDSN = GetAlternateDSN(QStringLiteral("Kvarn"));
    const QString productDatabase = TLokraDemoDataSource::Resolve(productDSN).Database;
    const QString kvarnDatabase = TLokraDemoDataSource::Resolve(kvarnDSN).Database;
    // Both databases are created by name, so a data source without one stops the run before
    // anything reaches a server.
    for (const auto& [dsn, database] : {std::pair{productDSN, productDatabase}, std::pair{kvarnDSN, kvarnDatabase}}) {
        if (database.isEmpty()) {
            PrintError(QStringLiteral("lokra-db: the data source \"%1\" names no database").arg(dsn));
            return kExitFailed;
        }
    }
    TZelDatabaseLogins logins;
    QString error;
    const QString passwordFile =
        GetCommandLineValue(QStringLiteral("password-file"), QStringLiteral("lokra-installation-passwords.ini"));
    if (!ChooseInstallationPasswords(InstallationParameters(), passwordFile, logins, error)) {
        PrintError(QStringLiteral("lokra-db: ") + error);
        return kExitFailed;
    }
    // ChooseInstallationPasswords keeps every password the installation file gives and replaces
    // only the missing ones, so any difference from the parameters means at least one password was
    // generated.
    if (logins.ProductPassword != InstallationParameters().DatabasePassword ||
        logins.SystemPassword != InstallationParameters().SystemPassword ||
        logins.KvarnPassword != InstallationParameters().KvarnPassword)
        PrintLine(QStringLiteral("the passwords the installation file leaves out are made and written to %1 "
                                 "(readable by you alone)")
                      .arg(passwordFile));
    TLokraDbConsoleLog log;
    TLokraDbInstall install(logins, log);
    if (!install.CreateRolesAndDatabases(productDatabase, kvarnDatabase)) return kExitFailed;
    // The installs below need this thread's back end; it stays alive until the function returns
    // and is freed then.
    const TLokraDbBackEnd backEnd;
    if (!backEnd.Created()) return kExitFailed;
    // LeftAlone is not a failure, so a second run over databases that are already filled still
    // succeeds.
    if (install.InstallProductBaseLayer(productDSN) == TLokraDbInstallResult::Failed) return kExitFailed;
    if (install.InstallKvarnSchema(kvarnDSN) == TLokraDbInstallResult::Failed) return kExitFailed;
    return kExitOK;
}
