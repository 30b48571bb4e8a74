/*
 * Checks logins and offers the first administrator's role. LogInCurrentUser drives the shared
 * TUserInfo through its lookup, Load and LogIn steps in two passes. The login dialog's check and
 * the remote check share checkPassword, which reads the user's row, compares the password by its
 * stored type and returns the user with a stamp. The stamp is a SHA-256 over the fields that
 * decide a remote session, and RemoteUserStamps computes it the same way for many users, so a
 * caller can compare a remembered stamp with the current one.
 */
#include "Zel/Login/ZelLogin.h"

#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Login/ZelPassword.h"
#include "Zel/Login/ZelUserInfo.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {
const QString kAdministratorExists = QStringLiteral("Det finns redan ett administratörskonto");

// Both the path where an administrator already exists and a lost race in CheckAdministrator end
// here; the AdminCheck switch's companion SilentAdminCheckFail suppresses the dialog.
void reportAdministratorExists() {
    if (!HasCommandLineSwitch(QStringLiteral("SilentAdminCheckFail"))) ShowMessageDialog(kAdministratorExists);
}
}  // namespace

// The first pass looks the user up only if the session holds no id yet, and refuses a disabled
// login before any row is written. Its result tells only whether the dialog was cancelled, so a
// pass that found no user and was not cancelled still returns true. The second pass runs Load and
// returns whether a user id is now set.
bool LogInCurrentUser(bool firstPass) {
    TUserInfo& user = UserInfo();
    if (user.UserID() == -1) user.GetCurrentUserID();
    if (user.DisabledLogin()) {
        ShowMessageDialog(
            QStringLiteral("Detta inloggningsnamn är spärrat för inloggning. Kontakta din administratör!"));
        return false;
    }
    if (!firstPass) user.Load();
    // LogIn throws when already logged in or without a user, so both are checked before calling
    // it.
    if (!user.LoggedIn() && user.UserID() != -1) user.LogIn();
    if (firstPass) return !user.LoginCancelled();
    const bool result = user.UserID() != -1;
    if (HasCommandLineSwitch(QStringLiteral("AdminCheck"))) CheckAdministrator();
    return result;
}

namespace {
// What a session at the gateway depends on: the password, the login right
// and the administrator's right (which may bring another database role).
QByteArray stampOf(int passwordType, const QString& password, int disableLogin, bool administrator) {
    // Fields are joined with zero bytes so neighbouring values cannot run together. For example,
    // type 2, password "ab", login 0 and administrator true hash "2", 0, "ab", 0, "0", 0, "1". The
    // stored password field goes in, hashed or plain, never the given password.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(passwordType) + '\0' + password.toUtf8() + '\0' + QByteArray::number(disableLogin) +
                 '\0' + QByteArray::number(int(administrator)));
    return hash.result();
}

// The work of one hash check, where there is no stored hash to check against.
void hashCheckWithoutHash(const QString& password) {
    // The static hash is made once, on the first call, so later calls cost one crypt run for the
    // comparison; the comparison's result is thrown away.
    static const QString unused = ZelPasswordHash(QStringLiteral("ingen användare har detta lösenord"));
    ZelPasswordMatchesHash(password, unused);
}

// Stores a plain-text password, just given right, as a salted hash.
void rehashPlainPassword(int userID, const QString& password) {
    // The PasswordType condition leaves the row alone if its type has already changed in between.
    ExecuteSQLFormat(
        QStringLiteral("update ZelUser set PasswordType=%d,Password=%s where ZelUserID=%d and PasswordType=%d"),
        ZelPasswordTypeHash, QuotedSQLText(ZelPasswordHash(password)), userID, ZelPasswordTypePlain);
}

