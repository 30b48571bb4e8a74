#pragma once
// The database logins of an installation as PostgreSQL roles: the product's
// login, the system login that owns the product database and runs its
// structure upgrades, and the back-office login. The scripts grant to the
// roles "lokra" and "kvarn"; the product and back-office logins are made
// members of them.
#include "Zel/Core/InstallationParameters.h"

#include <QString>

struct TZelDatabaseLogins {
    QString ProductLogin;
    QString ProductPassword;
    QString SystemLogin;
    QString SystemPassword;
    QString KvarnLogin;
    QString KvarnPassword;

    static TZelDatabaseLogins FromInstallationParameters(const TInstallationParameters& parameters);
};

// A login role name or any other identifier, quoted for SQL: "Lokra".
QString QuoteSQLIdentifier(const QString& name);

// The password verifier the server stores (SCRAM-SHA-256 with a fresh salt),
// computed here so that the password itself never reaches the server, its
// log or ours. Empty when it cannot be computed.
QString ZelPasswordVerifier(const QString& password);

// A script (batches separated by "Go") that creates the roles the scripts
// grant to and the three login roles, or sets the passwords of those that
// exist. The login roles get no rights beyond the program's data: no
// superuser, no creating databases or roles, no replication, none of the
// server's files (taken away where a role had them). It runs as a
// superuser, in or outside a transaction, any number of times. Empty when a
// verifier fails.
QString CreateRolesScript(const TZelDatabaseLogins& logins);
// A script that lets only group (and the owner) connect to the database.
QString DatabaseAccessScript(const QString& database, const QString& group);

// Creates a database owned by `owner`; runs outside a transaction.
QString CreateDatabaseStatement(const QString& database, const QString& owner);
