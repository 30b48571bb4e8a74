#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"

#include "Zel/Database/Schema/ZelSchemaRoles.h"
#include "Zel/Database/ZelDatabaseModule.h"

#include <libpq-fe.h>

#include <memory>

namespace {
// A body between dollar quotes whose tag does not occur in it.
QString dollarQuoted(const QString& body) {
    QString tag = QStringLiteral("$zel$");
    for (int n = 1; body.contains(tag); ++n) tag = QStringLiteral("$zel%1$").arg(n);
    return tag + body + tag;
}

// Creates the role unless it exists; two installations running at once
// may both try.
QString createRoleIfMissing(const QString& role, const QString& options) {
    return QStringLiteral("do ") +
           dollarQuoted(QStringLiteral("\nbegin\n    create role %1 %2;\n"
                                       "exception when duplicate_object or unique_violation then null;\nend\n")
                            .arg(role, options)) +
           u';';
}
}  // namespace

TZelDatabaseLogins TZelDatabaseLogins::FromInstallationParameters(const TInstallationParameters& p) {
    return {p.DatabaseLogin, p.DatabasePassword, p.SystemLogin, p.SystemPassword, p.KvarnLogin, p.KvarnPassword};
}

QString QuoteSQLIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString ZelPasswordVerifier(const QString& password) {
    // libpq computes the verifier as the server would; it needs a connection
    // object only to report errors, so one that never connects will do.
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectStart("zel_no_connection=1"), &PQfinish);
    if (!conn) return QString();
    const QByteArray bytes = password.toUtf8();
    const std::unique_ptr<char, decltype(&PQfreemem)> verifier(
        PQencryptPasswordConn(conn.get(), bytes.constData(), "", "scram-sha-256"), &PQfreemem);
    return verifier ? QString::fromLatin1(verifier.get()) : QString();
}

QString CreateRolesScript(const TZelDatabaseLogins& logins) {
    struct TLogin {
        const QString& name;
        const QString& password;
        QString group;  // lower case, as the scripts' unquoted grants name it
    };
    const TLogin list[] = {{logins.ProductLogin, logins.ProductPassword, ZelProductRole().toLower()},
                           {logins.SystemLogin, logins.SystemPassword, QString()},
                           {logins.KvarnLogin, logins.KvarnPassword, ZelKvarnRole().toLower()}};
    QStringList statements;
    for (const TLogin& login : list) {
        if (!login.group.isEmpty() && login.group != login.name)
            statements << createRoleIfMissing(QuoteSQLIdentifier(login.group), QStringLiteral("nologin"));
    }
    for (const TLogin& login : list) {
        const QString verifier = ZelPasswordVerifier(login.password);
        if (verifier.isEmpty()) return QString();
        const QString role = QuoteSQLIdentifier(login.name);
        statements << createRoleIfMissing(role, QStringLiteral("login"))
                   << QStringLiteral("alter role %1 with login password %2;").arg(role, QuotedSQLText(verifier));
        if (!login.group.isEmpty() && login.group != login.name)
            statements << QStringLiteral("grant %1 to %2;").arg(QuoteSQLIdentifier(login.group), role);
    }
    return statements.join(QStringLiteral("\nGo\n")) + QStringLiteral("\nGo\n");
}

QString CreateDatabaseStatement(const QString& database, const QString& owner) {
    return QStringLiteral("create database %1 owner %2 encoding 'UTF8' template template0;")
        .arg(QuoteSQLIdentifier(database), QuoteSQLIdentifier(owner));
}
