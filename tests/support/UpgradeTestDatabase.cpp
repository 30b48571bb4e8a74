#include "tests/Zel/Database/Upgrade/UpgradeTestDatabase.h"

#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "Zel/Core/InstallationParameters.h"
#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"

#include <QCoreApplication>
#include <QProcess>

#include <atomic>

namespace {
QString environment(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
}  // namespace

const TZelDatabaseLogins& TUpgradeTestDatabase::Logins() {
    static const TZelDatabaseLogins logins = TZelDatabaseLogins::FromInstallationParameters(TInstallationParameters());
    return logins;
}

TUpgradeTestDatabase::TUpgradeTestDatabase(const QString& suite, const QString& lastScript) {
    static std::atomic<int> counter{0};
    mName = QStringLiteral("lokra_upgrade_%1_%2_%3")
                .arg(suite.toLower())
                .arg(QCoreApplication::applicationPid())
                .arg(counter++);
    TPgSuperuser admin;
    static const bool rolesCreated = admin.CreateRoles(Logins());
    bool created = false;
    if (!rolesCreated || !admin.CreateDatabase(mName, Logins().SystemLogin, created) || !created) {
        mError = QStringLiteral("roles or database: ") + admin.Error();
        return;
    }
    QString script = TZelDatabaseInstaller::InstallationScript(QStringLiteral("ProductBaseLayer"));
    if (!lastScript.isEmpty()) {
        for (const TZelStructureStep& step : TLokraDatabaseInstaller::ProductStructureSteps()) {
            script += QStringLiteral("\nGo\n") + TZelDatabaseInstaller::UpgradeScript(step.Script) +
                      QStringLiteral("\nGo\nselect UpdateVersionInfo(%1, 1, %2, %3);\nGo\n")
                          .arg(step.StructureCode)
                          .arg(step.Major)
                          .arg(step.Minor);
            if (step.Script == lastScript) break;
        }
    }
    if (!Exec(script)) mError = QStringLiteral("install: ") + mError;
}

TUpgradeTestDatabase::~TUpgradeTestDatabase() {
    if (!mName.isEmpty()) TPgSuperuser().DropDatabase(mName);
}

QString TUpgradeTestDatabase::DSN() const {
    return QStringLiteral("Driver={PostgreSQL Unicode};Servername=127.0.0.1;Port=%1;Database=%2")
        .arg(environment("PGPORT", QStringLiteral("5432")), mName);
}

bool TUpgradeTestDatabase::Exec(const QString& sql) {
    TPgSuperuser session(mName);
    const bool ok =
        session.Exec(QStringLiteral("set role ") + QuoteSQLIdentifier(Logins().SystemLogin)) && session.RunScript(sql);
    if (!ok) mError = session.Error();
    return ok;
}

QString TUpgradeTestDatabase::Value(const QString& sql) { return TPgSuperuser(mName).Value(sql); }

QString TUpgradeTestDatabase::Versions() {
    return Value(QStringLiteral(
        "select string_agg(VersionCode || ':' || Major || '.' || Minor, ',' order by VersionCode) from VersionInfo"));
}

QString TUpgradeTestDatabase::Schema() const {
    QProcess dump;
    dump.start(environment("LOKRA_PGBIN", QStringLiteral("/usr/lib/postgresql/15/bin")) + QStringLiteral("/pg_dump"),
               {QStringLiteral("--schema-only"), QStringLiteral("--dbname=") + mName});
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0)
        return QStringLiteral("pg_dump failed: ") + QString::fromUtf8(dump.readAllStandardError());
    QStringList lines = QString::fromUtf8(dump.readAllStandardOutput()).split(u'\n');
    // A fresh random key guards each dump.
    lines.removeIf([](const QString& line) {
        return line.startsWith(QLatin1String("\\restrict")) || line.startsWith(QLatin1String("\\unrestrict"));
    });
    return lines.join(u'\n');
}

bool TUpgradeTestDatabase::AddLoggedInUser(int userID, const QString& firstName, const QString& lastName) {
    return Exec(
        QStringLiteral("insert into ZelUser (ZelUserID, LoginName, FirstName, LastName) values (%1, 'u%1', "
                       "%2, %3);\nGo\ninsert into ZelLoggedInUser (AUserID, LogInDate) values (%1, "
                       "localtimestamp);\nGo\n")
            .arg(userID)
            .arg(QuotedSQLText(firstName), lastName.isNull() ? QStringLiteral("null") : QuotedSQLText(lastName)));
}

TUpgradeTestBackEnd::TUpgradeTestBackEnd(const TUpgradeTestDatabase& database, TZelDatabaseConnectionType type) {
    if (!CreateZelDatabase(type)) return;
    mConnected = MakeDatabaseConnection(database.DSN(), TUpgradeTestDatabase::Logins().ProductLogin,
                                        TUpgradeTestDatabase::Logins().ProductPassword);
}

TUpgradeTestBackEnd::~TUpgradeTestBackEnd() {
    CloseDatabaseConnection();
    FreeZelDatabase();
}
