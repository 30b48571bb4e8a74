/*
 * Tests the LokraAdmin main window and its frame under Qt Test. A test frame stubs the database,
 * login and tree, and the global gFrame switches its behaviour. startForm sets the command line,
 * then builds and shows a TTestForm, whose start runs through the frame's overridden steps.
 * Progress, message-box texts and lokra.startup debug output are collected in global lists that
 * the tests compare. Settings go to a temporary folder, and init clears them, the zoom and every
 * global before each test. Some tests reach real endpoints: an unreachable address, the mobile
 * simulator process, or a local socket for CopyData.
 */
#include "LokraAdmin/App/FormZelMainLokraAdmin.h"
#include "LokraAdmin/App/FrameZelMainLokraAdmin.h"
#include "LokraAdmin/Manual/LokraManual.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Database/WebService/ZelDatabaseWebServicesClient.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSelection.h"
#include "Zel/Forms/FormZelHelp.h"
#include "Zel/Forms/FormZelLog.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/FrameZelToolbar.h"
#include "Zel/Forms/ZelHelp.h"
#include "Zel/Forms/ZelLogWindow.h"
#include "Zel/Forms/ZelMainStatusBar.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Forms/ZelZoom.h"

#include "tests/support/InstallationScope.h"
#include "tests/support/LokraMobileSimProcess.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtEndian>

#include <memory>
#include <tuple>

namespace {
// What the test frame does instead of reaching the databases.
struct TTestFrameConfig {
    bool realConnect = false;      // the product's ConnectToDatabase
    bool realInitProgram = false;  // the product's InitProgram (opens Kvarn)
    // Return value of SelectFavoritePath for every path except kRaisingFavorite.
    bool favoriteFound = false;
    // Every path SelectFavoritePath was asked for, in call order; cleared by init and again by
    // copyData.
    QStringList triedFavorites;
    // Counts LogOutUser calls; tests expect exactly one once a form is destroyed, whether its
    // start succeeded or failed.
    int logOuts = 0;
    // Counts AfterInit calls; a start that raises at the connect step still reaches it once.
    int afterInits = 0;
    bool raiseAtConnect = false;  // the connect step raises
    bool raisingAbout = false;    // the About action's handler raises
};
// Text thrown as EZelError by the raising stubs; tests expect it verbatim as the only message-box
// text.
const QString kRaised = QStringLiteral("GetZelUsers misslyckades");
// The one favourite path for which SelectFavoritePath throws instead of returning.
const QString kRaisingFavorite = QStringLiteral("Träd\\Oläslig");
// Shared by the test frame's overrides and the tests; init resets it to defaults, so no switch
// carries over between tests.
TTestFrameConfig gFrame;
// Each ShowProgress call as percent and text, in call order.
QList<std::pair<int, QString>> gProgress;
// Message-box texts in the order the boxes appeared, filled by the answer hook.
QStringList gMessages;
// Debug lines of the lokra.startup category, filled by captureStartupLog.
QStringList gStartupLog;

// Frame whose database, login, log-out, tree and favourite steps are stubbed or counted through
// gFrame, so a full start runs without a database; the product's connect and InitProgram steps run
// only under the realConnect and realInitProgram switches.
class TTestFrame : public TFrameZelMainLokraAdmin {
public:
    using TFrameZelMainLokraAdmin::TFrameZelMainLokraAdmin;

protected:
    // Runs the product's class setup first and then replaces the tree frame factory with one that
    // builds an empty QWidget; in the other order the base would overwrite the replacement.
    void SetClasses() override {
        TFrameZelMainLokraAdmin::SetClasses();
        mFrameZelTreeClass = [](QWidget* parent) { return new QWidget(parent); };
    }
    // With raisingAbout set, the About handler is swapped after the base has bound it, so
    // triggering ActionHelpAbout throws kRaised.
    void SetStandardActions() override {
        TFrameZelMainLokraAdmin::SetStandardActions();
        if (gFrame.raisingAbout) mStandardActionHelpAbout = [](QObject*) { throw EZelError(kRaised); };
    }
    // The raise check comes first, so raiseAtConnect wins over realConnect. Otherwise only
    // TFrameZelMain's connect step runs, skipping the LokraAdmin version, and the data source name
    // comes from GetDSN with Lokra as its default; the default caption Lokra - LokraAdmin depends
    // on this.
    bool ConnectToDatabase() override {
        if (gFrame.raiseAtConnect) throw EZelError(kRaised);
        if (gFrame.realConnect) return TFrameZelMainLokraAdmin::ConnectToDatabase();
        TFrameZelMain::ConnectToDatabase();
        mUsedDSN = GetDSN(QStringLiteral("Lokra"));
        return true;
    }
    // Without a database there is no structure to check.
    bool CheckDatabaseStructure() override {
        return gFrame.realConnect ? TFrameZelMainLokraAdmin::CheckDatabaseStructure() : true;
    }
    // The no Kvarn row of failedStartWritesNothing needs the product's InitProgram so that it can
    // fail; otherwise only the TFrameZelMain steps run.
    bool InitProgram() override {
        return gFrame.realInitProgram ? TFrameZelMainLokraAdmin::InitProgram() : TFrameZelMain::InitProgram();
    }
    // The login needs the product database: its tests are in LokraAdminLoginTest.
    bool StartLogIn() override { return TFrameZelMain::StartLogIn(); }
    bool FinishLogIn() override { return TFrameZelMain::FinishLogIn(); }
    // Counted instead of logging out, so tests can check that the form finishes once, also after a
    // failed start.
    void LogOutUser() override { ++gFrame.logOuts; }
    void AfterInit() override { ++gFrame.afterInits; }
    // Records each path, throws for kRaisingFavorite as an unreadable tree would, and otherwise
    // answers from favoriteFound; the two integer arguments are ignored.
    bool SelectFavoritePath(const QString& path, int, int) override {
        gFrame.triedFavorites << path;
        if (path == kRaisingFavorite) throw EZelError(kRaised);  // the tree could not be read
        return gFrame.favoriteFound;
    }
};

// Main form that builds a TTestFrame and records its progress instead of displaying it.
class TTestForm : public TFormZelMainLokraAdmin {
public:
    using TFormZelMainLokraAdmin::TFormZelMainLokraAdmin;
    // The static_cast holds because CreateMainFrame installs TTestFrame; it yields null whenever
    // FrameZelMain() is null, as after a failed start or a complete close.
    TTestFrame* Frame() const { return static_cast<TTestFrame*>(FrameZelMain()); }

protected:
    // Sets the frame class and then calls TFormZelMain's version directly, not
    // TFormZelMainLokraAdmin's, so the test frame is the one created.
    void CreateMainFrame() override {
        mFrameZelMainClass = FrameClass<TTestFrame>();
        TFormZelMain::CreateMainFrame();
    }
    // Appends to gProgress instead of drawing, so startUpReportsEveryStep can compare the exact
    // sequence of percentages and texts.
    void ShowProgress(int percent, const QString& message) override { gProgress.append({percent, message}); }
};

// Answer hook for every message box: it records the label text and answers Ok at once, so no box
// waits for a user.
TZelModalResult recordMessage(TFormZelMessageBox& box) {
    gMessages << box.LabelMessage->text();
    return mrOk;
}

// As the installed handler it keeps only debug messages of lokra.startup and drops all other
// output, warnings included.
void captureStartupLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg && qstrcmp(context.category, "lokra.startup") == 0) gStartupLog << message;
}

