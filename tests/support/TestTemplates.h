#pragma once
// The template databases the product's test databases are copied from
// (CREATE DATABASE ... TEMPLATE, far quicker than running the scripts): a
// product database at the newest structure, installed by the program's
// installer through the ODBC back end as the system login, and a back-office
// database whose script the superuser ran, as an installation may.
//
// Each CTest run renews them first (RenewTestTemplates, from a program that
// links the same installer), so that no run copies what an older build's
// installer made. They are named after the scripts the build carries and the
// roles they grant to, and a test program installs them when they are
// missing, under a lock of the server that makes the others wait: run by
// hand, a program does not copy templates of other scripts either.
#include <QString>

struct TTestTemplates {
    QString Product;
    QString Kvarn;
};

// Throws std::runtime_error when they cannot be installed.
const TTestTemplates& InstalledTestTemplates();

// Keeps the templates when a build of the same identity made them, and else
// installs them anew, marked with it. Throws std::runtime_error on failure.
void RenewTestTemplates(const QString& build);
