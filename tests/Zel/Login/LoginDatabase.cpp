/*
 * Implements the login test fixture. The suite opens one product database named login for all its
 * tests. Before each test it clears user, login, lock and registry rows, reconnects as the
 * program, drops the current user and the command line, and points QSettings at a new temporary
 * folder. TearDown frees the user, the settings and the database connection.
 */
#include "LoginDatabase.h"

#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Login/ZelPassword.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"
#include "Zel/Login/ZelUserInfo.h"

#include <QSettings>

void LoginDatabaseTest::SetUpTestSuite() {
    gDatabase = std::make_unique<TProductTestDatabases>(QStringLiteral("login"));
    InstallZelSettingsDatabaseRegistry();
}

void LoginDatabaseTest::TearDownTestSuite() { gDatabase.reset(); }

void LoginDatabaseTest::SetUp() {
    // ZelRegistryKey rows with codes zero or below are kept, so fixed parent keys such as the
    // users' parent (-2 in the settings tests) stay in place.
    gDatabase->Execute(QStringLiteral(
        "delete from ZelLoggedInUser; delete from ZelGroupUser; delete from ZelUser; delete from ZelLock; "
        "delete from ZelRegistryValueInteger; delete from ZelRegistryValueDouble; "
        "delete from ZelRegistryValueString; delete from ZelRegistryKey where ZelRegistryKeyCode > 0"));
    // A failed connection ends the test here, because ASSERT in SetUp skips the body.
    ASSERT_TRUE(gDatabase->ConnectAsProgram());
    FreeUserInfo();
    InitCommandLine({});
    MoveToAnotherWorkstation();
}

void LoginDatabaseTest::TearDown() {
    FreeUserInfo();
    FreeGlobalSettings();
    CloseDatabaseConnection();
    FreeZelDatabase();
}

void LoginDatabaseTest::MoveToAnotherWorkstation() {
    // The global settings are freed first, so the next GlobalSettings call builds a store from the
    // new folder instead of reusing the old one.
    FreeGlobalSettings();
    mSettingsFolder = std::make_unique<QTemporaryDir>();
    // Replacing mSettingsFolder destroys the previous QTemporaryDir, which removes its folder;
    // native user-scope settings now resolve under the new path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mSettingsFolder->path());
}

int LoginDatabaseTest::InsertUser(const QString& loginName, int passwordType, const QString& password,
                                  bool administrator, bool disableLogin) {
    auto user = TZelUser::New();
    user->LoginName = loginName;
    user->FirstName = loginName;
    user->PasswordType = passwordType;
    user->Password = password;
    // Hash-type users also get SetZelUserPassword applied; other password types keep only the text
    // as given.
    if (passwordType == ZelPasswordTypeHash) SetZelUserPassword(*user, password);
    user->Administrator = administrator;
    user->DisableLogin = disableLogin;
    return user->InsertNewStandardUser();
}

// Takes the query's single value as an integer; text that is not a number gives 0.
int LoginDatabaseTest::Count(const QString& sql) { return gDatabase->Value(sql).toInt(); }
