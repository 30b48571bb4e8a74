/*
 * Tests the login of the current user against the database of the LoginDatabaseTest fixture. Each
 * start goes through TStart, which resets the command line and the user object, answers the login
 * and new-user dialogs through the user object's method hooks, and runs LogInCurrentUser first
 * with true and, if that succeeds, with false. TScriptedMessageBoxScope supplies the message-box
 * answers and records the texts shown. The tests then read ZelUser, ZelGroupUser, ZelLoggedInUser
 * and ZelLock with Count and Database().Value. They cover password checks per type, user names by
 * id, single-user mode and a connection that is cut and opened again.
 */
#include "LoginDatabase.h"

#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Database/Upgrade/ZelUpgradeUser.h"
#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSwitches.h"
#include "Zel/Login/ZelLogin.h"
#include "Zel/Login/ZelPassword.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Records/ZelSession.h"

#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestRoles.h"

#include <QThread>

namespace {
// The question put when no administrator exists; a test that answers it expects this exact text in
// Shown.
const QString kOfferAdministrator =
    QStringLiteral("Det finns ännu ingen administratör för programmet. Vill du bli det?");
// The switches most tests start with; /SilentAdminCheckFail is what keeps the refusal message from
// being shown when an administrator already exists.
const QString kProductSwitches = QStringLiteral("/AutoCreateNewUser /AdminCheck /SilentAdminCheckFail");

// One start of a program: both login passes, with the dialogs answered by the test.
struct TStart {
    QStringList askedLogin;    // default names the login dialog was shown with
    QStringList askedNewUser;  // login names the new-user dialog was shown for
    // By default the login dialog returns -1, which the tests treat as cancelled; a hook may
    // return a user id instead, as CheckUserPassword does.
    std::function<int(const QString&)> loginAnswer = [](const QString&) { return -1; };
    // By default the new-user dialog is refused.
    std::function<bool(TNewUserInfo&)> newUserAnswer = [](TNewUserInfo&) { return false; };
    bool firstPass = false;
    bool secondPass = false;

    // InitCommandLine({}) clears the previous start's switches and FreeUserInfo drops the old user
    // object, so UserInfo() hands back a fresh one to hook; the second pass runs only after a
    // first pass that succeeded, and secondPass stays false otherwise.
    void Run(const QString& switches) {
        InitCommandLine({});
        AddCommandLineParameters(switches);
        FreeUserInfo();
        TUserInfo& user = UserInfo();
        // The hooks capture this, so they record into this TStart and use its answers.
        user.MethodLoginUser = [this](const QString& name) {
            askedLogin << name;
            return loginAnswer(name);
        };
        user.MethodAddNewUser = [this](TNewUserInfo& info) {
            askedNewUser << info.LoginName;
            return newUserAnswer(info);
        };
        firstPass = LogInCurrentUser(true);
        if (firstPass) secondPass = LogInCurrentUser(false);
    }
};

// The account name the login starts from, and the name the tests expect for the own user.
QString account() { return GetAccountName(); }
}  // namespace

class CurrentUser : public LoginDatabaseTest {};

