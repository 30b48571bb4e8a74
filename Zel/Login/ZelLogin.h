#pragma once
// Logging the current user in at start-up (two passes), the password check of
// the login dialog and the first-administrator offer.
#include <QString>

// First pass: find the user and write the login row; false when the login is
// disabled or the dialog was cancelled. Second pass: create an unknown
// account, release old locks, and with "AdminCheck" offer the first
// administrator's role; false without a user.
bool LogInCurrentUser(bool firstPass);
// The id of the user when the password is right; -1 otherwise. A user
// without a password passes only under the process's own account.
int CheckUserPassword(const QString& loginName, const QString& password);
// The same check for a user who is not at this machine (the database
// gateway's clients): a user without a password, or whose login is
// disabled, never passes.
int CheckRemoteUserPassword(const QString& loginName, const QString& password);
// With no administrator yet, asks the logged-in user whether to become one.
void CheckAdministrator();
bool AdministratorExists();