// Each path runs at least one crypt computation, an unknown login name included. Login names match
// without regard to case; with several matches, the exact spelling and then the lowest id is used.
// On success the stamp is built from the row as it stands after any rehash, which is what
// RemoteUserStamps reads later.
TZelRemoteUser checkPassword(const QString& loginName, const QString& password, bool remote) {
    auto query = OpenQueryFormat(
        QStringLiteral(
            "select ZelUserID,PasswordType,Password,LoginName,DisableLogin,coalesce(Administrator,0) from ZelUser "
            "where lower(LoginName)=lower(%0:s) order by case when LoginName=%0:s then 0 else 1 end,ZelUserID"),
        QuotedSQLText(loginName));
    TZelRemoteUser refused;
    if (query->EoF()) {
        hashCheckWithoutHash(password);
        return refused;
    }
    // Fields count from 1 in the select's order, so field 4 is the login name and field 6 the
    // administrator flag.
    const int userID = query->DatabaseField(1)->AsInteger();
    int passwordType = query->DatabaseField(2)->AsInteger();
    QString stored = query->DatabaseField(3)->AsString();
    const int disabled = query->DatabaseField(5)->AsInteger();
    const bool ownAccount = TUserInfo::IsOwnAccount(query->DatabaseField(4)->AsString());
    TZelRemoteUser user{userID, query->DatabaseField(6)->AsInteger() > 0, QByteArray()};
    query.reset();  // what follows may run statements of its own
    bool passes = false;
    switch (passwordType) {
    case ZelPasswordTypeNone:
        hashCheckWithoutHash(password);
        // A user without a password passes only locally, and only when the row's login name is the
        // process's own account.
        passes = !remote && ownAccount;
        break;
    case ZelPasswordTypePlain:
        hashCheckWithoutHash(password);
        // The plain text is compared in constant time. After a match it is rehashed and the row
        // read again, so the stamp reflects what is stored now; if the row is gone, the old values
        // stay.
        passes = ZelPasswordsEqual(password, stored);
        if (passes) {
            rehashPlainPassword(userID, password);
            const auto now =
                OpenQueryFormat(QStringLiteral("select PasswordType,Password from ZelUser where ZelUserID=%d"), userID);
            if (!now->EoF()) {
                passwordType = now->DatabaseField(1)->AsInteger();
                stored = now->DatabaseField(2)->AsString();
            }
        }
        break;
    case ZelPasswordTypeHash: passes = ZelPasswordMatchesHash(password, stored); break;
    default:
        hashCheckWithoutHash(password);
        // Crypt type 0 and unknown types never pass; only a local check shows the internal error.
        if (!remote)
            ShowMessageDialog(passwordType == ZelPasswordTypeCrypt
                                  ? QStringLiteral("Internt fel: crypt-password stöds inte ännu")
                                  : QStringLiteral("Internt fel: okänd lösenordsmetod"));
        break;
    }
    // A disabled login refuses only remote users here; local start-up refuses it through
    // TUserInfo::DisabledLogin instead.
    if (!passes || (remote && disabled > 0)) return refused;
    user.Stamp = stampOf(passwordType, stored, disabled, user.Administrator);
    return user;
}
}  // namespace

// Only the id is kept, so -1 stands for every kind of refusal.
int CheckUserPassword(const QString& loginName, const QString& password) {
    return checkPassword(loginName, password, false).UserID;
}

TZelRemoteUser CheckRemoteUser(const QString& loginName, const QString& password) {
    return checkPassword(loginName, password, true);
}

int CheckRemoteUserPassword(const QString& loginName, const QString& password) {
    return CheckRemoteUser(loginName, password).UserID;
}

// An empty list returns an empty map without a query, not nullopt. The ids are written as numbers,
// and an id given twice yields one row. Fields and conversions mirror checkPassword, so an
// unchanged user's stamp equals the one CheckRemoteUser gave.
std::optional<std::map<int, QByteArray>> RemoteUserStamps(const std::vector<int>& userIDs) {
    std::map<int, QByteArray> stamps;
    if (userIDs.empty()) return stamps;
    QStringList ids;
    for (const int id : userIDs)
        ids << QString::number(id);
    TZelQuery query;
    if (!query.ExecuteSQL(
            QStringLiteral("select ZelUserID,PasswordType,Password,DisableLogin,coalesce(Administrator,0) from ZelUser "
                           "where ZelUserID in (") +
            ids.join(u',') + u')'))
        return std::nullopt;
    for (; !query.EoF(); query.Next())
        stamps[query.DatabaseField(1)->AsInteger()] =
            stampOf(query.DatabaseField(2)->AsInteger(), query.DatabaseField(3)->AsString(),
                    query.DatabaseField(4)->AsInteger(), query.DatabaseField(5)->AsInteger() > 0);
    return stamps;
}

// Does nothing without a logged-in user. AdministratorExists is cached in TUserInfo, so it is
// queried at most once per run. When the user declines, nothing is written and no message follows.
void CheckAdministrator() {
    TUserInfo& user = UserInfo();
    if (!user.LoggedIn() || user.UserID() == -1) return;
    if (user.AdministratorExists()) {
        reportAdministratorExists();
        return;
    }
    if (!AskYes(QStringLiteral("Det finns ännu ingen administratör för programmet. Vill du bli det?"))) return;
    // Another first user may have answered at the same moment.
    if (!user.BecomeFirstAdministrator()) reportAdministratorExists();
}

bool AdministratorExists() { return UserInfo().AdministratorExists(); }
