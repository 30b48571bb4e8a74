#pragma once
// `lokra-db demo ARGS...`: fills the installed databases with demo data.
//   [--scale N] [--seed S] [--date YYYY-MM-DD] [--replace] [--dsn NAME] [--alternatedsn NAME]
// `args` are the words after "demo" (a leading "demo" is skipped); switches
// are read as the program reads its own ("-", "--" or "/", any case). The
// data sources default to "Lokra" and "Kvarn" and the logins are the
// installation's, as for LokraAdmin. Returns the exit status: 0 done, 1
// failed or refused (databases that hold data, without --replace), 2 wrong
// command line.
#include <QStringList>

int RunDemoCommand(const QStringList& args);
