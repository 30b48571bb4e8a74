#pragma once
// A new installation on a server: the login roles, the product database and
// the back-office database (created when missing, owned by the system
// login), the product's base layer in an empty product database and the
// back-office schema in an empty back-office database. What exists already
// is left as it is, so running it again changes nothing but the passwords.
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"
#include "Zel/Core/ZelLog.h"

#include <functional>

enum class TLokraDbInstallResult { Installed, LeftAlone, Failed };

class TLokraDbInstall {
public:
    TLokraDbInstall(const TZelDatabaseLogins& logins, IZelLog& log) : mLogins(logins), mLog(log) {}

    // As the superuser of the environment (TPgSuperuser).
    bool CreateRolesAndDatabases(const QString& productDatabase, const QString& kvarnDatabase);
    // As the system login through the data source; needs this thread's back end.
    TLokraDbInstallResult InstallProductBaseLayer(const QString& productDSN);
    TLokraDbInstallResult InstallKvarnSchema(const QString& kvarnDSN);

private:
    TLokraDbInstallResult InstallIntoEmpty(const QString& dsn, const QString& what,
                                           const std::function<bool()>& install);

    const TZelDatabaseLogins& mLogins;
    IZelLog& mLog;
};
