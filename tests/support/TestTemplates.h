#pragma once
// The template databases the product's test databases are copied from
// (CREATE DATABASE ... TEMPLATE, far quicker than running the scripts): a
// product database at the newest structure, installed by the program's
// installer through the ODBC back end as the system login, and a back-office
// database whose script the superuser ran, as an installation may.
//
// Each CTest run drops them first (DropTestTemplates), so that this build's
// installer makes them; the test programs of the run install them once:
// whichever comes first installs them while the others wait on a lock of the
// server. They are named after the scripts the build carries and the roles
// they grant to, so a program run by hand after other changes does not copy
// stale ones either.
#include <QString>

struct TTestTemplates {
    QString Product;
    QString Kvarn;
};

// Throws std::runtime_error when they cannot be installed.
const TTestTemplates& InstalledTestTemplates();

// Drops every template; throws std::runtime_error when that fails.
void DropTestTemplates();
