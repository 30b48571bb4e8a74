#pragma once
// Installed databases shared by the tests of one program, created on first
// use and dropped when the program ends: the product database with its base
// layer only or brought to the newest structure, and the back-office database.
#include "tests/Zel/Database/Schema/PgSession.h"

#include "Zel/Database/ZelDatabaseRoles.h"

// The logins with the installation's default passwords.
const TZelDatabaseLogins& TestLogins();

// Creates the roles (once per program). Returns an error text, empty on success.
QString EnsureRoles();

// Install into `database` as the system login, each script in one
// transaction: the base layer, and every structure step with its version
// row. They return an error text, empty on success.
QString InstallBaseLayer(const QString& database);
QString RunStructureSteps(const QString& database);

// A fresh product database at the newest structure and a back-office
// database installed by the superuser; null strings when installing failed
// (the failure is reported by a test assertion).
const QString& ProductDatabase();
const QString& KvarnDatabase();

// A superuser session on the database, acting as the system login.
TPgSession SystemSession(const QString& database);
