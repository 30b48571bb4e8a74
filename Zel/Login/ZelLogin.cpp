#include "Zel/Login/ZelLogin.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Login/ZelPassword.h"
#include "Zel/Login/ZelUserInfo.h"

namespace {
const QString kAdministratorExists = QStringLiteral("Det finns redan ett administratörskonto");

void reportAdministratorExists() {
    if (!HasCommandLineSwitch(QStringLiteral("SilentAdminCheckFail"))) ShowMessageDialog(kAdministratorExists);
}
}  // namespace

bool LogInCurrentUser(bool firstPass) {
    TUserInfo& user = UserInfo();
    if (user.UserID() == -1) user.GetCurrentUserID();
    if (user.DisabledLogin()) {
        ShowMessageDialog(
            QStringLiteral("Detta inloggningsnamn är spärrat för inloggning. Kontakta din administratör!"));
        return false;
    }
    if (!firstPass) user.Load();
    if (!user.LoggedIn() && user.UserID() != -1) user.LogIn();
    if (firstPass) return !user.LoginCancelled();
    const bool result = user.UserID() != -1;
    if (HasCommandLineSwitch(QStringLiteral("AdminCheck"))) CheckAdministrator();
    return result;
}

namespace {
int checkPassword(const QString& loginName, const QString& password, bool remote) {
    auto query = OpenQueryFormat(
        QStringLiteral("select ZelUserID,PasswordType,Password,LoginName,DisableLogin from ZelUser "
                       "where lower(LoginName)=lower(%0:s) order by case when LoginName=%0:s then 0 else 1 end,ZelUserID"),
        QuotedSQLText(loginName));
    if (query->EoF()) return -1;
    const int userID = query->DatabaseField(1)->AsInteger();
    const QString stored = query->DatabaseField(3)->AsString();
    if (remote && query->DatabaseField(5)->AsInteger() > 0) return -1;
    switch (query->DatabaseField(2)->AsInteger()) {
        case ZelPasswordTypeNone:
            return !remote && TUserInfo::IsOwnAccount(query->DatabaseField(4)->AsString()) ? userID : -1;
        case ZelPasswordTypeCrypt:
            ShowMessageDialog(QStringLiteral("Internt fel: crypt-password stöds inte ännu"));
            return -1;
        case ZelPasswordTypePlain: return ZelPasswordsEqual(password, stored) ? userID : -1;
        case ZelPasswordTypeHash: return ZelPasswordMatchesHash(password, stored) ? userID : -1;
        default: ShowMessageDialog(QStringLiteral("Internt fel: okänd lösenordsmetod")); return -1;
    }
}
}  // namespace

int CheckUserPassword(const QString& loginName, const QString& password) {
    return checkPassword(loginName, password, false);
}

int CheckRemoteUserPassword(const QString& loginName, const QString& password) {
    return checkPassword(loginName, password, true);
}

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