// The command line must be set before the form is built, because the start reads its switches.
// Tests expect the whole start, successful or failed, to be over when this returns.
std::unique_ptr<TTestForm> startForm(const QStringList& arguments = {}) {
    InitCommandLine(arguments);
    auto form = std::make_unique<TTestForm>();
    form->show();
    return form;
}

// Settings under the program's company and name; initTestCase points the native user scope at a
// temporary folder, so these reads and writes stay there.
QSettings storedSettings() { return QSettings(GetCompanyName(), GetProgramName()); }

// Called before a form is started, so that its start reads these values as stored ones.
void storeSettings(const QVariantMap& values) {
    QSettings settings = storedSettings();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

// Menu texts in order, with each separator written as a dash, so a whole menu compares as one
// list.
QStringList itemTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}
}  // namespace

// Each slot starts its own form, and each _data slot feeds table rows into the slot of the same
// name without the suffix.
class TestFormZelMainLokraAdmin : public QObject {
    Q_OBJECT
    QTemporaryDir mSettingsDir;

private slots:
    // Runs once. It redirects native user settings to the temporary folder and keeps the
    // application running when the last window closes, so closing a form does not end the run. It
    // also installs the message-box hook and turns on and captures lokra.startup debug output.
    void initTestCase() {
        QVERIFY(mSettingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mSettingsDir.path());
        QApplication::setQuitOnLastWindowClosed(false);
        InstallZelUserInterface();
        RegisterZelDatabaseWebServices();
        TFormZelMessageBox::SetAnswerHook(recordMessage);
        QLoggingCategory::setFilterRules(QStringLiteral("lokra.startup.debug=true"));
        qInstallMessageHandler(captureStartupLog);
    }

    // Runs before every test: stored settings, zoom and all globals are reset, so each test starts
    // as a first run with default gFrame switches.
    void init() {
        FreeGlobalSettings();  // each window registers its settings afresh
        storedSettings().clear();
        SetZoomLevel(kZoomLevelDefault);
        gFrame = TTestFrameConfig();
        gProgress.clear();
        gMessages.clear();
        gStartupLog.clear();
    }

    // A normal start must report each step both to ShowProgress and to the lokra.startup log, with
    // matching texts.
    void startUpReportsEveryStep() {
        auto form = startForm();
        const QStringList frameSteps{
            "Registrerar standardfunktioner",
            "Initierar fönster",
            "Initierar grundfunktionalitet",
            "Ansluter till databasen",
            "Loggar in användaren",
            "Kontrollerar databasstrukturversion. Detta kan ta flera minuter!",
            "Slutför inloggning",
            "Konfigurerar visa-menyn och laddar favoriter",
            "Initerar programmet",
            "Skapar träd",
            "Skapar flikar",
            "Skapar ikoner",
            "Lägger till flikar",
            "Lägger till verktygsfält",
            "Lägger till visa-meny",
            "Lägger till övriga menyalternativ",
            "Letar upp senaste noden i trädet",
            "Initierar verktygsfältet",
            "Fullständig uppstart klar",
            "Återställer zoom-nivå",
            "Letar upp senaste positionen i trädet",
            "Återställer fönsterplats och storlek",
            "Programet är startat",
        };
        // Skapar fönster comes at 10, then the frame steps from 10 upward in steps of 3: the
        // second step is at 13 and the 23rd, Programet är startat, at 76. The form's last two
        // steps follow at 90 and 95.
        QList<std::pair<int, QString>> expected{{10, "Skapar fönster"}};
        int percent = 10;
        for (const QString& step : frameSteps) {
            expected.append({percent, step});
            percent += 3;
        }
        expected.append({90, "Visar menyer"});
        expected.append({95, "Återställer fönsterposition"});
        QCOMPARE(gProgress, expected);
        QStringList logged;
        for (const auto& p : expected)
            logged << p.second;
        QCOMPARE(gStartupLog, logged);

        // After the start the frame reports success, no message box has appeared, and the
        // favourite lookup has run once.
        QVERIFY(form->Frame()->CompleteStartOK());
        QVERIFY(gMessages.isEmpty());
        QCOMPARE(gFrame.triedFavorites, QStringList{QString()});  // no last favourite yet
        form->close();
    }

