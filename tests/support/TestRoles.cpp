/*
 * Supplies the logins the tests run as, read once from InstallationParameters(), and creates their
 * roles on the test server once per program. EnsureTestRoles computes its result in a static
 * lambda on the first call, so every later call returns the same string, a failure included,
 * without trying again. It refuses logins or passwords equal to the built-in ones before it
 * connects, then runs the installation's role script followed by the statements for the test login
 * as the superuser.
 */
#include "tests/support/TestRoles.h"

#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"
#include "tests/support/TestDatabase.h"

const TZelDatabaseLogins& TestLogins() {
    // Function-local static: built on the first call and shared afterwards, so both login helpers
    // below read their names and passwords from this one object.
    static const TZelDatabaseLogins logins = TZelDatabaseLogins::FromInstallationParameters(InstallationParameters());
    return logins;
}

TTestLogin SystemTestLogin() { return {TestLogins().SystemLogin, TestLogins().SystemPassword}; }

TTestLogin ProductTestLogin() { return {TestLogins().ProductLogin, TestLogins().ProductPassword}; }

const QString& EnsureTestRoles() {
    // The test login is made as the installation's are: created unless there,
    // its password set as a verifier.
    static const QString error = [] {
        // The built-in logins are those of the demo (and of real installations): never changed by a test.
        const TZelDatabaseLogins builtIn = TZelDatabaseLogins::FromInstallationParameters(TInstallationParameters());
        const TZelDatabaseLogins& test = TestLogins();
        for (const QString& password : {test.ProductPassword, test.SystemPassword, test.KvarnPassword})
            if (password == builtIn.ProductPassword || password == builtIn.SystemPassword)
                return QStringLiteral(
                    "the tests' logins have built-in passwords: eval \"$(scripts/dev-db env)\" "
                    "gives them roles and passwords of their own");
        for (const QString& login : {test.ProductLogin, test.SystemLogin, test.KvarnLogin})
            if (login == builtIn.ProductLogin || login == builtIn.SystemLogin || login == builtIn.KvarnLogin)
                return QStringLiteral(
                    "the tests' logins are the installation's built-in ones: eval "
                    "\"$(scripts/dev-db env)\" gives them roles of their own");
        TPgSuperuser admin;
        if (!admin.Connected())
            return QStringLiteral("no database server (scripts/dev-db start; eval \"$(scripts/dev-db env)\"): ") +
                   admin.Error();
        // Both values are computed before anything runs, so a failure to compute a verifier leaves
        // the server untouched.
        const QString installation = CreateRolesScript(TestLogins());
        const QString verifier = ZelPasswordVerifier(TTestDatabase::Password());
        if (installation.isEmpty() || verifier.isEmpty())
            return QStringLiteral("cannot compute the password verifiers");
        const QString login = QuoteSQLIdentifier(TTestDatabase::Login());
        // The create sits in a do block that swallows duplicate_object and unique_violation, so a
        // login left by an earlier run is kept; the alter then sets its password to the verifier
        // either way.
        const QString script =
            installation + QStringLiteral(
                               "do $$ begin create role %1 login; exception when duplicate_object or unique_violation "
                               "then null; end $$;\nGo\nalter role %1 with login password %2;\nGo\n")
                               .arg(login, PgLiteral(verifier));
        // An empty string is the success value that callers test with isEmpty().
        return admin.RunRoleScript(script) ? QString() : QStringLiteral("roles: ") + admin.Error();
    }();
    return error;
}
