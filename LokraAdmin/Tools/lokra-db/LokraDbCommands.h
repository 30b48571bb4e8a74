#pragma once
// The subcommands of lokra-db. Each reads the data sources from the program
// parameter list (GetDSN, GetAlternateDSN) and the logins and passwords from
// the installation parameters, and returns the process's exit status.

// Exit statuses.
constexpr int kExitOK = 0;            // done, or nothing to do
constexpr int kExitFailed = 1;        // failed; an upgrade changed nothing
constexpr int kExitUsage = 2;         // wrong command line
constexpr int kExitNeedsUpgrade = 3;  // status: the structure is behind this program
constexpr int kExitNewer = 4;         // the structure is newer than this program

int RunInstallCommand();
int RunUpgradeCommand();
int RunStatusCommand();
