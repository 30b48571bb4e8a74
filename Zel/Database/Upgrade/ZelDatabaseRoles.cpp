/*
 * Builds PostgreSQL scripts as text: group and login roles created only where missing, passwords
 * set from verifiers computed locally with libpq, server-file roles revoked, database access
 * grants, and database creation. Statements are joined with "Go" lines so they can be split into
 * batches. Identifiers are double-quoted. PL/pgSQL bodies are dollar-quoted with a tag that does
 * not occur in them, so the body needs no escaping.
 */
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"

#include "Zel/Database/Schema/ZelSchemaRoles.h"
#include "Zel/Database/ZelDatabaseModule.h"

#include <libpq-fe.h>

#include <memory>

namespace {
// A body between dollar quotes whose tag does not occur in it.
QString dollarQuoted(const QString& body) {
    // Tags are tried as "$zel$", then "$zel1$", "$zel2$" and so on; a body containing "$zel$" but
    // not "$zel1$" is wrapped in "$zel1$".
    QString tag = QStringLiteral("$zel$");
    for (int n = 1; body.contains(tag); ++n)
        tag = QStringLiteral("$zel%1$").arg(n);
    return tag + body + tag;
}

// Creates the role unless it exists; two installations running at once
// may both try.
QString createRoleIfMissing(const QString& role, const QString& options) {
    // The exception handler turns an existing role into a no-op, so the script can be rerun. Role
    // and options are inserted as given, so the caller passes an already quoted role.
    return QStringLiteral("do ") +
           dollarQuoted(QStringLiteral("\nbegin\n    create role %1 %2;\n"
                                       "exception when duplicate_object or unique_violation then null;\nend\n")
                            .arg(role, options)) +
           u';';
}
}  // namespace

TZelDatabaseLogins TZelDatabaseLogins::FromInstallationParameters(const TInstallationParameters& p) {
    // Aggregate initialization fills the fields in declaration order, so this list must follow
    // TZelDatabaseLogins' field order.
    return {p.DatabaseLogin, p.DatabasePassword, p.SystemLogin, p.SystemPassword, p.KvarnLogin, p.KvarnPassword};
}

QString QuoteSQLIdentifier(const QString& name) {
    QString quoted = name;
    // Embedded double quotes are doubled: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString ZelPasswordVerifier(const QString& password) {
    // libpq computes the verifier as the server would; it needs a connection
    // object only to report errors, so one that never connects will do.
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectStart("zel_no_connection=1"), &PQfinish);
    // PQconnectStart returns null only when libpq cannot allocate the object; that gives an empty
    // verifier.
    if (!conn) return QString();
    const QByteArray bytes = password.toUtf8();
    // The user argument matters only to md5, so an empty one serves for SCRAM. The result is freed
    // with PQfreemem, and null on failure gives an empty string.
    const std::unique_ptr<char, decltype(&PQfreemem)> verifier(
        PQencryptPasswordConn(conn.get(), bytes.constData(), "", "scram-sha-256"), &PQfreemem);
    // A SCRAM verifier is ASCII text, so a Latin-1 decode keeps it intact.
    return verifier ? QString::fromLatin1(verifier.get()) : QString();
}

namespace {
// What a login role never has: it reaches the program's data, nothing of the server.
const QString kOnlyTheData = QStringLiteral("nosuperuser nocreatedb nocreaterole noreplication nobypassrls");

// Takes the role out of the roles that reach the server's files and programs.
QString revokeServerRoles(const QString& role, const QString& roleLiteral) {
    // Each of the three predefined roles is revoked only where pg_auth_members shows membership,
    // so rerunning the script, or running it for a role without them, does nothing. roleLiteral is
    // compared with rolname. The already quoted role sits inside the single-quoted execute string,
    // so its single quotes are doubled.
    return QStringLiteral("do ") +
           dollarQuoted(
               QStringLiteral("\ndeclare\n    server text;\nbegin\n"
                              "    foreach server in array array['pg_read_server_files', 'pg_write_server_files', "
                              "'pg_execute_server_program'] loop\n"
                              "        if exists (select 1 from pg_auth_members a join pg_roles g on g.oid = a.roleid "
                              "join pg_roles m on m.oid = a.member where g.rolname = server and m.rolname = %1) then\n"
                              "            execute 'revoke ' || quote_ident(server) || ' from %2';\n"
                              "        end if;\n    end loop;\nend\n")
                   .arg(roleLiteral, QString(role).replace(u'\'', QStringLiteral("''")))) +
           u';';
}
}  // namespace

QString CreateRolesScript(const TZelDatabaseLogins& logins) {
    struct TLogin {
        // References into logins, which outlive this local list.
        const QString& name;
        const QString& password;
        QString group;  // lower case, as the scripts' unquoted grants name it
    };
    const TLogin list[] = {{logins.ProductLogin, logins.ProductPassword, ZelProductRole().toLower()},
                           {logins.SystemLogin, logins.SystemPassword, QString()},
                           {logins.KvarnLogin, logins.KvarnPassword, ZelKvarnRole().toLower()}};
    QStringList statements;
    for (const TLogin& login : list) {
        // The first pass creates the nologin group roles before any login is granted to them. The
        // system login (empty group) and a login named like its group get no separate group role.
        if (!login.group.isEmpty() && login.group != login.name)
            statements << createRoleIfMissing(QuoteSQLIdentifier(login.group), QStringLiteral("nologin"));
    }
    for (const TLogin& login : list) {
        const QString verifier = ZelPasswordVerifier(login.password);
        // One failed verifier abandons the whole script, including statements already built.
        if (verifier.isEmpty()) return QString();
        const QString role = QuoteSQLIdentifier(login.name);
        // Create runs only when the role is missing; the alter always runs, so an existing role
        // also gets the new password and the same restrictions.
        statements << createRoleIfMissing(role, QStringLiteral("login ") + kOnlyTheData)
                   << QStringLiteral("alter role %1 with login %2 password %3;")
                          .arg(role, kOnlyTheData, QuotedSQLText(verifier))
                   << revokeServerRoles(role, QuotedSQLText(login.name));
        if (!login.group.isEmpty() && login.group != login.name)
            statements << QStringLiteral("grant %1 to %2;").arg(QuoteSQLIdentifier(login.group), role);
    }
    // The trailing Go closes the last batch too.
    return statements.join(QStringLiteral("\nGo\n")) + QStringLiteral("\nGo\n");
}

QString DatabaseAccessScript(const QString& database, const QString& group) {
    // Two batches: PUBLIC loses all database rights, then the group gets connect and temporary.
    return QStringLiteral(
               "revoke all on database %1 from public;\nGo\ngrant connect, temporary on database %1 to %2;\nGo\n")
        .arg(QuoteSQLIdentifier(database), QuoteSQLIdentifier(group));
}

QString CreateDatabaseStatement(const QString& database, const QString& owner) {
    // template0 lets the UTF8 encoding be set whatever template1's encoding is.
    return QStringLiteral("create database %1 owner %2 encoding 'UTF8' template template0;")
        .arg(QuoteSQLIdentifier(database), QuoteSQLIdentifier(owner));
}
