#pragma once
// Installing databases: the scripts the program carries, running them on a
// connection, and the roles. The structure upgrade at start-up runs the same
// upgrade scripts. A product says which scripts make its databases and in
// which order its structure steps run.
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"
#include "Zel/Core/ZelLog.h"

#include <QList>
#include <QString>

#include <functional>

struct TZelStructureStep {
    QString Script;     // "ZELCOMMON13"
    int StructureCode;  // VersionCode of the structure in VersionInfo
    int Major;
    int Minor;
};

class TZelDatabaseInstaller {
public:
    // An upgrade script ("ZELCOMMON13", held as ":/sql/upgrade/NAME.sql") or
    // an installation script (":/sql/install/NAME.sql"); a null text when the
    // program carries none of that name.
    static QString UpgradeScript(const QString& name);
    static QString InstallationScript(const QString& name);

    // Runs the batches of a script one at a time with ExecuteSQL on the
    // current connection, each written to sqlLog first when one is given,
    // and stops at the first that fails. The caller holds the transaction.
    static bool RunScript(const QString& script, IZelLog* sqlLog = nullptr);

    // These run on the current connection, each in one transaction (or in
    // the caller's, when it holds one: see TZelTransaction).
    // An installation script by name; false when there is none.
    static bool RunInstallationScript(const QString& name, IZelLog* sqlLog = nullptr);
    // Each step's script, then its version row with UpdateVersionInfo.
    static bool InstallStructureSteps(const QList<TZelStructureStep>& steps, IZelLog* sqlLog = nullptr);
    // Never logged: the script carries password verifiers.
    static bool CreateRoles(const TZelDatabaseLogins& logins);

    // Runs `work` in one transaction on a connection of its own (the
    // alternate connection, selected meanwhile): commits when it returns
    // true, rolls back otherwise, and closes the connection again.
    static bool RunInTransaction(const QString& dsn, const QString& login, const QString& password,
                                 const std::function<bool()>& work);
};
