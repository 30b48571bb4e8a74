/*
 * Runs the steps of a new installation and reports each one on the log it was given.
 * CreateRolesAndDatabases works over a superuser connection and stops at the first step that
 * fails. The two schema installs share InstallIntoEmpty. It connects as the system login, counts
 * the relations in the public schema, and calls the installer only when there are none. Each step
 * tells apart work done, work found done and failure, so a repeated run goes through without
 * changing existing data.
 */
#include "LokraAdmin/Tools/lokra-db/LokraDbInstall.h"

#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"
#include "Zel/Database/Schema/ZelSchemaRoles.h"
#include "Zel/Database/ZelDatabaseModule.h"

namespace {
// Used only to set names apart in log text; inner quotes are not escaped.
QString quoted(const QString& name) { return u'"' + name + u'"'; }
}  // namespace

bool TLokraDbInstall::CreateRolesAndDatabases(const QString& productDatabase, const QString& kvarnDatabase) {
    TPgSuperuser superuser;
    if (!superuser.Connected()) {
        mLog.LogText(QStringLiteral("cannot connect as the superuser (PGHOST, PGPORT, PGUSER): ") + superuser.Error(),
                     clRed);
        return false;
    }
    // The roles come first because each database is created with the system login as its owner.
    if (!superuser.CreateRoles(mLogins)) {
        mLog.LogText(QStringLiteral("cannot create the login roles: ") + superuser.Error(), clRed);
        return false;
    }
    mLog.LogText(
        QStringLiteral("login roles %1, %2 and %3 are there, with their passwords and no rights beyond the data")
            .arg(quoted(mLogins.ProductLogin), quoted(mLogins.SystemLogin), quoted(mLogins.KvarnLogin)));
    // Each database is reached by the group its login belongs to, and by its owner.
    for (const auto& [database, group] :
         {std::pair{productDatabase, ZelProductRole().toLower()}, std::pair{kvarnDatabase, ZelKvarnRole().toLower()}}) {
        bool created = false;
        // CreateDatabase also succeeds when the database already exists, so the access script runs
        // on every pass. It runs only after the database is there.
        if (!superuser.CreateDatabase(database, mLogins.SystemLogin, created) ||
            !superuser.RunScript(DatabaseAccessScript(database, group))) {
            mLog.LogText(QStringLiteral("cannot create the database %1: ").arg(quoted(database)) + superuser.Error(),
                         clRed);
            return false;
        }
        // created is true only when this call made the database.
        mLog.LogText(created ? QStringLiteral("database %1 created").arg(quoted(database))
                             : QStringLiteral("database %1 exists already").arg(quoted(database)));
    }
    return true;
}

TLokraDbInstallResult TLokraDbInstall::InstallProductBaseLayer(const QString& productDSN) {
    return InstallIntoEmpty(productDSN, QStringLiteral("the product's base layer"),
                            [] { return TLokraDatabaseInstaller::InstallProductBaseLayer(); });
}

TLokraDbInstallResult TLokraDbInstall::InstallKvarnSchema(const QString& kvarnDSN) {
    return InstallIntoEmpty(kvarnDSN, QStringLiteral("the back-office schema"),
                            [] { return TLokraDatabaseInstaller::InstallKvarnSchema(); });
}

TLokraDbInstallResult TLokraDbInstall::InstallIntoEmpty(const QString& dsn, const QString& what,
                                                        const std::function<bool()>& install) {
    bool empty = false;
    // The count and the install run in the same transaction callback; a false return from the
    // callback makes ok false.
    const bool ok = TZelDatabaseInstaller::RunInTransaction(dsn, mLogins.SystemLogin, mLogins.SystemPassword, [&] {
        const int relations =
            GetSQLInteger(QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid = "
                                         "c.relnamespace where n.nspname = 'public'"));
        // A negative count is treated as a failed query.
        if (relations < 0) return false;
        empty = relations == 0;
        // With relations, install is never called and the callback still succeeds. For example, 3
        // relations in public give empty false, ok true and the result LeftAlone.
        return !empty || install();
    });
    // ok is false for a failed connection, count or install alike, and the message does not say
    // which.
    if (!ok) {
        mLog.LogText(QStringLiteral("cannot install %1 through the data source %2").arg(what, quoted(dsn)), clRed);
        return TLokraDbInstallResult::Failed;
    }
    if (!empty) {
        mLog.LogText(
            QStringLiteral("data source %1: the database is not empty, %2 is left as it is").arg(quoted(dsn), what));
        return TLokraDbInstallResult::LeftAlone;
    }
    mLog.LogText(QStringLiteral("data source %1: %2 installed").arg(quoted(dsn), what));
    return TLokraDbInstallResult::Installed;
}
