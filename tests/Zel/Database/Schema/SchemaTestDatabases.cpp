#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "Zel/Database/ZelDatabaseInstaller.h"
#include "Zel/InstallationParameters.h"

#include <gtest/gtest.h>

#include <memory>

const TZelDatabaseLogins& TestLogins() {
    static const TZelDatabaseLogins logins = TZelDatabaseLogins::FromInstallationParameters(TInstallationParameters());
    return logins;
}

QString EnsureRoles() {
    static const QString error = [] {
        TPgSession admin = TPgSession::Superuser(QStringLiteral("postgres"));
        if (!admin.Connected()) return QStringLiteral("no server (eval \"$(scripts/dev-db env)\"): ") + admin.Error();
        return admin.RunScript(CreateRolesScript(TestLogins())) ? QString() : admin.Error();
    }();
    return error;
}

TPgSession SystemSession(const QString& database) {
    TPgSession session = TPgSession::Superuser(database);
    session.Exec(QStringLiteral("set role %1").arg(QuoteSQLIdentifier(TestLogins().SystemLogin)));
    return session;
}

QString InstallBaseLayer(const QString& database) {
    TPgSession session = SystemSession(database);
    if (!session.RunScript(TZelDatabaseInstaller::InstallationScript(QStringLiteral("ProductBaseLayer"))))
        return QStringLiteral("base layer: ") + session.Error();
    return QString();
}

QString RunStructureSteps(const QString& database) {
    TPgSession session = SystemSession(database);
    for (const TZelStructureStep& step : TZelDatabaseInstaller::ProductStructureSteps()) {
        // As the upgrade does: the script and the new version in one transaction.
        const QString script = TZelDatabaseInstaller::UpgradeScript(step.Script) +
                               QStringLiteral("\nGo\nselect UpdateVersionInfo(%1, 1, %2, %3);\n")
                                   .arg(step.StructureCode)
                                   .arg(step.Major)
                                   .arg(step.Minor);
        if (!session.RunScript(script)) return step.Script + QStringLiteral(": ") + session.Error();
    }
    return QString();
}

namespace {
// Databases live until the program ends.
std::unique_ptr<TScratchDatabase>& keep(std::unique_ptr<TScratchDatabase> database) {
    static std::vector<std::unique_ptr<TScratchDatabase>> databases;
    databases.push_back(std::move(database));
    return databases.back();
}

QString failed(const QString& what, const QString& error) {
    ADD_FAILURE() << what.toStdString() << ": " << error.toStdString();
    return QString();
}
}  // namespace

const QString& ProductDatabase() {
    static const QString name = []() -> QString {
        if (const QString e = EnsureRoles(); !e.isEmpty()) return failed(QStringLiteral("roles"), e);
        const auto& db = keep(std::make_unique<TScratchDatabase>(QStringLiteral("product"), TestLogins().SystemLogin));
        if (!db->Created()) return failed(QStringLiteral("create database"), db->Name());
        QString e = InstallBaseLayer(db->Name());
        if (e.isEmpty()) e = RunStructureSteps(db->Name());
        if (!e.isEmpty()) return failed(QStringLiteral("install"), e);
        return db->Name();
    }();
    return name;
}

const QString& KvarnDatabase() {
    static const QString name = []() -> QString {
        if (const QString e = EnsureRoles(); !e.isEmpty()) return failed(QStringLiteral("roles"), e);
        const auto& db = keep(std::make_unique<TScratchDatabase>(QStringLiteral("kvarn"), TestLogins().SystemLogin));
        if (!db->Created()) return failed(QStringLiteral("create database"), db->Name());
        // Installed by the superuser: the objects must end up the owner's.
        TPgSession session = TPgSession::Superuser(db->Name());
        if (!session.RunScript(TZelDatabaseInstaller::InstallationScript(QStringLiteral("Kvarn"))))
            return failed(QStringLiteral("install"), session.Error());
        return db->Name();
    }();
    return name;
}
