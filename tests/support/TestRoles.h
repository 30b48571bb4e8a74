#pragma once
// The roles the tests log in as, made once per test program on the private
// server: the installation's logins (InstallationParameters(), as the
// programs under test take them: `eval "$(scripts/dev-db env)"` gives the
// tests roles of their own, named apart from the demo's, with generated
// passwords) with the group roles the scripts grant to, and the test login
// that owns the scratch databases (TTestDatabase::Login()). The built-in
// logins are refused: the roles of those names are the demo's.
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"

#include <QString>

// A role a test logs in as.
struct TTestLogin {
    QString Name;
    QString Password;
};

const TZelDatabaseLogins& TestLogins();
// The system login, which owns the product's databases, and the program's login.
TTestLogin SystemTestLogin();
TTestLogin ProductTestLogin();

// Empty when the roles are there, else why they are not.
const QString& EnsureTestRoles();