// No ZelUser row and no /AutoCreateNewUser: the new-user dialog is asked for the account name, the
// mrYes answer accepts the administrator offer, and the names the dialog returns end up in the
// row.
TEST_F(CurrentUser, UnknownAccountGivesItsNamesAndMayBecomeTheFirstAdministrator) {
    TScriptedMessageBoxScope box;
    box->Answers = {mrYes};
    TStart first;
    first.newUserAnswer = [](TNewUserInfo& info) {
        info.FirstName = QStringLiteral("Åsa");
        info.LastName = QStringLiteral("Öberg");
        info.Position = QStringLiteral("Mätchef");
        info.Department = QStringLiteral("Drift");
        return true;
    };
    first.Run(QStringLiteral("/AdminCheck"));
    EXPECT_TRUE(first.firstPass && first.secondPass);
    EXPECT_EQ(first.askedNewUser, QStringList{account()});
    EXPECT_TRUE(first.askedLogin.isEmpty());
    EXPECT_EQ(box->Shown, QStringList{kOfferAdministrator});
    const int id = UserInfo().UserID();
    EXPECT_EQ(CurrentUserID(), id);
    EXPECT_TRUE(UserInfo().LoggedIn() && UserInfo().Administrator());
    // An unset PasswordType reads as -1 through coalesce; Administrator is 1 after the offer was
    // accepted.
    EXPECT_EQ(Database().Value(QStringLiteral("select concat_ws('|',LoginName,FirstName,LastName,Position,Department,"
                                              "coalesce(PasswordType,-1),Administrator) from ZelUser")),
              account() + QStringLiteral("|Åsa|Öberg|Mätchef|Drift|-1|1"));
    // Becoming the administrator also puts the user in group -1000001.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelGroupUser where AGroupID=-1000001 and AUserID=%1").arg(id)),
              1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelLoggedInUser where AUserID=%1").arg(id)), 1);
    // Logging out removes the ZelLoggedInUser row.
    UserInfo().LogOut();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelLoggedInUser")), 0);

    // The next start finds the user: nothing is asked.
    box->Shown.clear();
    TStart next;
    // The account now has a row and an administrator exists, so neither a dialog nor the offer
    // comes up, even with /AdminCheck.
    next.Run(QStringLiteral("/AdminCheck /SilentAdminCheckFail"));
    EXPECT_TRUE(next.secondPass);
    EXPECT_TRUE(next.askedNewUser.isEmpty() && next.askedLogin.isEmpty() && box->Shown.isEmpty());
    EXPECT_EQ(UserInfo().UserID(), id);
    EXPECT_TRUE(UserInfo().Administrator());
}

// With /AutoCreateNewUser the row is made with no new-user dialog: the account name fills both
// LoginName and FirstName, with no password and PasswordType read as -1; the offer is still made
// and refused with mrNo.
TEST_F(CurrentUser, ProductSwitchesCreateTheAccountWithoutAskingItsNames) {
    TScriptedMessageBoxScope box;
    box->Answers = {mrNo};
    TStart start;
    start.Run(kProductSwitches);
    EXPECT_TRUE(start.secondPass);
    EXPECT_TRUE(start.askedNewUser.isEmpty());
    EXPECT_EQ(box->Shown, QStringList{kOfferAdministrator});
    EXPECT_FALSE(UserInfo().Administrator());
    EXPECT_TRUE(UserInfo().CreatedThisRun());
    EXPECT_EQ(Database().Value(QStringLiteral("select concat_ws('|',LoginName,FirstName,coalesce(Password,''),"
                                              "coalesce(PasswordType,-1),Administrator) from ZelUser")),
              account() + u'|' + account() + QStringLiteral("||-1|0"));
}

// With an administrator in place the offer is not made; each pass gets its own box scope and logs
// out at the end so the next start begins logged out; the refusal text appears only without
// /SilentAdminCheckFail.
TEST_F(CurrentUser, WithAnAdministratorTheOfferIsNotMadeAndTheRefusalSaidOnlyWithoutTheSilentSwitch) {
    InsertUser(QStringLiteral("chefen"), ZelPasswordTypeHash, QStringLiteral("x"), true);
    for (const bool silent : {true, false}) {
        TScriptedMessageBoxScope box;
        TStart start;
        start.Run(silent ? kProductSwitches : QStringLiteral("/AutoCreateNewUser /AdminCheck"));
        EXPECT_TRUE(start.secondPass);
        EXPECT_FALSE(UserInfo().Administrator());
        EXPECT_EQ(box->Shown,
                  silent ? QStringList() : QStringList{QStringLiteral("Det finns redan ett administratörskonto")});
        UserInfo().LogOut();
    }
}

