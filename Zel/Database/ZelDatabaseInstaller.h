#pragma once
// Installing the databases: the scripts the program carries, the order in
// which they take the product database from its base layer to the newest
// structure, and running them on a connection. The structure upgrade at
// start-up runs the same upgrade scripts.
//
// A new installation, step by step:
//   1. as a superuser: CreateRoles, then CreateDatabaseStatement for the
//      product database and the back-office database (owner: the system login);
//   2. as the system login on the product database, in one transaction:
//      InstallProductBaseLayer (or InstallProductDatabase for the newest structure);
//   3. on the back-office database, in one transaction: InstallKvarnSchema.
#include "Zel/Database/ZelDatabaseRoles.h"
#include "Zel/ZelLog.h"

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
    // An upgrade script ("ZELCOMMON13") or an installation script
    // ("ProductBaseLayer", "Kvarn"); a null text when the program has none.
    static QString UpgradeScript(const QString& name);
    static QString InstallationScript(const QString& name);

    // The base layer leaves ZelCommon 1.2, ZelStrings 1.0 and Lokra 1.0;
    // these steps lead to Lokra 2.1 in the order the structure upgrade runs
    // them. Each step's version is written with UpdateVersionInfo after its script.
    static const QList<TZelStructureStep>& ProductStructureSteps();

    // Runs the batches of a script one at a time with ExecuteSQL on the
    // current connection, each written to sqlLog first when one is given,
    // and stops at the first that fails. The caller holds the transaction.
    static bool RunScript(const QString& script, IZelLog* sqlLog = nullptr);

    // These run on the current connection, each in one transaction (or in
    // the caller's, when it holds one: see TZelTransaction).
    static bool InstallProductBaseLayer(IZelLog* sqlLog = nullptr);
    // Every structure step with its version row, on the base layer.
    static bool InstallStructureSteps(IZelLog* sqlLog = nullptr);
    // The base layer and every structure step.
    static bool InstallProductDatabase(IZelLog* sqlLog = nullptr);
    static bool InstallKvarnSchema(IZelLog* sqlLog = nullptr);
    // Never logged: the script carries password verifiers.
    static bool CreateRoles(const TZelDatabaseLogins& logins);

    // Runs `work` in one transaction on a connection of its own (the
    // alternate connection, selected meanwhile): commits when it returns
    // true, rolls back otherwise, and closes the connection again.
    static bool RunInTransaction(const QString& dsn, const QString& login, const QString& password,
                                 const std::function<bool()>& work);
};
