// One program start that logs a user in against the test database and says
// yes to the offer of the first administrator's role.
//   zel_login_helper <data source> <user name> <password>
// Prints "administrator" or "user"; exit code 0 when the user logged in.
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Login/ZelLogin.h"
#include "Zel/Login/ZelUserInfo.h"

#include "tests/support/ScriptedMessageBox.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4) return 2;
    const QString dsn = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString password = QString::fromLocal8Bit(argv[3]);
    const TInstallationParameters& parameters = InstallationParameters();
    if (!CreateZelDatabase(ctODBCPrefetch) ||
        !MakeDatabaseConnection(dsn, parameters.DatabaseLogin, parameters.DatabasePassword))
        return 3;

    auto box = std::make_shared<TScriptedMessageBox>();
    box->Answerer = [](const QString&) -> TScriptedMessageBox::TAnswer { return mrYes; };
    SetZelMessageBox(box);

    InitCommandLine({QStringLiteral("/UserName"), name, QStringLiteral("/AdminCheck"),
                     QStringLiteral("/SilentAdminCheckFail")});
    UserInfo().MethodLoginUser = [&](const QString& loginName) { return CheckUserPassword(loginName, password); };
    const bool loggedIn = LogInCurrentUser(true) && LogInCurrentUser(false);
    std::printf("%s\n", UserInfo().Administrator() ? "administrator" : "user");
    if (UserInfo().LoggedIn()) UserInfo().LogOut();
    CloseDatabaseConnection();
    FreeZelDatabase();
    return loggedIn ? 0 : 1;
}
