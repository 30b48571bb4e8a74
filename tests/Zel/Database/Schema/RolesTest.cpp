// Logins created by the role script, through the ODBC driver.
#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "tests/support/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
// Connects to the server's postgres database rather than a schema database, so only the login and
// password are tested. The connection closes when the function returns.
bool canLogIn(const QString& login, const QString& password) {
    TSchemaConnection connection(QStringLiteral("postgres"), login, password);
    return connection.Connected();
}
}  // namespace

TEST(Roles, LoginsWithTheirPasswords) {
    // EnsureTestRoles reports a problem as text, and an empty string means the roles are ready.
    ASSERT_EQ(EnsureTestRoles(), QString());
    const TZelDatabaseLogins& l = TestLogins();
    const struct {
        const QString& login;
        const QString& password;
    } cases[] = {
        {l.ProductLogin, l.ProductPassword}, {l.SystemLogin, l.SystemPassword}, {l.KvarnLogin, l.KvarnPassword}};
    for (const auto& c : cases) {
        EXPECT_TRUE(canLogIn(c.login, c.password)) << c.login.toStdString();
        // Appending one character gives a wrong password, which must be refused for each of the
        // three logins.
        EXPECT_FALSE(canLogIn(c.login, c.password + u'x')) << c.login.toStdString();
    }
    // Running the script again keeps the roles and sets the passwords anew.
    TPgSuperuser admin;
    EXPECT_TRUE(admin.RunScript(CreateRolesScript(l))) << admin.Error().toStdString();
    EXPECT_TRUE(canLogIn(l.ProductLogin, l.ProductPassword));
    // Quoted names of the three logins, for the in-lists of the catalogue queries below.
    const QString logins = PgLiteral(l.ProductLogin) + u',' + PgLiteral(l.SystemLogin) + u',' + PgLiteral(l.KvarnLogin);
    // Each membership is listed as group>member, ordered by group name. The expected text holds
    // exactly two memberships, kvarn over the back-office login and lokra over the product login,
    // so the system login belongs to no role at all.
    EXPECT_EQ(admin.Value("select string_agg(g.rolname || '>' || m.rolname, ',' order by g.rolname) "
                          "from pg_auth_members a join pg_roles g on g.oid = a.roleid "
                          "join pg_roles m on m.oid = a.member where m.rolname in (" +
                          logins + ")"),
              QStringLiteral("kvarn>%1,lokra>%2").arg(l.KvarnLogin, l.ProductLogin));
    // Nothing of the server: the script takes back what a role was given.
    ASSERT_TRUE(admin.Exec(QStringLiteral("alter role %1 createrole; grant pg_execute_server_program to %1")
                               .arg(QuoteSQLIdentifier(l.ProductLogin))));
    // The script runs again after the product login was given createrole and
    // pg_execute_server_program.
    EXPECT_TRUE(admin.RunScript(CreateRolesScript(l))) << admin.Error().toStdString();
    // bool_or over the three logins is "f" only when none of them has any of these attributes or
    // memberships.
    EXPECT_EQ(admin.Value("select bool_or(rolsuper or rolcreaterole or rolcreatedb or rolreplication or rolbypassrls "
                          "or pg_has_role(oid, 'pg_read_server_files', 'member') "
                          "or pg_has_role(oid, 'pg_write_server_files', 'member') "
                          "or pg_has_role(oid, 'pg_execute_server_program', 'member')) "
                          "from pg_roles where rolname in (" +
                          logins + ")"),
              "f");
}

TEST(Roles, VerifierOfAPasswordBeyondAscii) {
    // The verifier is made the way the server makes its own, so a password
    // with letters beyond ASCII, composed or not, logs in.
    TPgSuperuser admin;
    const QString password = QStringLiteral("Smörgås ½ m\u00E5l");
    // The process id in the name keeps test programs running at the same time from clashing on one
    // role.
    const QString role = QStringLiteral("zeltest_password_%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(
        admin.Exec(QStringLiteral("create role %1 login password '%2'").arg(role, ZelPasswordVerifier(password))))
        << admin.Error().toStdString();
    EXPECT_TRUE(canLogIn(role, password));
    // "a" followed by U+030A is the decomposed form of the "å" at the end of the password that
    // made the verifier.
    EXPECT_TRUE(canLogIn(role, QStringLiteral("Smörgås ½ ma\u030Al")));
    // The same letters without their diacritics are a different password and must be refused.
    EXPECT_FALSE(canLogIn(role, QStringLiteral("Smorgas ½ mal")));
    admin.Exec(QStringLiteral("drop role %1").arg(role));
}
