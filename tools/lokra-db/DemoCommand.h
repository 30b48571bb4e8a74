#pragma once
#include <QStringList>

// lokra-db demo [--scale N] [--seed S] [--date YYYY-MM-DD] [--replace]
//               [--dsn NAME] [--alternatedsn NAME]
// Fills the product database and the back-office database with a demo data
// set. Returns the process exit code.
int RunDemoCommand(const QStringList& args);