// The own account is inserted with the flags that refuse its login; the first pass fails, shows
// the refusal and writes no login row.
TEST_F(CurrentUser, DisabledLoginIsRefusedAndLeavesNoLoginRow) {
    InsertUser(account(), -1, QString(), true, true);
    TScriptedMessageBoxScope box;
    TStart start;
    start.Run(kProductSwitches);
    EXPECT_FALSE(start.firstPass);
    EXPECT_EQ(
        box->Shown,
        QStringList{QStringLiteral("Detta inloggningsnamn är spärrat för inloggning. Kontakta din administratör!")});
    EXPECT_FALSE(UserInfo().LoggedIn());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelLoggedInUser")), 0);
}

// Who must give a password, and what a cancelled dialog leaves.
TEST_F(CurrentUser, TheLoginDialogGuardsEveryOtherName) {
    // Each case names the switches, the user inserted first and the name the login dialog is
    // expected to show; an empty askedWith means the first pass succeeds without a dialog.
    struct Case {
        const char* what;
        QString switches;
        QString existing;  // inserted before the start; empty: none
        int passwordType;
        QString askedWith;  // the dialog's default name; empty: no dialog
    };
    const QString other = QStringLiteral("o'hara");
    // For example, an own account with a hashed password is asked for it; /Login asks even for a
    // password-less own account; /UserName asks for that name, quote included, and an unknown name
    // is not created despite /AutoCreateNewUser.
    const Case cases[] = {
        {"own account without password", kProductSwitches, account(), -1, QString()},
        {"own account with password", kProductSwitches, account(), ZelPasswordTypeHash, account()},
        {"/Login", kProductSwitches + QStringLiteral(" /Login"), account(), -1, account()},
        {"another password-less user by switch", kProductSwitches + QStringLiteral(" /UserName ") + other, other, -1,
         other},
        {"an unknown name by switch is not created", kProductSwitches + QStringLiteral(" /UserName nybörjare"),
         QString(), -1, QStringLiteral("nybörjare")},
        {"a name that is SQL", kProductSwitches + QStringLiteral(" /UserName x'or'1'='1"), account(), -1,
         QStringLiteral("x'or'1'='1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp and TearDown are called by hand so that each case starts from a fresh database
        // inside one test.
        SetUp();
        if (!c.existing.isEmpty()) InsertUser(c.existing, c.passwordType, QStringLiteral("pw"));
        const int usersBefore = Count(QStringLiteral("select count(*) from ZelUser"));
        TScriptedMessageBoxScope box;
        // mrNo answers the administrator offer if a case gets that far.
        box->Answers = {mrNo};
        TStart start;  // the dialog is cancelled
        start.Run(c.switches);
        EXPECT_EQ(start.askedLogin, c.askedWith.isEmpty() ? QStringList() : QStringList{c.askedWith});
        EXPECT_EQ(start.firstPass, c.askedWith.isEmpty());
        EXPECT_EQ(UserInfo().LoginCancelled(), !c.askedWith.isEmpty());
        // After a cancelled dialog no ZelUser row was added and no login row exists.
        if (!c.askedWith.isEmpty()) {
            EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelUser")), usersBefore);
            EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelLoggedInUser")), 0);
        }
        TearDown();
    }
}

// The session is the one place records read the current user from: the
// login sets it, the logout (and the end of the user object) clears it.
TEST_F(CurrentUser, TheLoginSetsTheSessionAndTheLogoutClearsIt) {
    TStart start;
    start.Run(kProductSwitches);
    ASSERT_TRUE(start.firstPass && start.secondPass);
    const int id = UserInfo().UserID();
    ASSERT_NE(id, -1);
    EXPECT_EQ(ZelSession().UserID(), id);
    EXPECT_EQ(CurrentUserID(), id);
    // AllObjectsVisible lives in the session too, so the logout below clears it.
    SetAllObjectsVisible(true);  // as the start-up does
    EXPECT_TRUE(ZelSession().AllObjectsVisible());

    UserInfo().LogOut();
    EXPECT_EQ(CurrentUserID(), -1);
    EXPECT_EQ(UserInfo().UserID(), -1);
    EXPECT_FALSE(AllObjectsVisible());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelLoggedInUser")), 0);

    // A new start sets the same id again; freeing the user object clears it, as the logout does.
    TStart again;
    again.Run(kProductSwitches);
    EXPECT_EQ(CurrentUserID(), id);
    FreeUserInfo();
    EXPECT_EQ(CurrentUserID(), -1);
}

// The login dialog's answer decides who logs in: the hook returns o'hara's id when the password
// matches, and that user, an administrator, is the one with the login row.
TEST_F(CurrentUser, TheDialogsUserIsTheOneLoggedIn) {
    const int ohara = InsertUser(QStringLiteral("o'hara"), ZelPasswordTypePlain, QStringLiteral("Hemligt"), true);
    TStart start;
    start.loginAnswer = [](const QString& name) { return CheckUserPassword(name, QStringLiteral("Hemligt")); };
    start.Run(kProductSwitches + QStringLiteral(" /UserName o'hara"));
    EXPECT_TRUE(start.firstPass && start.secondPass);
    EXPECT_EQ(UserInfo().UserID(), ohara);
    EXPECT_EQ(CurrentUserID(), ohara);
    EXPECT_TRUE(UserInfo().Administrator());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelLoggedInUser where AUserID=%1").arg(ohara)), 1);
}

TEST_F(CurrentUser, PasswordCheck) {
    const int plain = InsertUser(QStringLiteral("vanlig"), ZelPasswordTypePlain, QStringLiteral("Hemligt"));
    const int hashed = InsertUser(QStringLiteral("saltad"), ZelPasswordTypeHash, QStringLiteral("Lösen ord;'"));
    InsertUser(QStringLiteral("krypterad"), ZelPasswordTypeCrypt, QStringLiteral("x"));
    InsertUser(QStringLiteral("udda"), 7, QStringLiteral("x"));
    const int own = InsertUser(account(), -1);
    InsertUser(QStringLiteral("utanlösen"), -1);
    // The stored hash begins with the prefix checked here and not with the password.
    EXPECT_TRUE(Database()
                    .Value(QStringLiteral("select Password from ZelUser where ZelUserID=%1").arg(hashed))
                    .startsWith(QStringLiteral("$y$")));  // the password itself is not stored
    struct Case {
        QString name;
        QString password;
        int expected;
        QString message;
    };
    // The rows show the rules: names ignore case, passwords do not; crypt and unknown types fail
    // with an internal-error message; the own account with no password type logs in with any
    // password, while another password-less user is refused; names and passwords shaped like SQL
    // give -1.
    const Case cases[] = {
        {"vanlig", "Hemligt", plain, {}},
        {"VANLIG", "Hemligt", plain, {}},  // names compare without regard to case
        {"vanlig", "hemligt", -1, {}},     // passwords do not
        {"vanlig", "", -1, {}},
        {"saltad", "Lösen ord;'", hashed, {}},
        {"saltad", "Lösen ord", -1, {}},
        {"saltad", "", -1, {}},
        {"krypterad", "x", -1, "Internt fel: crypt-password stöds inte ännu"},
        {"udda", "x", -1, "Internt fel: okänd lösenordsmetod"},
        {account(), "", own, {}},
        {account(), "vadsomhelst", own, {}},
        {"utanlösen", "", -1, {}},  // a password-less user only for his own account
        {"okänd", "", -1, {}},
        {"' or ''='", "' or ''='", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + u'/' + c.password).toStdString());
        // A scope per case, so Shown holds that case's messages alone.
        TScriptedMessageBoxScope box;
        EXPECT_EQ(CheckUserPassword(c.name, c.password), c.expected);
        EXPECT_EQ(box->Shown, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// The name is the login, then in parentheses the first and last names joined by a space, plus ",
// department" after them; for example bo with last name Ek only gives "bo (Ek)", cia with a first
// name only keeps the space in "cia (Cia )", and dan with a department but no names gets no
// parentheses.
TEST_F(CurrentUser, NameOfAUserById) {
    const struct {
        const char* login;
        const char* first;
        const char* last;
        const char* department;
        const char* expected;
    } cases[] = {
        {"anna", "Anna", "Berg", "Drift", "anna (Anna Berg, Drift)"},
        {"bo", "", "Ek", "", "bo (Ek)"},
        {"cia", "Cia", "", "", "cia (Cia )"},
        {"dan", "", "", "Drift", "dan"},
    };
    std::vector<int> ids;
    for (const auto& c : cases) {
        // CreateUser leaves the new user's id in UserInfo().UserID(), which the next line reads.
        UserInfo().CreateUser(QString::fromUtf8(c.login), QString::fromUtf8(c.first), QString::fromUtf8(c.last),
                              QString(), QString::fromUtf8(c.department), false, -1, QString(), -1, false);
        ids.push_back(UserInfo().UserID());
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(UserInfo().GetUserWithID(ids[i]), QString::fromUtf8(cases[i].expected));
    // An id with no user gives <Saknas>.
    EXPECT_EQ(UserInfo().GetUserWithID(999999), QStringLiteral("<Saknas>"));
}

TEST_F(CurrentUser, LoginRowsAndTheirMisuse) {
    TUserInfo& user = UserInfo();  // this start's: TStart begins with a fresh one
    const auto internalError = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EZelInternalError& e) {
            return e.Message();
        }
        return QStringLiteral("<none>");
    };
    // Before any login, LogIn, LogOut and GoSingleUser each throw instead of going on.
    EXPECT_EQ(internalError([&] { user.LogIn(); }), QStringLiteral("TUserInfo.Login: mUserID=noValue"));
    EXPECT_EQ(internalError([&] { user.LogOut(); }), QStringLiteral("TUserInfo.Logout: mUserID=noValue"));
    EXPECT_EQ(internalError([&] { user.GoSingleUser(); }), QStringLiteral("TUserInfo.GoSingleUser: not logged in"));
    TStart start;
    start.Run(kProductSwitches);
    // A row left by a run that did not end well is taken over.
    const int id = UserInfo().UserID();
    UserInfo().LogOut();
    // A login row and a lock left under the same id, as from a run that ended without logging out.
    Database().Execute(QStringLiteral("insert into ZelLoggedInUser values (%1, '2001-01-01')").arg(id));
    // So are the record locks it left.
    Database().Execute(
        QStringLiteral("insert into ZelLock (TableTypeCode,TableCode,LockSubCode,UserID) values (120,7,0,%1)").arg(id));
    start.Run(kProductSwitches);
    // The next start removes the leftover lock and leaves a login row dated after the old one.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelLock where UserID=%1").arg(id)), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelLoggedInUser where AUserID=%1 and LogInDate > '2001-01-01'")
                        .arg(id)),
              1);
    // Once logged in, a second LogIn throws, and EndSingleUser throws outside single-user mode.
    EXPECT_EQ(internalError([&] { UserInfo().LogIn(); }), QStringLiteral("TUserInfo.Login: Already logged in"));
    EXPECT_EQ(internalError([&] { UserInfo().EndSingleUser(); }),
              QStringLiteral("TUserInfo.EndSingleUser: not mSingleUser"));
}

TEST_F(CurrentUser, SingleUserModeOnlyWhenAlone) {
    TStart start;
    start.Run(kProductSwitches);
    TUserInfo& user = UserInfo();  // after the start, which makes a new one
    const int other = InsertUser(QStringLiteral("kollega"));
    // Another user appears logged in, so single-user mode is refused.
    Database().Execute(QStringLiteral("insert into ZelLoggedInUser values (%1, localtimestamp)").arg(other));
    EXPECT_FALSE(user.GoSingleUser());
    // The lock went back: another user can take it.
    EXPECT_EQ(Database().Value(QStringLiteral("select count(*) from ZelLock where TableTypeCode=162")),
              QStringLiteral("0"));

    Database().Execute(QStringLiteral("delete from ZelLoggedInUser where AUserID=%1").arg(other));
    {
        // TZelSingleUserMode takes single-user mode for the block's life; leaving the block ends
        // it and removes the type-162 lock, as the checks after the block show.
        TZelUpgradeUserOf<TUserInfo> upgradeUser(user);
        const TZelSingleUserMode alone(upgradeUser);
        EXPECT_TRUE(alone.Granted());
        EXPECT_TRUE(user.SingleUser());
        EXPECT_EQ(
            Database().Value(QStringLiteral("select UserID from ZelLock where TableTypeCode=162 and TableCode=0")),
            QString::number(user.UserID()));
        try {
            // Asking again while in single-user mode throws.
            user.GoSingleUser();
            ADD_FAILURE() << "single-user mode twice";
        } catch (const EZelInternalError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("TUserInfo.GoSingleUser: already in single user mode"));
        }
    }
    EXPECT_FALSE(user.SingleUser());
    EXPECT_EQ(Database().Value(QStringLiteral("select count(*) from ZelLock where TableTypeCode=162")),
              QStringLiteral("0"));
}

