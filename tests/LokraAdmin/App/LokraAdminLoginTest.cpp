// The product's start-up against a fresh product database: login, the
// administrator rule, the login dialog, and the window state kept through
// the settings store.
#include "LokraAdmin/App/FormZelMainLokraAdmin.h"
#include "LokraAdmin/App/FrameZelMainLokraAdmin.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Forms/FormNewUser.h"
#include "Zel/Forms/FormZelLogin.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/ZelDialogAnswer.h"
#include "Zel/Forms/ZelMainStatusBar.h"
#include "Zel/Forms/ZelProcessWindow.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Login/ZelLogin.h"
#include "Zel/Login/ZelPassword.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"
#include "Zel/Login/ZelUserInfo.h"

#include "tests/support/ProductTestDatabases.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

namespace {
const QString kOffer = QStringLiteral("Det finns ännu ingen administratör för programmet. Vill du bli det?");
const QString kNotAdministrator = QStringLiteral("Du måste vara administratör för att köra LokraAdmin");
const QString kWrongPassword = QStringLiteral("Okänt användarnamn eller felaktigt lösenord. Försök igen!");

std::unique_ptr<TProductTestDatabases> gDatabase;
QStringList gMessages;
std::deque<TZelModalResult> gAnswers;  // to questions; messages are answered OK
int gNewUserDialogs = 0;

// The product's frame with a tree in its place, so that the tree width is kept too.
class TTestFrame : public TFrameZelMainLokraAdmin {
public:
    using TFrameZelMainLokraAdmin::TFrameZelMainLokraAdmin;

protected:
    void SetClasses() override {
        TFrameZelMainLokraAdmin::SetClasses();
        mFrameZelTreeClass = [](QWidget* parent) { return new QWidget(parent); };
    }
};

class TTestForm : public TFormZelMainLokraAdmin {
public:
    using TFormZelMainLokraAdmin::TFormZelMainLokraAdmin;
    TTestFrame* Frame() const { return static_cast<TTestFrame*>(FrameZelMain()); }

protected:
    void CreateMainFrame() override {
        mFrameZelMainClass = FrameClass<TTestFrame>();
        TFormZelMain::CreateMainFrame();
    }
};

std::unique_ptr<TTestForm> startForm(const QStringList& switches = {}) {
    InitCommandLine(QStringList{"/dsn", gDatabase->DSN(), "/alternatedsn", gDatabase->KvarnDSN()} + switches);
    FreeUserInfo();
    FreeGlobalSettings();
    auto form = std::make_unique<TTestForm>();
    form->show();
    return form;
}

int count(const QString& sql) { return gDatabase->Value(sql).toInt(); }

QString own() { return GetAccountName(); }

void insertUser(const QString& loginName, int passwordType, const QString& password, bool administrator,
                bool disabled = false) {
    // Inserted with the program's login on a connection of its own.
    QVERIFY(gDatabase->ConnectAsProgram());
    auto user = TZelUser::New();
    user->LoginName = loginName;
    user->PasswordType = passwordType;
    if (passwordType == ZelPasswordTypeHash) SetZelUserPassword(*user, password);
    user->Administrator = administrator;
    user->DisableLogin = disabled;
    user->InsertNewStandardUser();
    CloseDatabaseConnection();
    FreeZelDatabase();
}
}  // namespace

class TestLokraAdminLogin : public QObject {
    Q_OBJECT
    QTemporaryDir mSettingsDir;

private slots:
    // Runs once before all tests and sets up what every start shares: a settings store in a
    // temporary folder, the test databases and one message-box hook.
    void initTestCase() {
        QVERIFY(mSettingsDir.isValid());
        // The user-scope settings go to the temporary folder, so the window state a start saves
        // never reaches the real user's settings and is removed with the folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mSettingsDir.path());
        // Forms are closed many times in one run, and the application must not quit when the first
        // of them closes.
        QApplication::setQuitOnLastWindowClosed(false);
        gDatabase = std::make_unique<TProductTestDatabases>(QStringLiteral("lokraadmin_login"));
        InstallZelUserInterface();
        InstallZelSettingsDatabaseRegistry();
        // Each message box is answered here instead of being shown: its text is recorded, and a
        // box with a visible No button counts as a question answered from gAnswers.
        TFormZelMessageBox::SetAnswerHook([](TFormZelMessageBox& box) {
            gMessages << box.LabelMessage->text();
            if (!box.ButtonNo->isHidden() && !gAnswers.empty()) {
                const TZelModalResult answer = gAnswers.front();
                gAnswers.pop_front();
                return answer;
            }
            // A question with no queued answer is cancelled, as in disabledLoginIsRefused, which
            // queues nothing; a plain message is answered OK.
            return !box.ButtonNo->isHidden() ? mrCancel : mrOk;
        });
    }

