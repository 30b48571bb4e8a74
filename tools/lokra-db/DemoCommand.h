#pragma once
// `lokra-db demo ARGS...`: fills the installed databases with demo data.
// `args` are the words after "demo". The program parameter list already
// holds them (with "--name" written "-name"), so GetDSN("Lokra") and
// GetAlternateDSN("Kvarn") answer --dsn and --alternatedsn, and the
// installation parameters hold the logins. Returns the exit status.
#include <QStringList>

int RunDemoCommand(const QStringList& args);
