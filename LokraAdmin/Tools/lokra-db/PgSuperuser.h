#pragma once
// The superuser's session through libpq, reached the way libpq reaches a
// server by default: PGHOST, PGPORT, PGUSER (and PGPASSWORD or a password
// file when the server asks for a password). Creating roles and databases needs it.
#include "LokraAdmin/Tools/lokra-db/PgConnection.h"
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"

class TPgSuperuser : public TPgConnection {
public:
    // Connected to `database` (the maintenance database by default).
    explicit TPgSuperuser(const QString& database = QStringLiteral("postgres"));

    // The login roles of the installation, their passwords set to the
    // installation's; safe to run while another installation does the same.
    bool CreateRoles(const TZelDatabaseLogins& logins);
    // A script that creates or alters roles, run as CreateRoles runs its own.
    bool RunRoleScript(const QString& script);
    bool DatabaseExists(const QString& database);
    // Creates the database owned by `owner` unless it exists; `created`
    // tells which.
    bool CreateDatabase(const QString& database, const QString& owner, bool& created);
    bool DropDatabase(const QString& database);
};
