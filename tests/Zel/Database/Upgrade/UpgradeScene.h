#pragma once
// What an upgrade test starts from: a fresh product database with a user
// logged in (1, "Anna Berg") and the program's connection to it.
#include "LokraAdmin/Database/LokraDatabaseStructureUpgrader.h"
#include "tests/support/UpgradeTestDatabase.h"

#include <optional>

struct TUpgradeScene {
    explicit TUpgradeScene(const QString& suite, const QString& lastScript = QString(),
                           TZelDatabaseConnectionType type = ctODBCPrefetch)
        : Db(suite, lastScript) {
        if (!Db.Error().isEmpty() || !Db.AddLoggedInUser(1, QStringLiteral("Anna"), QStringLiteral("Berg"))) return;
        BackEnd.emplace(Db.DSN(), ProductTestLogin(), type);
    }
    // Empty when the scene is set, else what failed.
    QString Error() const {
        if (!Db.Error().isEmpty()) return Db.Error();
        return BackEnd && BackEnd->Connected() ? QString() : QStringLiteral("no connection");
    }

    TUpgradeTestDatabase Db;
    std::optional<TTestBackEnd> BackEnd;  // as the program connects
};

struct TUpgradeRun {
    bool Result = false;    // StructureOK
    bool Complete = false;  // UpgradeComplete
};

// The structure check as the program runs it at start, for the given user
// (by default user 1, logged in).
inline TUpgradeRun RunStructureOK(const TUpgradeTestDatabase& db, IZelUpgradeUser* user = nullptr) {
    TZelSingleUserLock loggedIn(1, true);
    const auto upgrader = TDatabaseStructureUpgraderLokra::CreateLatest(
        db.DSN(), TUpgradeTestDatabase::Logins().SystemLogin, TUpgradeTestDatabase::Logins().SystemPassword);
    TUpgradeRun run;
    run.Result = upgrader->StructureOK(user ? *user : loggedIn);
    run.Complete = upgrader->UpgradeComplete();
    return run;
}