TEST_F(CurrentUser, AConnectionOpenedAgainGetsTheSessionBack) {
    TStart start;
    start.Run(kProductSwitches);
    TUserInfo& user = UserInfo();
    const int id = user.UserID();
    // The test holds two locks from here on: the single-user lock and the colleague's record lock.
    ASSERT_TRUE(user.GoSingleUser());
    auto colleague = TZelUser::New();
    colleague->ZelUserID = InsertUser(QStringLiteral("kollega"));
    ASSERT_TRUE(colleague->GetLock());
    const QString locks = QStringLiteral("select count(*) from ZelLock where UserID=%1").arg(id);
    // Counts only the locks whose LockSession passes ZelLockSessionAlive.
    const QString heldLocks = locks + QStringLiteral(" and ZelLockSessionAlive(LockSession)");
    const QString loginRows = QStringLiteral("select count(*) from ZelLoggedInUser where AUserID=%1").arg(id);
    ASSERT_EQ(Count(heldLocks), 2);

    // An administrator ends the program's session, and with it the login row,
    // while a command runs: its release of the colleague's lock cannot be sent.
    {
        // Outages are noted per command and read back with TakeNote(command.Command()).
        const TZelCommandScope command;
        const QString programSessions =
            QStringLiteral("from pg_stat_activity where datname=current_database() and usename='%1'")
                .arg(ProductTestLogin().Name);
        // pg_terminate_backend ends each session the program's test login has in this database;
        // the loop then waits until they are gone, since termination is only signalled.
        EXPECT_GE(Count(QStringLiteral("select count(pg_terminate_backend(pid)) ") + programSessions), 1);
        while (Count(QStringLiteral("select count(*) ") + programSessions) > 0)
            QThread::msleep(10);
        // The login row goes too, as the administrator's action would remove it.
        Database().Execute(QStringLiteral("delete from ZelLoggedInUser where AUserID=%1").arg(id));
        const TZelHideSQLErrors quiet;
        // With errors hidden, a query on the lost connection returns -1.
        EXPECT_EQ(GetSQLInteger("select 5"), -1);
        EXPECT_TRUE(colleague->ReleaseLock()) << "released once the connection is back";
        EXPECT_TRUE(ZelConnectionOutage().TakeNote(command.Command()).Lost);
    }
    // Both lock rows are still there, but their session is dead.
    EXPECT_EQ(Count(locks), 2);
    EXPECT_EQ(Count(heldLocks), 0) << "stale: anyone could take the single-user lock now";

    {
        const TZelCommandScope command;
        // The next command's query succeeds on a new connection with no outage noted.
        EXPECT_EQ(GetSQLInteger("select 5"), 5);
        EXPECT_FALSE(ZelConnectionOutage().TakeNote(command.Command()).Any());
    }
    // Reconnecting deleted the colleague's lock whose release failed and moved the single-user
    // lock to the new session; the login row is back.
    EXPECT_EQ(Count(locks), 1) << "the colleague's lock is gone";
    EXPECT_EQ(Count(heldLocks), 1) << "the single-user lock is the new session's";
    EXPECT_EQ(Count(loginRows), 1);
    EXPECT_TRUE(user.SingleUser());
    // Ending single-user mode leaves the user no locks.
    user.EndSingleUser();
    EXPECT_EQ(Count(locks), 0);
}
