#pragma once
// Logging the current user in at start-up (two passes), the password check of
// the login dialog and the first-administrator offer.
#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// First pass: find the user and write the login row; false when the login is
// disabled or the dialog was cancelled. Second pass: create an unknown
// account, release old locks, and with "AdminCheck" offer the first
// administrator's role; false without a user.
bool LogInCurrentUser(bool firstPass);
// The id of the user when the password is right; -1 otherwise. A user
// without a password passes only under the process's own account. Every
// check costs one password hash, whether the user exists or not, so that
// the time taken does not tell; a password still stored in plain text is
// stored as a salted hash once it has been given right.
int CheckUserPassword(const QString& loginName, const QString& password);

// A user who is not at this machine (the database gateway's clients), as
// the check found him.
struct TZelRemoteUser {
    int UserID = -1;  // -1: refused
    bool Administrator = false;
    // Changes when the user's password, login right or administrator's right
    // changes (no password in it).
    QByteArray Stamp;
};
// The same check for such a user: a user without a password, or whose
// login is disabled, never passes.
TZelRemoteUser CheckRemoteUser(const QString& loginName, const QString& password);
int CheckRemoteUserPassword(const QString& loginName, const QString& password);
// The stamps the users have now; a user who no longer exists is left out.
// One query; std::nullopt when it fails.
std::optional<std::map<int, QByteArray>> RemoteUserStamps(const std::vector<int>& userIDs);
// With no administrator yet, asks the logged-in user whether to become one.
void CheckAdministrator();
bool AdministratorExists();
