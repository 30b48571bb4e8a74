#pragma once
// The template databases the product's test databases are copied from
// (CREATE DATABASE ... TEMPLATE, far quicker than running the scripts): a
// product database at the newest structure, installed by the program's
// installer through the ODBC back end as the system login, and a back-office
// database whose script the superuser ran, as an installation may.
//
// They are named after the scripts this build carries and the roles they
// grant to, so the test programs of one run, and of later runs with the same
// scripts, install them once: whichever program comes first installs them
// while the others wait on a lock of the server, and templates of other
// scripts are dropped then.
#include <QString>

struct TTestTemplates {
    QString Product;
    QString Kvarn;
};

// Throws std::runtime_error when they cannot be installed.
const TTestTemplates& InstalledTestTemplates();
