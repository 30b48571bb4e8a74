/*
 * Builds product databases for the upgrade tests, owned by the system login. The constructor
 * copies the installed product template when lastScript names the newest step. Otherwise it runs
 * the base layer and each structure step in order up to lastScript, recording every version with
 * UpdateVersionInfo. Failures go into mError instead of being thrown. Exec switches a fresh
 * superuser session to the system login, so what it creates is owned by that login; Value reads as
 * the superuser.
 */
#include "tests/support/UpgradeTestDatabase.h"

#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"
#include "tests/support/TestRoles.h"
#include "tests/support/TestTemplates.h"

#include <stdexcept>

const TZelDatabaseLogins& TUpgradeTestDatabase::Logins() { return TestLogins(); }

TUpgradeTestDatabase::TUpgradeTestDatabase(const QString& suite, const QString& lastScript) {
    // At the newest structure the installer's template is the same database, made once.
    const bool newest = lastScript == TLokraDatabaseInstaller::ProductStructureSteps().last().Script;
    try {
        mDatabase = std::make_unique<TTestDatabase>(QStringLiteral("upgrade_") + suite, SystemTestLogin(),
                                                    newest ? InstalledTestTemplates().Product : QString());
    } catch (const std::runtime_error& e) {
        mError = QStringLiteral("roles or database: ") + QString::fromUtf8(e.what());
        // mDatabase stays null here, so Name() and DSN() are empty and Schema() returns this
        // error.
        return;
    }
    if (newest) return;
    QString script = TZelDatabaseInstaller::InstallationScript(QStringLiteral("ProductBaseLayer"));
    // With an empty lastScript only the base layer runs.
    if (!lastScript.isEmpty()) {
        for (const TZelStructureStep& step : TLokraDatabaseInstaller::ProductStructureSteps()) {
            script += QStringLiteral("\nGo\n") + TZelDatabaseInstaller::UpgradeScript(step.Script) +
                      QStringLiteral("\nGo\nselect UpdateVersionInfo(%1, 1, %2, %3);\nGo\n")
                          .arg(step.StructureCode)
                          .arg(step.Major)
                          .arg(step.Minor);
            // Stops after the matching step; a name that matches no step lets every step run.
            if (step.Script == lastScript) break;
        }
    }
    // Exec has already put the session's error in mError; this only prefixes it.
    if (!Exec(script)) mError = QStringLiteral("install: ") + mError;
}

bool TUpgradeTestDatabase::Exec(const QString& sql) {
    // A new session per call: the set role below lasts only for this session, so every call must
    // set it again.
    TPgSuperuser session(Name());
    const bool ok =
        session.Exec(QStringLiteral("set role ") + QuoteSQLIdentifier(Logins().SystemLogin)) && session.RunScript(sql);
    if (!ok) mError = session.Error();
    return ok;
}

QString TUpgradeTestDatabase::Value(const QString& sql) { return TPgSuperuser(Name()).Value(sql); }

QString TUpgradeTestDatabase::Versions() {
    return Value(QStringLiteral(
        "select string_agg(VersionCode || ':' || Major || '.' || Minor, ',' order by VersionCode) from VersionInfo"));
}

bool TUpgradeTestDatabase::AddLoggedInUser(int userID, const QString& firstName, const QString& lastName) {
    return Exec(
        QStringLiteral("insert into ZelUser (ZelUserID, LoginName, FirstName, LastName) values (%1, 'u%1', "
                       "%2, %3);\nGo\ninsert into ZelLoggedInUser (AUserID, LogInDate) values (%1, "
                       "localtimestamp);\nGo\n")
            .arg(userID)
            .arg(QuotedSQLText(firstName), lastName.isNull() ? QStringLiteral("null") : QuotedSQLText(lastName)));
}
