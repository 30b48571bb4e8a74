#pragma once
// Installing the product's databases.
//
// A new installation, step by step:
//   1. as a superuser: TZelDatabaseInstaller::CreateRoles, then
//      CreateDatabaseStatement for the product database and the back-office
//      database (owner: the system login);
//   2. as the system login on the product database, in one transaction:
//      InstallProductBaseLayer (or InstallProductDatabase for the newest structure);
//   3. on the back-office database, in one transaction: InstallKvarnSchema.
#include "Zel/Database/Upgrade/ZelDatabaseInstaller.h"

class TLokraDatabaseInstaller {
public:
    // The base layer leaves ZelCommon 1.2, ZelStrings 1.0 and Lokra 1.0;
    // these steps lead to Lokra 2.1 in the order the structure upgrade runs
    // them. Each step's version is written with UpdateVersionInfo after its script.
    static const QList<TZelStructureStep>& ProductStructureSteps();

    // Each in one transaction on the current connection (or in the caller's).
    static bool InstallProductBaseLayer(IZelLog* sqlLog = nullptr);
    // Every structure step with its version row, on the base layer.
    static bool InstallStructureSteps(IZelLog* sqlLog = nullptr);
    // The base layer and every structure step.
    static bool InstallProductDatabase(IZelLog* sqlLog = nullptr);
    static bool InstallKvarnSchema(IZelLog* sqlLog = nullptr);
};