    // Checks that the menu bar is the frame's main menu, and the order and texts of every menu.
    // For a sample of actions it also checks the category property, status tip, shortcut and image
    // index.
    void menusAndActions() {
        auto form = startForm();
        TTestFrame* frame = form->Frame();
        QCOMPARE(form->menuBar(), frame->MainMenuMainZel);
        QStringList menus;
        for (const QAction* action : form->menuBar()->actions())
            menus << action->text();
        QCOMPARE(menus, QStringList({"&Arkiv", "&Redigera", "&Visa", "Verkt&yg", "Ad&ministrera", "&Hjälp"}));
        QCOMPARE(itemTexts(frame->MenuTools),
                 QStringList({"Inställningar...", "&Valfria benämningar", "&Kontrollera...", "&Uppgradera...",
                              "&Visa fellog från LokraWebService"}));
        QCOMPARE(itemTexts(frame->MenuFile),
                 QStringList({"&Ny", "&Ändra", "&Ta bort", "-", "&Importera...", "&Exportera...", "-",
                              "För&handsgranska...", "Skriv &ut...", "-", "E&genskaper", "-", "&Avsluta"}));
        QCOMPARE(itemTexts(frame->MenuEdit),
                 QStringList({"&Klipp ut", "K&opiera", "K&listra in", "-", "&Radera", "&Markera allt", "&Sök"}));
        QCOMPARE(itemTexts(frame->MenuView), QStringList({"Zooma in", "Zooma ut", "Zoom 100%", "-"}));
        QCOMPARE(itemTexts(frame->MenuAdministrate), QStringList({"&Ändra standardrättigheter", "&Ändra ägare"}));
        QCOMPARE(itemTexts(frame->MenuHelp),
                 QStringList({"&Innehåll...", "&Använd hjälp...", "&Sök...", "-", "&Om LokraAdmin..."}));
        // The tree-view action module binds these; until then they do nothing.
        QVERIFY(!frame->MenuItemFileNew->isEnabled());
        QVERIFY(!frame->MenuItemEditSelectAll->isEnabled());

        // Each action paired with its expected category property and status tip; an empty hint
        // means the status tip must be empty.
        const struct {
            QAction* action;
            const char* category;
            const char* hint;
        } actions[] = {
            {frame->ActionFileExit, "File", "Avsluta"},
            {frame->ActionFileImport, "File", "Importera"},
            {frame->ActionFileExport, "File", "Exportera"},
            {frame->ActionHelpContents, "Help", ""},
            {frame->ActionHelpAbout, "Help", ""},
            {frame->ActionToolsDebug, "Tools", ""},
            {frame->ActionZoomIn, "Tools", ""},
            {frame->ActionAdministrateOwners, "Administrate", ""},
            {frame->ActionEditSearch, "Edit", "Sök"},
            {frame->ActionToolsShowWebServiceErrorLog, "Tools", ""},
        };
        for (const auto& a : actions) {
            QCOMPARE(a.action->property("category").toString(), QLatin1String(a.category));
            QCOMPARE(a.action->statusTip(), QString::fromUtf8(a.hint));
        }
        QCOMPARE(frame->ActionEditSearch->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(frame->ActionHelpContents->property("imageIndex").toInt(), 91);
        QCOMPARE(frame->ActionToolsChecks->property("imageIndex").toInt(), 129);
        QCOMPARE(frame->ActionAdministrateRootSecurity->property("imageIndex").toInt(), 77);
        form->close();
    }

    // Registered actions without a handler must each show one fixed not-implemented message;
    // ActionEditSearch has no slot at all and must show nothing.
    void unboundStandardActionsSayNotImplemented() {
        auto form = startForm();
        TTestFrame* frame = form->Frame();
        const QList<QAction*> unbound{frame->ActionFileImport, frame->ActionFileExport, frame->ActionToolsChecks,
                                      frame->ActionToolsDBStringsSettings};
        // gMessages is cleared for each action, so each trigger must produce exactly one message
        // on its own.
        for (QAction* action : unbound) {
            gMessages.clear();
            action->trigger();
            QCOMPARE(gMessages, QStringList{QStringLiteral("Denna funktion är ännu inte implementerad")});
        }
        gMessages.clear();
        frame->ActionEditSearch->trigger();  // no slot: nothing happens
        QVERIFY(gMessages.isEmpty());
        form->close();
    }

    // The manual is installed before the form starts; each help action must then open the help
    // window on the expected navigation tab.
    void theHelpMenuOpensTheManual() {
        InstallZelHelp(LokraManualFolder());
        auto form = startForm();
        TTestFrame* frame = form->Frame();
        TFormZelHelp& help = ZelHelpWindow();
        // Each command: the tab shown beside the page, and the page.
        const QList<std::tuple<QAction*, int, QString>> commands{
            {frame->ActionHelpContents, 0, QString()},
            {frame->ActionHelpTopicSearch, 1, QString()},
            {frame->ActionHelpOnHelp, 0, QStringLiteral("hjalp.html")}};
        // The window is closed before each trigger, so isVisible proves that this action opened
        // it; the page is checked only where one is given.
        for (const auto& [action, tab, page] : commands) {
            help.close();
            action->trigger();
            QVERIFY(help.isVisible());
            QCOMPARE(help.TabWidgetNavigation->currentIndex(), tab);
            if (!page.isEmpty()) QCOMPARE(help.CurrentPage(), page);
        }
        QVERIFY(gMessages.isEmpty());
        // More than five top-level contents entries show that the manual's contents were loaded.
        QVERIFY(help.TreeWidgetContents->topLevelItemCount() > 5);
        help.close();
        form->close();
    }

    // Each row: the action's object name, then the object name and title of the modal window it
    // must open.
    void standardActionsOpenTheProductsWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Om") << "ActionHelpAbout"
                            << "FormZelAbout"
                            << "Om LokraAdmin";
        QTest::newRow("Debug") << "ActionToolsDebug"
                               << "FormDebug"
                               << "FormDebug";
        QTest::newRow("Inställningar") << "ActionToolsSettings"
                                       << "FormZelSettingsLokraAdmin"
                                       << "Inställningar";
        QTest::newRow("Uppgradera") << "ActionToolsUpgrade"
                                    << "FormZelDistBrowse"
                                    << "Uppgradera";
    }
    // The upgrade window's services are pointed at a closed local port, through both the
    // installation and a settings override, before the form starts.
    void standardActionsOpenTheProductsWindows() {
        QFETCH(QString, action);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        // The services of the upgrade window where nothing answers, at once.
        auto unreachable = std::make_shared<TZelMemorySettings>();
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort());
        const TInstallationScope installation;
        installation->ZelDistWebServiceHostName = closed;
        unreachable->WriteSetting(QStringLiteral("LokraWebServiceHostName"), closed);
        unreachable->WriteSetting(QStringLiteral("LokraPenFormServiceOnLocalMachine"), false);
        const TZelSettingsAccessOverride settings(unreachable);
        DropLokraWebService();
        auto form = startForm();
        QString shown;
        // The zero-delay timer fires inside the modal window's own event loop, records its name
        // and title and closes it. trigger below returns only after that, so shown is set when it
        // is compared.
        QTimer::singleShot(0, form.get(), [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName() + u'|' + modal->windowTitle();
                modal->close();
            }
        });
        gMessages.clear();
        // findChild looks the action up by object name among the frame's children.
        form->Frame()->findChild<QAction*>(action)->trigger();
        QCOMPARE(shown, window + u'|' + caption);
        QVERIFY(gMessages.isEmpty());
        form->close();
    }

    // The rows cover no switch and the debug switch written as /debug and as -DEBUG; both forms
    // must show the toolbar's debug button.
    void debugButtonFollowsSwitch_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("visible");
        QTest::newRow("no switch") << QStringList() << false;
        QTest::newRow("/debug") << QStringList{"/debug"} << true;
        QTest::newRow("-DEBUG") << QStringList{"-DEBUG"} << true;
    }
    void debugButtonFollowsSwitch() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, visible);
        auto form = startForm(arguments);
        // isVisibleTo checks the button's visibility relative to the form, apart from whether the
        // form itself is on screen.
        QCOMPARE(form->Frame()->Toolbar()->ButtonDebug->isVisibleTo(form.get()), visible);
        QCOMPARE(form->Frame()->Toolbar()->ButtonDebug->defaultAction(), form->Frame()->ActionToolsDebug);
        form->close();
    }

    // The caption puts the data source before the program name, except when the source is the
    // program name itself or Kvarn. /dsn followed by another switch counts as having no value, so
    // the default Lokra is kept.
    void captionNamesTheDataSource_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("caption");
        QTest::newRow("default data source") << QStringList() << "Lokra - LokraAdmin";
        QTest::newRow("program name") << QStringList{"/dsn", "LokraAdmin"} << "LokraAdmin";
        QTest::newRow("Kvarn") << QStringList{"/dsn", "Kvarn"} << "LokraAdmin";
        QTest::newRow("other") << QStringList{"/dsn", "Test"} << "Test - LokraAdmin";
        QTest::newRow("switch without value") << QStringList{"/dsn", "/debug"} << "Lokra - LokraAdmin";
    }
    void captionNamesTheDataSource() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, caption);
        auto form = startForm(arguments);
        QCOMPARE(form->windowTitle(), caption);
        form->close();
    }

    // Columns: the stored ZoomLevel (an invalid QVariant means none is stored), the zoom actions
    // in order, the expected level and the status text. Stored 0 ends at kZoomLevelMin, stored
    // 99999 followed by a zoom-in ends at kZoomLevelMax, and two zoom-outs from 300 stop at the
    // minimum.
    void zoom_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("panel");
        QTest::newRow("in") << QVariant() << QStringList{"in"} << 1250 << "125%";
        QTest::newRow("in, out") << QVariant() << QStringList{"in", "out"} << 938 << "94%";
        QTest::newRow("in, out, 100%") << QVariant() << QStringList{"in", "out", "100"} << 1000 << "100%";
        QTest::newRow("stored level") << QVariant(1500) << QStringList() << 1500 << "150%";
        QTest::newRow("stored 0") << QVariant(0) << QStringList() << kZoomLevelMin << "25%";
        QTest::newRow("stored 0, 100%") << QVariant(0) << QStringList{"100"} << 1000 << "100%";
        QTest::newRow("stored too large, in") << QVariant(99999) << QStringList{"in"} << kZoomLevelMax << "400%";
        QTest::newRow("out to the least") << QVariant(300) << QStringList{"out", "out"} << kZoomLevelMin << "25%";
    }
    void zoom() {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, steps);
        QFETCH(int, level);
        QFETCH(QString, panel);
        if (stored.isValid()) storeSettings({{"ZoomLevel", stored}});
        // Taken before the form starts; the form's font must then scale from this size by
        // level/1000.
        const double designedSize = QApplication::font().pointSizeF();
        auto form = startForm();
        TTestFrame* frame = form->Frame();
        frame->UpdateStatusBarTexts();
        for (const QString& step : steps) {
            QAction* action = step == "in"    ? frame->ActionZoomIn
                              : step == "out" ? frame->ActionZoomOut
                                              : frame->ActionZoomReset;
            action->trigger();
        }
        QCOMPARE(ZoomLevel(), level);
        QCOMPARE(frame->StatusBar()->PanelZoom->text(), panel);
        // The panels grow with their texts as the zoom changes.
        QCOMPARE(frame->StatusBar()->PanelUser->width(), qRound(230 * level / 1000.0));
        // For level 1250 the user panel is qRound(287.5) = 288 wide and the zoom panel
        // qRound(62.5) = 63; for 938 they are 216 and 47.
        QCOMPARE(frame->StatusBar()->PanelZoom->width(), qRound(50 * level / 1000.0));
        frame->UpdateStatusBarTexts();  // the same width again
        QCOMPARE(frame->StatusBar()->PanelUser->width(), qRound(230 * level / 1000.0));
        QVERIFY(frame->StatusBar()->PanelUser->text().endsWith(QStringLiteral(" (läs- och skrivrättigheter)")));
        // Exact double comparison: the font size is the design size times level/1000, for example
        // 1.25 times at 1250.
        QCOMPARE(form->font().pointSizeF(), designedSize * level / 1000.0);
        form->close();
        // Closing the form writes the final level back to the settings.
        QCOMPARE(storedSettings().value("ZoomLevel").toInt(), level);
    }

    // A width not smaller than the screen moves left to 0, and a height over the screen is cut to
    // the screen height with top 0. A top or left at or past the screen edge goes to 0, while a
    // negative left is kept.
    void placementFitsTheScreen_data() {
        QTest::addColumn<QRect>("stored");  // left, top, width, height
        QTest::addColumn<QRect>("placed");
        // Read from the primary screen, so the row values differ between machines.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const int w = screen.width(), h = screen.height();
        QTest::newRow("fits") << QRect(30, 40, 500, 400) << QRect(30, 40, 500, 400);
        QTest::newRow("width not smaller than screen") << QRect(30, 40, w, 400) << QRect(0, 40, w, 400);
        QTest::newRow("height not smaller than screen") << QRect(30, 40, 500, h + 10) << QRect(30, 0, 500, h);
        QTest::newRow("top at screen height") << QRect(30, h, 500, 400) << QRect(30, 0, 500, 400);
        QTest::newRow("left beyond screen width") << QRect(w + 5, 40, 500, 400) << QRect(0, 40, 500, 400);
        QTest::newRow("negative left stays") << QRect(-300, 40, 500, 400) << QRect(-300, 40, 500, 400);
    }
    void placementFitsTheScreen() {
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        storeSettings({{"FormLeft", stored.x()},
                       {"FormTop", stored.y()},
                       {"FormWidth", stored.width()},
                       {"FormHeight", stored.height()}});
        auto form = startForm();
        QCOMPARE(QRect(form->pos(), form->size()), placed);
        QVERIFY(!form->isMaximized());
        form->close();
    }

    // A stored WindowState of 2 must give a maximised window, and the stored 300 by 200 must not
    // become its size; the same state is written back on close.
    void maximisedStateIgnoresTheSize() {
        storeSettings({{"WindowState", 2}, {"FormWidth", 300}, {"FormHeight", 200}});
        auto form = startForm();
        // QTRY_VERIFY waits and processes events, since the window may be maximised only after the
        // start returns.
        QTRY_VERIFY(form->isMaximized());
        QVERIFY(form->width() != 300);
        form->close();
        QCOMPARE(storedSettings().value("WindowState").toInt(), 2);
    }

    // With /reset every stored value is ignored: the form gets 992 by 681, zoom 1000 and a tree
    // width other than the stored 300.
    void resetSkipsStoredValues() {
        storeSettings({{"FormLeft", 10},
                       {"FormTop", 20},
                       {"FormWidth", 500},
                       {"FormHeight", 400},
                       {"ZoomLevel", 1500},
                       {"FrameZelTreeWidth", 300}});
        auto form = startForm({"/reset"});
        QCOMPARE(form->size(), QSize(992, 681));
        QCOMPARE(ZoomLevel(), 1000);
        QVERIFY(form->Frame()->FrameZelTree()->width() != 300);
        form->close();
        // The current values are written as after any complete run.
        QCOMPARE(storedSettings().value("FormWidth").toInt(), 992);
        QCOMPARE(storedSettings().value("ZoomLevel").toInt(), 1000);
    }

    void treeWidthIsKeptInBounds_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");  // -1: the splitter's width minus its handle
        QTest::newRow("narrower than 50") << 20 << 50;
        QTest::newRow("in bounds") << 300 << 300;
        QTest::newRow("wider than the window") << 5000 << -1;
    }
    // A stored 20 is raised to 50, and 5000 is cut to the splitter's width minus its handle;
    // whichever width is kept is written back on close.
    void treeWidthIsKeptInBounds() {
        QFETCH(int, stored);
        QFETCH(int, expected);
        storeSettings({{"FrameZelTreeWidth", stored}});
        auto form = startForm();
        QSplitter* splitter = form->Frame()->Splitter();
        if (expected < 0) expected = splitter->width() - splitter->handleWidth();
        QCOMPARE(form->Frame()->FrameZelTree()->width(), expected);
        form->close();
        QCOMPARE(storedSettings().value("FrameZelTreeWidth").toInt(), expected);
    }

    // Exit closes the window the normal way. The start still counts as complete and the frame is
    // gone. Size, state, position and tree width are stored, with WindowState 0 for this
    // unmaximised window.
    void completeStartWritesTheState() {
        auto form = startForm();
        form->resize(640, 480);
        form->Frame()->ActionFileExit->trigger();
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(form->CompleteStartOK());
        QVERIFY(!form->FrameZelMain());
        QSettings settings = storedSettings();
        QCOMPARE(settings.value("FormWidth").toInt(), 640);
        QCOMPARE(settings.value("FormHeight").toInt(), 480);
        QCOMPARE(settings.value("WindowState").toInt(), 0);
        QVERIFY(settings.contains("FormTop") && settings.contains("FormLeft") &&
                settings.contains("FrameZelTreeWidth"));
        // After destruction exactly one log-out has run.
        form.reset();
        QCOMPARE(gFrame.logOuts, 1);
    }

    // Destroying the shown form without closing it still logs out once, but writes no window size.
    void destroyingWithoutClosingStillFinishes() {
        auto form = startForm();
        form.reset();
        QCOMPARE(gFrame.logOuts, 1);
        QVERIFY(!storedSettings().contains("FormWidth"));
    }

    void failedStartWritesNothing_data() {
        QTest::addColumn<bool>("realInitProgram");
        QTest::addColumn<QString>("message");
        // "adonet" names a back end that does not exist, so the connection always fails.
        QTest::newRow("no product database") << false << "Kan inte logga in i databasen";
        QTest::newRow("no Kvarn") << true
                                  << QStringLiteral("Kan inte logga in i Kvarn via (Kvarn,%1,********)")
                                         .arg(InstallationParameters().KvarnLogin);
    }
    // In the first row /adonet makes the product's connect fail. In the second the connect is
    // stubbed and the product's InitProgram fails on Kvarn. Either way one message appears that
    // names the Kvarn login but not its password, the frame is freed, the window hides and no
    // setting is written.
    void failedStartWritesNothing() {
        QFETCH(bool, realInitProgram);
        QFETCH(QString, message);
        gFrame.realConnect = !realInitProgram;
        gFrame.realInitProgram = realInitProgram;
        auto form = startForm({"/adonet"});
        QCOMPARE(gMessages, QStringList{message});
        QVERIFY(!gMessages.first().contains(InstallationParameters().KvarnPassword));
        QVERIFY(!form->FrameZelMain());
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(!form->CompleteStartOK());
        QCOMPARE(storedSettings().allKeys(), QStringList());
        // The last progress text shows which step ended the start.
        QCOMPARE(gProgress.last().second, realInitProgram ? "Initerar programmet" : "Ansluter till databasen");
    }

    // The web-service database: the installation's remote login reaches the
    // back end as values (a blank and a leading "/" intact, nothing added to
    // the parameter list), the command line's address comes first, and a
    // service that cannot be reached ends the start with one message that
    // names it (and no password).
    void webServiceDatabaseReachesItsService_data() {
        QTest::addColumn<bool>("installation");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("address");
        QTest::newRow("installation's remote user") << true << QStringList() << "http://127.0.0.1:9/zel/db";
        QTest::newRow("switch") << false << QStringList{"/webservices", "/url", "http://127.0.0.1:9/annan"}
                                << "http://127.0.0.1:9/annan";
    }
    void webServiceDatabaseReachesItsService() {
        QFETCH(bool, installation);
        QFETCH(QStringList, arguments);
        QFETCH(QString, address);
        TInstallationParameters& parameters = InstallationParameters();
        const TInstallationParameters saved = parameters;
        // InstallationParameters is global, so the guard restores it when the test leaves, even
        // after a failed check, which returns from the function.
        const auto restore = qScopeGuard([&] { parameters = saved; });
        // The user and password hold a blank and a leading slash, and the installation stores the
        // path with a leading slash added; the selection must still equal this login exactly.
        const TZelRemoteDatabaseLogin login{"http",           "127.0.0.1", "9",   "zel/db", "fjärr användare",
                                            "/hemligt lösen", "",          false, ""};
        if (installation) {
            parameters.RemoteDatabaseUser = login.User;
            parameters.RemoteDatabasePassword = login.Password;
            parameters.WebServiceHost = login.Host;
            parameters.WebServicePort = login.Port;
            parameters.WebServicePath = u'/' + login.Path;
        }
        gFrame.realConnect = true;
        auto form = startForm(arguments);
        const TZelDatabaseSelection selection = ZelDatabaseSelection();
        // Both rows expect the web-service connection type: from the installation's remote user in
        // one, from the /webservices switch in the other.
        QCOMPARE(selection.ConnectionType, ctWebServices);
        if (installation) QVERIFY(selection.RemoteDatabase == login);
        // The switches must stay in the parameter list exactly as given.
        QCOMPARE(CommandLineParameters(), arguments);
        // Nothing is expected to answer on local port 9, so the connect fails with one message
        // naming the address that was used.
        QCOMPARE(gMessages.size(), 1);
        QVERIFY2(gMessages.first().startsWith(QStringLiteral("Kan inte logga in i databasen: Anropet Connect till ") +
                                              address + QStringLiteral(" misslyckades: ingen förbindelse med servern")),
                 qPrintable(gMessages.first()));
        QVERIFY(!gMessages.first().contains(login.Password));
        QCOMPARE(gProgress.last().second, QStringLiteral("Ansluter till databasen"));
        QVERIFY(!form->FrameZelMain());
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(storedSettings().allKeys(), QStringList());
    }

    void aFailingActionLeavesTheWindowRunning() {
        // The About handler throws. The message must be shown, and afterwards the window, its
        // start state and the other actions must keep working.
        gFrame.raisingAbout = true;
        auto form = startForm();
        TTestFrame* frame = form->Frame();
        frame->ActionHelpAbout->trigger();
        QCOMPARE(gMessages, QStringList{kRaised});
        QVERIFY(form->isVisible());
        QVERIFY(frame->CompleteStartOK());
        frame->ActionZoomIn->trigger();  // the program goes on
        QCOMPARE(ZoomLevel(), 1250);
        form->close();
    }

    // A throw from the connect step must still run AfterInit once and show the thrown text. It
    // must then finish as a failed start, with one log-out and nothing stored.
    void aStepThatRaisesEndsTheStartAfterAfterInit() {
        gFrame.raiseAtConnect = true;
        auto form = startForm();
        QCOMPARE(gFrame.afterInits, 1);
        QCOMPARE(gMessages, QStringList{kRaised});
        QCOMPARE(gProgress.last().second, QStringLiteral("Ansluter till databasen"));
        QVERIFY(!form->FrameZelMain());
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(gFrame.logOuts, 1);  // finished as any failed start
        QCOMPARE(storedSettings().allKeys(), QStringList());
    }

    // Init is called a second time on a started frame and must throw EZelInternalError with this
    // exact message; returning normally fails the test.
    void initTwiceIsAnInternalError() {
        auto form = startForm();
        try {
            form->Frame()->Init();
            QFAIL("Init ran twice");
        } catch (const EZelInternalError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Internt fel: TFrameZelMain.Init körs igen!"));
        }
        form->close();
    }

    // The /ShowStartTime switch must add one message box whose whole text matches the pattern: a
    // number and two two-digit fields separated by colons.
    void showStartTime() {
        auto form = startForm({"/ShowStartTime"});
        QCOMPARE(gMessages.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^Total time to start=\\d+:\\d\\d:\\d\\d$"))
                     .match(gMessages.first())
                     .hasMatch(),
                 qPrintable(gMessages.first()));
        form->close();
    }

    // "Visa fellog från LokraWebService" against the simulator: the service's
    // text in the log window; a failing call is shown and the program goes on.
    void webServiceErrorLogShowsTheServicesText_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("answered") << QString() << QString();
        QTest::newRow("fault") << "fault:LokraGetErrorLog"
                               << "tjänsten svarade med felet \"Simulerat fel i LokraGetErrorLog\" (soap:Server)";
    }
    // The simulator is given an error-log text with markup characters and CRLF line ends, and in
    // the fault row it is also told to fail LokraGetErrorLog. The program reads the simulator's
    // host from an in-memory settings override, and DropLokraWebService runs before the start and
    // again on leaving the test.
    void webServiceErrorLogShowsTheServicesText() {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        TLokraMobileSimProcess sim;
        const QString text = QStringLiteral("Fel: räkneverk <4711> & \"Östra\"\r\nrad två\r\n");
        sim.Configure(QJsonObject{{"errorLog", text}});
        if (!failure.isEmpty()) sim.Configure(QJsonObject{{"fail", QJsonArray{failure}}});
        auto settings = std::make_shared<TZelMemorySettings>();
        settings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), sim.HostName());
        const TZelSettingsAccessOverride useSimulator(settings);
        DropLokraWebService();
        const auto dropClient = qScopeGuard([] { DropLokraWebService(); });
        // The log window is global, so it is cleared and closed first; its visibility and text
        // then come from this trigger alone.
        TFormZelLog& log = LogWindowForm();
        log.FrameZelLogMain->RichEditLog->clear();
        log.close();

        auto form = startForm();
        static_cast<TFrameZelMainLokraAdmin*>(form->Frame())->ActionToolsShowWebServiceErrorLog->trigger();
        const QString shown = log.FrameZelLogMain->RichEditLog->toPlainText();
        if (message.isEmpty()) {
            QVERIFY(log.isVisible());
            QVERIFY(gMessages.isEmpty());
            // The CRLF ends read back as plain newlines, the final line end is gone, the markup
            // characters stay literal, and a space comes before the text.
            QVERIFY2(shown.endsWith(QStringLiteral(" Fel: räkneverk <4711> & \"Östra\"\nrad två")), qPrintable(shown));
        } else {
            QCOMPARE(gMessages.size(), 1);
            QVERIFY2(gMessages.first().endsWith(message), qPrintable(gMessages.first()));
            QVERIFY(shown.contains(message));  // the command's failure is logged too
        }
        // In both rows exactly one request reached the simulator.
        QCOMPARE(sim.Requests().size(), 1);
        QVERIFY(form->isVisible());
        log.close();
        form->close();
    }

    // Columns: whether the form is shown, the code and payload sent, what SelectFavoritePath
    // answers, the expected 32-bit reply, the message-box text if any, and the paths passed to
    // SelectFavoritePath.
    void copyData_data() {
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("tried");
        const QByteArray none;
        QTest::newRow("unknown code") << true << 10001 << none << true << 0 << "Fick okänd CopyData-kod (10001)"
                                      << QStringList();
        // Payloads of zero or one byte reach SelectFavoritePath as an empty path, and a miss
        // answers 0.
        QTest::newRow("byte count 1") << true << 10000 << QByteArray(1, '\0') << false << 0 << "" << QStringList{""};
        QTest::newRow("byte count 0") << true << 10000 << none << false << 0 << "" << QStringList{""};
        QTest::newRow("favourite found") << true << 10000 << CopyDataFromText(QStringLiteral("Träd\\Nod")) << true << 1
                                         << "" << QStringList{"Träd\\Nod"};
        QTest::newRow("favourite not found")
            << true << 10000 << CopyDataFromText(QStringLiteral("Träd")) << false << 0 << "" << QStringList{"Träd"};
        // A throwing favourite answers 0 although favoriteFound is true, and shows the thrown
        // text.
        QTest::newRow("favourite raises") << true << 10000 << CopyDataFromText(kRaisingFavorite) << true << 0 << kRaised
                                          << QStringList{kRaisingFavorite};
        // Text after a zero character is cut off, so only AB is tried.
        QTest::newRow("ends at a zero character")
            << true << 10000 << CopyDataFromText(QStringLiteral("AB") + QChar(0) + QStringLiteral("C")) << true << 1
            << "" << QStringList{"AB"};
        // Without show() there is no main frame: no path is tried, the reply is 0 and an error
        // message appears.
        QTest::newRow("no main frame") << false << 10000 << CopyDataFromText(QStringLiteral("Träd")) << true << 0
                                       << "Fick en ZELIPC_COPYDATA_GOTOFAVORITE, men har ingen mFrameZelMain"
                                       << QStringList();
    }
    void copyData() {
        QFETCH(bool, started);
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        QFETCH(bool, found);
        QFETCH(int, reply);
        QFETCH(QString, message);
        QFETCH(QStringList, tried);
        InitCommandLine({});
        // Built directly rather than through startForm, so the form is shown only when the row
        // asks for it.
        TTestForm form;
        if (started) form.show();
        gFrame.favoriteFound = found;
        gFrame.triedFavorites.clear();
        // The process id keeps the server name apart from other test processes on the same
        // machine.
        const QString name = QStringLiteral("lokra-test-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(form.CopyDataServer().Listen(name));

        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(2000));
        // A message box must come after the reply, or the sender would wait for the user.
        bool repliedBeforeMessage = false;
        const auto restoreHook = qScopeGuard([] { TFormZelMessageBox::SetAnswerHook(recordMessage); });
        // For this test the hook also notes whether the 4-byte reply has already arrived when a
        // box appears; the guard puts recordMessage back afterwards.
        TFormZelMessageBox::SetAnswerHook([&](TFormZelMessageBox& box) {
            gMessages << box.LabelMessage->text();
            repliedBeforeMessage = socket.bytesAvailable() >= 4 || socket.waitForReadyRead(2000);
            return mrOk;
        });
        socket.write(CopyDataRequest(code, data));
        // The reply is a 4-byte big-endian signed integer, read once all four bytes are available.
        QTRY_VERIFY(socket.bytesAvailable() >= 4);
        QCOMPARE(qFromBigEndian<qint32>(socket.read(4).constData()), reply);
        QCOMPARE(gFrame.triedFavorites, tried);
        QCOMPARE(gMessages, message.isEmpty() ? QStringList() : QStringList{message});
        // Whenever a message is shown, the reply must have reached the sender first.
        QCOMPARE(repliedBeforeMessage, !message.isEmpty());
        form.close();
    }
};

#include "FormZelMainLokraAdminTest.moc"
// Creates the application and runs every private slot of the test class, with init before each.
QTEST_MAIN(TestFormZelMainLokraAdmin)
