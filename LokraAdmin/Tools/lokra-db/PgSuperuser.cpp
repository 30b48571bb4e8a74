/*
 * Superuser work on the server that libpq's environment names. Role scripts run under one advisory
 * lock and are retried when they meet a concurrent change. Database creation runs outside a script
 * and allows for a database that appears meanwhile.
 */
#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"

#include <QThread>

TPgSuperuser::TPgSuperuser(const QString& database)
    : TPgConnection({.Database = database, .ApplicationName = QStringLiteral("lokra-db")}) {}

bool TPgSuperuser::CreateRoles(const TZelDatabaseLogins& logins) {
    const QString script = CreateRolesScript(logins);
    // An empty script means the verifiers could not be computed, and nothing is sent to the
    // server.
    if (script.isEmpty()) return Fail(QStringLiteral("cannot compute the password verifiers"));
    return RunRoleScript(script);
}

bool TPgSuperuser::RunRoleScript(const QString& script) {
    // Installations on one server take turns; a concurrent change of the
    // same role by someone else ("tuple concurrently updated") is retried.
    const QString locked = QStringLiteral("select pg_advisory_xact_lock(hashtext('lokra-db roles'));\nGo\n") + script;
    for (int attempt = 1;; ++attempt) {
        if (RunScript(locked)) return true;
        // At most 5 attempts, with pauses of 100, 200, 300 and 400 ms. Other errors fail at once.
        if (attempt == 5 || !Error().contains(QLatin1String("concurrently"))) return false;
        QThread::msleep(100 * attempt);
    }
}

bool TPgSuperuser::DatabaseExists(const QString& database) {
    // The count arrives as text, and a failed query gives a null string, which reads as missing.
    return Value(QStringLiteral("select count(*) from pg_database where datname = ") + PgLiteral(database)) ==
           QLatin1String("1");
}

bool TPgSuperuser::CreateDatabase(const QString& database, const QString& owner, bool& created) {
    created = false;
    if (DatabaseExists(database)) return true;
    // CREATE DATABASE cannot run inside a transaction block, so it goes through Exec, not
    // RunScript.
    if (Exec(CreateDatabaseStatement(database, owner))) {
        created = true;
        return true;
    }
    // Created meanwhile by someone else.
    return DatabaseExists(database);
}

bool TPgSuperuser::DropDatabase(const QString& database) {
    // WITH (FORCE) ends the sessions still connected to the database before dropping it.
    return Exec(QStringLiteral("drop database if exists %1 with (force)").arg(QuoteSQLIdentifier(database)));
}