    void cleanupTestCase() { gDatabase.reset(); }

    void init() {
        // Empties the user, membership, login, lock and registry tables before each test, so each
        // start finds no user; registry keys with a code of 0 or less are kept.
        gDatabase->Execute(QStringLiteral(
            "delete from ZelLoggedInUser; delete from ZelGroupUser; delete from ZelUser; delete from ZelLock; "
            "delete from ZelRegistryValueInteger; delete from ZelRegistryValueDouble; "
            "delete from ZelRegistryValueString; delete from ZelRegistryKey where ZelRegistryKeyCode > 0"));
        // Clears this workstation's stored state, so a window position or zoom level saved by an
        // earlier test cannot reach the next start.
        QSettings(GetCompanyName(), GetProgramName()).clear();
        SetZoomLevel(kZoomLevelDefault);
        gMessages.clear();
        gAnswers.clear();
        gNewUserDialogs = 0;
        // No login-dialog hook by default; the tests that expect that dialog install their own.
        TZelDialogAnswer<TFormZelLogin>::SetHook(nullptr);
        // By default the new-user dialog is counted and rejected, so a start that asks for names
        // without the test expecting it shows up in gNewUserDialogs.
        TZelDialogAnswer<TFormNewUser>::SetHook([](TFormNewUser&) {
            ++gNewUserDialogs;
            return int(QDialog::Rejected);
        });
    }

    // Programs of the framework that do not create accounts themselves ask a
    // new user's names first; then the first user is offered the administrator's role.
    void newUserDialogThenTheAdministratorOffer() {
        // Collects the dialog's title, program-name label and login-name label, in that order.
        QStringList shown;
        TZelDialogAnswer<TFormNewUser>::SetHook([&](TFormNewUser& dialog) {
            shown << dialog.windowTitle() << dialog.LabelProgramName->text() << dialog.LabelLoginName->text();
            dialog.EditFirstName->setText(QStringLiteral("Åsa"));
            dialog.EditLastName->setText(QStringLiteral("O'Hara"));
            dialog.EditPosition->setText(QStringLiteral("Mätchef"));
            dialog.EditDepartment->setText(QStringLiteral("Drift"));
            return int(QDialog::Accepted);
        });
        // One yes, for the administrator offer.
        gAnswers = {mrYes};
        QVERIFY(gDatabase->ConnectAsProgram());
        InitCommandLine({QStringLiteral("/AdminCheck")});
        FreeUserInfo();
        UserInfo().MethodAddNewUser = [](TNewUserInfo& info) { return ProcessWindow<TFormNewUser>().AddNewUser(info); };
        // The first call may create the user, so it goes through the new-user dialog and the
        // offer; the second logs the now existing user in with no further question, since
        // gMessages must still hold just the one offer.
        QVERIFY(LogInCurrentUser(true));
        QVERIFY(LogInCurrentUser(false));
        QCOMPARE(shown, QStringList({QStringLiteral("Ny användare"), GetProgramName(), own()}));
        QCOMPARE(gMessages, QStringList{kOffer});
        // concat_ws joins the columns with '|'; the apostrophe and the Swedish letters check that
        // the typed names are stored unchanged.
        QCOMPARE(gDatabase->Value(QStringLiteral("select concat_ws('|',LoginName,FirstName,LastName,Position,Department,"
                                                 "Administrator) from ZelUser")),
                 own() + QStringLiteral("|Åsa|O'Hara|Mätchef|Drift|1"));
        // Logs out and closes the program's own connection, so the next test starts with no open
        // connection.
        UserInfo().LogOut();
        CloseDatabaseConnection();
        FreeZelDatabase();
    }

    void firstStartMakesTheAccountAdministrator() {
        // Yes to the offer, so the product's own account becomes the administrator.
        gAnswers = {mrYes};
        auto form = startForm();
        QCOMPARE(gMessages, QStringList{kOffer});
        QVERIFY(form->Frame() && form->Frame()->CompleteStartOK());
        QCOMPARE(gNewUserDialogs, 0);  // the product creates the account with its login name
        QCOMPARE(gDatabase->Value(QStringLiteral("select concat_ws('|',LoginName,FirstName,Administrator) from ZelUser")),
                 own() + u'|' + own() + QStringLiteral("|1"));
        // One logged-in row while the form is open and none after close, so closing the form logs
        // the user out.
        QCOMPARE(count(QStringLiteral("select count(*) from ZelLoggedInUser")), 1);
        QVERIFY(form->Frame()->StatusBar()->PanelUser->text().startsWith(own() + u' '));
        form->close();
        QCOMPARE(count(QStringLiteral("select count(*) from ZelLoggedInUser")), 0);

        // The next start goes straight to the main window.
        gMessages.clear();
        // A second start on the same database: an administrator now exists, so there is no offer
        // and no second user.
        auto next = startForm();
        QVERIFY(next->Frame() && next->Frame()->CompleteStartOK());
        QCOMPARE(gMessages, QStringList());
        QCOMPARE(count(QStringLiteral("select count(*) from ZelUser")), 1);
        next->close();
    }

    // Each row gives the messages expected in order and the number of users left. For example, in
    // "new account says no" there is no administrator and no account, so the offer comes first;
    // after No comes the refusal, and the account made for the offer is removed, leaving 0 users.
    void nonAdministratorIsRefused_data() {
        QTest::addColumn<bool>("administratorExists");
        QTest::addColumn<bool>("accountExists");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("usersAfterwards");
        QTest::newRow("new account, an administrator exists") << true << false << QStringList{kNotAdministrator} << 1;
        QTest::newRow("new account says no") << false << false << QStringList{kOffer, kNotAdministrator} << 0;
        // A user an administrator made is not removed for being refused.
        QTest::newRow("account without password, made by an administrator") << true << true
                                                                             << QStringList{kNotAdministrator} << 2;
    }
    void nonAdministratorIsRefused() {
        QFETCH(bool, administratorExists);
        QFETCH(bool, accountExists);
        QFETCH(QStringList, messages);
        QFETCH(int, usersAfterwards);
        if (administratorExists) insertUser(QStringLiteral("chefen"), ZelPasswordTypeHash, QStringLiteral("x"), true);
        // The account is made with no hash password and without the administrator's role.
        if (accountExists) insertUser(own(), -1, QString(), false);
        // No answers the offer in the one row that shows it; in the other rows it stays unused
        // until the next init clears it.
        gAnswers = {mrNo};
        auto form = startForm();
        QCOMPARE(gMessages, messages);
        // A refused start builds no main frame; QTRY_VERIFY processes events until the form has
        // hidden itself.
        QVERIFY(!form->FrameZelMain());
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(!form->CompleteStartOK());
        QCOMPARE(count(QStringLiteral("select count(*) from ZelLoggedInUser")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from ZelUser")), usersAfterwards);
        // No membership is left without its user.
        QCOMPARE(count(QStringLiteral("select count(*) from ZelGroupUser g where not exists "
                                      "(select 1 from ZelUser u where u.ZelUserID=g.AUserID)")),
                 0);
    }

    void disabledLoginIsRefused() {
        // An administrator with no hash password but with login disabled: refused with a message
        // and no question, and the user is kept.
        insertUser(own(), -1, QString(), true, true);
        auto form = startForm();
        QCOMPARE(gMessages, QStringList{QStringLiteral(
                                "Detta inloggningsnamn är spärrat för inloggning. Kontakta din administratör!")});
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(count(QStringLiteral("select count(*) from ZelLoggedInUser")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from ZelUser")), 1);
    }

    void theLoginDialogWantsTheRightPassword() {
        insertUser(own(), ZelPasswordTypeHash, QStringLiteral("Rätt lösen"), true);
        // The first attempt differs from the stored password only in the case of one letter, so it
        // must fail with kWrongPassword; the second is correct.
        QStringList typed{QStringLiteral("rätt lösen"), QStringLiteral("Rätt lösen")};
        QStringList offered;
        TZelDialogAnswer<TFormZelLogin>::SetHook([&](TFormZelLogin& dialog) {
            offered << dialog.EditUserName->text() + u'/' + dialog.EditPassword->text();
            // Rejecting once the field is not in password mode, or once the typed list is empty,
            // ends the start instead of letting the dialog come back without end.
            if (dialog.EditPassword->echoMode() != QLineEdit::Password || typed.isEmpty()) return int(QDialog::Rejected);
            dialog.EditPassword->setText(typed.takeFirst());
            return int(QDialog::Accepted);
        });
        auto form = startForm();
        QVERIFY(form->Frame() && form->Frame()->CompleteStartOK());
        QCOMPARE(offered, QStringList({own() + u'/', own() + u'/'}));  // the password field starts empty each time
        QCOMPARE(gMessages, QStringList{kWrongPassword});
        form->close();
    }

    void cancelledLoginEndsTheStart() {
        // The other user has no hash password and is an administrator; even so, the dialog must
        // appear because /UserName names someone other than the account.
        insertUser(QStringLiteral("annan"), -1, QString(), true);
        TZelDialogAnswer<TFormZelLogin>::SetHook([](TFormZelLogin&) { return int(QDialog::Rejected); });
        // Another name than the account's own: the dialog, even for a user without password.
        auto form = startForm({"/UserName", "annan"});
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(!form->CompleteStartOK());
        QCOMPARE(count(QStringLiteral("select count(*) from ZelLoggedInUser")), 0);
    }

    void windowStateSurvivesARestart() {
        insertUser(own(), -1, QString(), true);
        auto first = startForm();
        QVERIFY(first->Frame() && first->Frame()->CompleteStartOK());
        first->move(30, 40);
        first->resize(640, 480);
        first->Frame()->ActionZoomIn->trigger();
        QSplitter* splitter = first->Frame()->Splitter();
        // The tree gets 300 and the other pane the rest, so the sizes add up to the splitter's
        // width less its handle.
        splitter->setSizes({300, splitter->width() - splitter->handleWidth() - 300});
        QCOMPARE(first->Frame()->FrameZelTree()->width(), 300);
        first->close();
        // The tree width went to the user's node in the database, the window's state to this workstation.
        QCOMPARE(gDatabase->Value(QStringLiteral("select Value from ZelRegistryValueInteger where Name='FrameZelTreeWidth'")),
                 QStringLiteral("300"));
        QCOMPARE(QSettings(GetCompanyName(), GetProgramName()).value(QStringLiteral("ZoomLevel")).toInt(), 1250);

        // The zoom is set back to the default first, so the 1250 seen in the second start can only
        // come from the stored setting.
        SetZoomLevel(kZoomLevelDefault);
        auto second = startForm();
        QVERIFY(second->Frame() && second->Frame()->CompleteStartOK());
        QCOMPARE(QRect(second->pos(), second->size()), QRect(30, 40, 640, 480));
        QCOMPARE(ZoomLevel(), 1250);
        QCOMPARE(second->Frame()->FrameZelTree()->width(), 300);
        second->close();

        SetZoomLevel(kZoomLevelDefault);
        // With /reset neither store is used: the window gets the size 992 by 681, the default
        // zoom, and a tree width other than the saved 300.
        auto reset = startForm({"/reset"});
        QVERIFY(reset->Frame() && reset->Frame()->CompleteStartOK());
        QCOMPARE(reset->size(), QSize(992, 681));
        QCOMPARE(ZoomLevel(), kZoomLevelDefault);
        QVERIFY(reset->Frame()->FrameZelTree()->width() != 300);
        reset->close();
    }
};

#include "LokraAdminLoginTest.moc"
QTEST_MAIN(TestLokraAdminLogin)
