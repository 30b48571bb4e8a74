/*
 * Builds the program's main frame. The constructor makes the commands and a hidden menu bar; Init
 * adds a toolbar, a splitter holding the tree and the views, and a status bar. Init runs a fixed
 * list of start-up steps, many of them hooks with trivial base behaviour, reports progress for
 * each, and stops at the first step that returns false. Finish runs the shutdown steps in order
 * and goes on past any failure. The flags mInitOK and mCompleteStartOK record how far start-up
 * came, and positions and view settings are saved only after a complete start.
 */
#include "Zel/Forms/FrameZelMain.h"

#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelLogging.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Core/ZelViewSettings.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSelection.h"
#include "Zel/Database/ZelTableTypes.h"
#include "Zel/Forms/DataModuleZelTreeViewAction.h"
#include "Zel/Forms/FormZelEdit.h"
#include "Zel/Forms/FormZelEditSecurity.h"
#include "Zel/Forms/FormZelSearch.h"
#include "Zel/Forms/FrameZelToolbar.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Forms/FrameZelViewInvisibleTabs.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/Forms/ZelMainStatusBar.h"
#include "Zel/Forms/ZelQtMenuItem.h"
#include "Zel/Forms/ZelWindowPlacement.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/TreeRecord/ZelEditAlternatives.h"
#include "Zel/TreeRecord/ZelFavorite.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {
// Init sets this and the destructor of the same frame clears it. A second Init while it is set
// throws.
TFrameZelMain* gProcessMainFrame = nullptr;

// Settings key for the tree pane's width, read by RestoreTreeWidth and written by WriteTreeWidth.
const QString kFrameZelTreeWidth = QStringLiteral("FrameZelTreeWidth");
// Names of dynamic properties stored on each action: its menu category, and its image index, which
// is -1 when the action has none.
constexpr char kCategory[] = "category";
constexpr char kImageIndex[] = "imageIndex";

// Shutdown goes on whatever fails, so that the program always ends.
template <class F>
void swallowFailure(const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        // The step name says which part of shutdown failed; the exception goes no further.
        qCWarning(lcStartup) << "shutdown step" << step << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcStartup) << "shutdown step" << step << "failed";
    }
}
}  // namespace

// The actions and menu exist from construction, before Init. Their slots are filled later by
// SetStandardActions, and the trigger lambdas read them only when triggered.
TFrameZelMain::TFrameZelMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameZelMain"));
    CreateActions();
    CreateMainMenu();
}

// Only the registered frame clears the pointer, so a later frame can run Init again.
TFrameZelMain::~TFrameZelMain() {
    if (gProcessMainFrame == this) gProcessMainFrame = nullptr;
}

// Null before Init and after the registered frame is destroyed.
TFrameZelMain* TFrameZelMain::ProcessMainFrame() { return gProcessMainFrame; }

void TFrameZelMain::CreateActions() {
    // One row per command: the member that receives the action, and the member std::function it
    // calls. The function is null when the command is wired by hand below.
    struct Spec {
        QAction* TFrameZelMain::*action;
        const char* name;
        const char* category;
        const char* caption;
        const char* hint;
        TZelNotifyEvent TFrameZelMain::*slot;
    };
    static const Spec specs[] = {
        {&TFrameZelMain::ActionFileExit, "ActionFileExit", "File", "&Avsluta", "Avsluta", nullptr},
        {&TFrameZelMain::ActionFileImport, "ActionFileImport", "File", "&Importera...", "Importera",
         &TFrameZelMain::mStandardActionFileImport},
        {&TFrameZelMain::ActionFileExport, "ActionFileExport", "File", "&Exportera...", "Exportera",
         &TFrameZelMain::mStandardActionFileExport},
        {&TFrameZelMain::ActionHelpContents, "ActionHelpContents", "Help", "&Innehåll...", "",
         &TFrameZelMain::mStandardActionHelpContents},
        {&TFrameZelMain::ActionHelpOnHelp, "ActionHelpOnHelp", "Help", "&Använd hjälp...", "",
         &TFrameZelMain::mStandardActionHelpOnHelp},
        {&TFrameZelMain::ActionHelpTopicSearch, "ActionHelpTopicSearch", "Help", "&Sök...", "",
         &TFrameZelMain::mStandardActionHelpSearch},
        {&TFrameZelMain::ActionHelpAbout, "ActionHelpAbout", "Help", "&Om...", "",
         &TFrameZelMain::mStandardActionHelpAbout},
        {&TFrameZelMain::ActionToolsSettings, "ActionToolsSettings", "Tools", "Inställningar...", "", nullptr},
        {&TFrameZelMain::ActionToolsChecks, "ActionToolsChecks", "Tools", "&Kontrollera...", "",
         &TFrameZelMain::mStandardActionToolsCheck},
        {&TFrameZelMain::ActionToolsDBStringsSettings, "ActionToolsDBStringsSettings", "Tools", "&Valfria benämningar",
         "", &TFrameZelMain::mStandardActionToolsDBStringsSettings},
        {&TFrameZelMain::ActionToolsUpgrade, "ActionToolsUpgrade", "Tools", "&Uppgradera...", "",
         &TFrameZelMain::mStandardActionToolsUpgrade},
        {&TFrameZelMain::ActionToolsDebug, "ActionToolsDebug", "Tools", "Debug", "",
         &TFrameZelMain::mStandardActionDebug},
        {&TFrameZelMain::ActionAdministrateRootSecurity, "ActionAdministrateRootSecurity", "Administrate",
         "&Ändra standardrättigheter", "", &TFrameZelMain::mStandardActionAdministrateRootSecurity},
        {&TFrameZelMain::ActionAdministrateOwners, "ActionAdministrateOwners", "Administrate", "&Ändra ägare", "",
         &TFrameZelMain::mStandardActionAdministrateOwners},
        {&TFrameZelMain::ActionZoomIn, "ActionZoomIn", "Tools", "Zooma in", "", nullptr},
        {&TFrameZelMain::ActionZoomOut, "ActionZoomOut", "Tools", "Zooma ut", "", nullptr},
        {&TFrameZelMain::ActionZoomReset, "ActionZoomReset", "Tools", "Zoom 100%", "", nullptr},
        {&TFrameZelMain::ActionEditSearch, "ActionEditSearch", "Edit", "&Sök", "Sök",
         &TFrameZelMain::mStandardActionEditSearch},
    };
    // The frame owns every action. Each gets the category and image-index properties, and a
    // tooltip and status tip only when its hint is non-empty.
    for (const Spec& spec : specs) {
        auto* action = new QAction(QString::fromUtf8(spec.caption), this);
        action->setObjectName(QLatin1String(spec.name));
        action->setProperty(kCategory, QLatin1String(spec.category));
        action->setProperty(kImageIndex, -1);
        if (const QString hint = QString::fromUtf8(spec.hint); !hint.isEmpty()) {
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
        this->*spec.action = action;
        // Each action only calls its slot; the slot decides what happens.
        if (const auto slot = spec.slot)
            ConnectZelCommand(action, &QAction::triggered, this, [this, slot, action] {
                // The slot member is read when the action triggers, not when it is connected, so
                // whatever SetStandardActions or a later assignment stored there is what runs. An
                // empty slot makes the trigger do nothing.
                if (this->*slot) (this->*slot)(action);
            });
    }
    // Ctrl+S opens the search through mStandardActionEditSearch.
    ActionEditSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ConnectZelCommand(ActionFileExit, &QAction::triggered, this, [this] {
        if (mCloseRequest) mCloseRequest();
    });
    // The tree is refreshed after the settings slot in every case, even when the slot is empty.
    ConnectZelCommand(ActionToolsSettings, &QAction::triggered, this, [this] {
        if (mStandardActionToolsSettings) mStandardActionToolsSettings(ActionToolsSettings);
        RefreshTreeView();
    });
    ConnectZelCommand(ActionZoomIn, &QAction::triggered, this, [this] { ZoomBy(1250); });
    ConnectZelCommand(ActionZoomOut, &QAction::triggered, this, [this] { ZoomBy(750); });
    // Reset passes the reciprocal of the current level on a scale of 1000. At level 1250 it passes
    // lround(1000000 / 1250) = 800.
    ConnectZelCommand(ActionZoomReset, &QAction::triggered, this,
                      [this] { ZoomBy(static_cast<int>(std::lround(1000.0 * 1000.0 / ZoomLevel()))); });
}

void TFrameZelMain::CreateMainMenu() {
    // The bar is a child of the frame but stays hidden. GetMainMenu hands it out unless the frame
    // has a ribbon.
    MainMenuMainZel = new QMenuBar(this);
    MainMenuMainZel->setObjectName(QStringLiteral("MainMenuMainZel"));
    MainMenuMainZel->hide();  // shown by the window that takes it
    auto menu = [this](const char* name, const char* caption) {
        QMenu* m = MainMenuMainZel->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QLatin1String(name));
        m->setToolTipsVisible(true);  // hints are shown everywhere
        return m;
    };
    auto placeholder = [](QMenu* m, const char* name, const char* caption) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        a->setEnabled(false);
        return a;
    };

    MenuFile = menu("MenuFile", "&Arkiv");
    MenuItemFileNew = placeholder(MenuFile, "MenuItemFileNew", "&Ny");
    MenuItemFileEdit = placeholder(MenuFile, "MenuItemFileEdit", "&Ändra");
    MenuItemFileDelete = placeholder(MenuFile, "MenuItemFileDelete", "&Ta bort");
    MenuFile->addSeparator();
    MenuFile->addActions({ActionFileImport, ActionFileExport});
    MenuFile->addSeparator();
    MenuItemFilePreview = placeholder(MenuFile, "MenuItemFilePreview", "För&handsgranska...");
    MenuItemFilePrint = placeholder(MenuFile, "MenuItemFilePrint", "Skriv &ut...");
    MenuFile->addSeparator();
    MenuItemFileProperties = placeholder(MenuFile, "MenuItemFileProperties", "E&genskaper");
    MenuFile->addSeparator();
    MenuFile->addAction(ActionFileExit);

    MenuEdit = menu("MenuEdit", "&Redigera");
    MenuItemEditCut = placeholder(MenuEdit, "MenuItemEditCut", "&Klipp ut");
    MenuItemEditCopy = placeholder(MenuEdit, "MenuItemEditCopy", "K&opiera");
    MenuItemEditPaste = placeholder(MenuEdit, "MenuItemEditPaste", "K&listra in");
    MenuEdit->addSeparator();
    MenuItemEditDelete = placeholder(MenuEdit, "MenuItemEditDelete", "&Radera");
    MenuItemEditSelectAll = placeholder(MenuEdit, "MenuItemEditSelectAll", "&Markera allt");
    MenuEdit->addAction(ActionEditSearch);

    MenuView = menu("MenuView", "&Visa");
    MenuView->addActions({ActionZoomIn, ActionZoomOut, ActionZoomReset});
    MenuView->addSeparator();  // the view items follow at start

    MenuTools = menu("MenuTools", "Verkt&yg");
    MenuTools->addActions({ActionToolsSettings, ActionToolsDBStringsSettings, ActionToolsChecks, ActionToolsUpgrade});

    MenuAdministrate = menu("MenuAdministrate", "Ad&ministrera");
    MenuAdministrate->addActions({ActionAdministrateRootSecurity, ActionAdministrateOwners});
    // The administrate commands are enabled or disabled again each time the menu opens, so they
    // follow the current user's rights.
    connect(MenuAdministrate, &QMenu::aboutToShow, this, &TFrameZelMain::UpdateActionStates);

    MenuHelp = menu("MenuHelp", "&Hjälp");
    MenuHelp->addActions({ActionHelpContents, ActionHelpOnHelp, ActionHelpTopicSearch});
    MenuHelp->addSeparator();
    MenuHelp->addAction(ActionHelpAbout);
}

void TFrameZelMain::SetActionImageIndexes() {
    // Only these five actions get an image index. The rest keep the -1 set in CreateActions and
    // take a named icon below.
    const std::pair<QAction*, int> indexes[] = {
        {ActionHelpContents, 91},    {ActionHelpOnHelp, 91},
        {ActionHelpTopicSearch, 91}, {ActionAdministrateRootSecurity, 77},
        {ActionToolsChecks, 129},
    };
    for (const auto& [action, index] : indexes) {
        action->setProperty(kImageIndex, index);
        action->setIcon(ZelActionImageIcon(index));
    }
    // The commands without an image index have pictures too, by their standard names.
    const std::pair<QAction*, const char*> pictures[] = {
        {ActionFileExit, "application-exit"},
        {ActionFileImport, "document-import"},
        {ActionFileExport, "document-export"},
        {ActionHelpAbout, "help-about"},
        {ActionToolsSettings, "preferences-system"},
        {ActionToolsDBStringsSettings, "optional-names"},
        {ActionToolsUpgrade, "system-software-update"},
        {ActionToolsDebug, "tools-debug"},
        {ActionAdministrateOwners, "change-owner"},
        {ActionZoomIn, "zoom-in"},
        {ActionZoomOut, "zoom-out"},
        {ActionZoomReset, "zoom-original"},
        {ActionEditSearch, "edit-find"},
    };
    for (const auto& [action, name] : pictures)
        action->setIcon(ZelActionIcon(QString::fromLatin1(name)));
}

// ---- virtual operations, base behaviour ----

void TFrameZelMain::ApplyZoomLevel(int numerator) {
    // -1 stands for the level itself; the window is always scaled to the
    // current level from its designed fonts, so a step never accumulates
    // rounding. Every part of the window takes the window's font, frames made
    // later too: only the window is scaled.
    Q_UNUSED(numerator);
    if (TFrameZelTree* tree = Tree()) tree->SetZoomLevel(ZoomLevel());
    ScaleWidgetToZoomLevel(window());
    if (mStatusBar) mStatusBar->ApplyZoomLevel();
    UpdateZoomPanel();
    // ZoomChanged is the hook for derived frames; it does nothing in the base.
    ZoomChanged();
}

void TFrameZelMain::GoHome() {
    if (TFrameZelTree* tree = Tree()) tree->SelectNothing();
}

// Null when no tree was built or the widget is not a TFrameZelTree, so every caller checks it.
TFrameZelTree* TFrameZelMain::Tree() const { return qobject_cast<TFrameZelTree*>(mFrameZelTree.data()); }

// With a ribbon the menu bar still exists, but it is not handed out.
QMenuBar* TFrameZelMain::GetMainMenu() const { return mHasRibbon ? nullptr : MainMenuMainZel; }

void TFrameZelMain::RibbonCommandCreate() {}

void TFrameZelMain::SetClasses() {
    // The base frame never has a ribbon. The tree factory is not set here, so a frame that sets
    // none gets no tree, and every step that needs the tree returns early.
    mApplicationHasRibbon = mRibbonAvailable = mWantRibbon = mHasRibbon = false;
    mFrameZelToolbarClass = [](QWidget* parent) { return new TFrameZelToolbar(parent); };
    mFormZelSearchClass = [](QWidget* parent) { return new TFormZelSearch(parent); };
    mFrameZelViewInvisibleTabsClass = [](QWidget* parent) { return new TFrameZelViewInvisibleTabs(parent); };
}

void TFrameZelMain::SetStandardActions() {
    // Every unfinished command shows the same not-implemented message. Only Home and Search get
    // real base behaviour, and the idle slot is left as it is.
    const TZelNotifyEvent notImplemented = [this](QObject* sender) { StandardActionNotImplemented(sender); };
    for (TZelNotifyEvent* slot :
         {&mStandardActionFileImport, &mStandardActionFileExport, &mStandardActionToolsSettings,
          &mStandardActionToolsCheck, &mStandardActionToolsDBStringsSettings, &mStandardActionToolsUpgrade,
          &mStandardActionAdministrateRootSecurity, &mStandardActionAdministrateOwners, &mStandardActionHelpContents,
          &mStandardActionHelpOnHelp, &mStandardActionHelpSearch, &mStandardActionHelpAbout, &mStandardActionDebug})
        *slot = notImplemented;
    mStandardActionHome = [this](QObject*) { GoHome(); };
    mStandardActionEditSearch = [this](QObject*) { ShowSearch(); };
}

void TFrameZelMain::ShowSearch() {
    // The search form is made once and reused. Each call points it at the current tree and brings
    // it to the front.
    if (!mFormZelSearch && mFormZelSearchClass) mFormZelSearch = mFormZelSearchClass(this);
    if (!mFormZelSearch) return;
    mFormZelSearch->SetFrameZelTree(Tree());
    mFormZelSearch->show();
    mFormZelSearch->raise();
    mFormZelSearch->activateWindow();
}

void TFrameZelMain::StandardActionNotImplemented(QObject*) {
    ShowMessageDialog(QStringLiteral("Denna funktion är ännu inte implementerad"));
}

void TFrameZelMain::ConfigureViewSettings() { mZelViewSettings->ViewTreeSettings = true; }
bool TFrameZelMain::StartLogIn() { return true; }
bool TFrameZelMain::FinishLogIn() { return true; }

bool TFrameZelMain::ConnectToDatabase() {
    // The start-up chooses the back end and the data sources; the database layer is told.
    SetZelDatabaseSelection(
        DatabaseSelectionFromParameters(CommandLineParameters(), InstallationParameters().DatabasePassword));
    // Read after the selection is set. LastFavoriteSettingName builds on it, so this step must
    // come before the favourite is loaded.
    mUsedDSN = GetDSN();
    return true;
}

bool TFrameZelMain::CheckDatabaseStructure() { return true; }

void TFrameZelMain::InitToolbar() {
    // Lets the toolbar lay its buttons out once more.
    if (mFrameZelToolbar) mFrameZelToolbar->updateGeometry();
}

bool TFrameZelMain::InitProgram() { return true; }

bool TFrameZelMain::CompleteStart() {
    Progress(QStringLiteral("Återställer zoom-nivå"));
    ApplyZoomLevel(-1);  // the window was built at 100 %
    Progress(QStringLiteral("Letar upp senaste positionen i trädet"));
    GotoFavorite(LastFavoritePath());  // staying where the tree is is fine too
    return true;
}

bool TFrameZelMain::InitBasicFunctionality() { return true; }
void TFrameZelMain::AfterInit() {}
void TFrameZelMain::ZoomChanged() {}
void TFrameZelMain::LogOutUser() {}
void TFrameZelMain::DisconnectFromDatabase() {}
void TFrameZelMain::SaveState() {}  // the tree's position becomes the last favourite, once both exist

// The store follows the user who logged in; a frame without login keeps it local.
void TFrameZelMain::BindSettingsStoreToUser() {
    if (UserInfo().LoggedIn()) GlobalSettings().SetUserName(UserInfo().UserName());
}
// The last position is kept per data source: "ZelFavorite" + DSN + "Last".
QString TFrameZelMain::LastFavoriteSettingName() const {
    // With a DSN of MyDb, the name is ZelFavoriteMyDbLast.
    return QStringLiteral("ZelFavorite") + mUsedDSN + QStringLiteral("Last");
}
void TFrameZelMain::LoadViewAndFavoriteSettings() {
    mZelViewSettings->Load();
    // This runs after ConnectToDatabase has set mUsedDSN, so the name refers to the data source in
    // use.
    GlobalSettings().ReRegisterSetting(LastFavoriteSettingName(), QString());
    GlobalSettings().GetSetting(LastFavoriteSettingName(), mLastFavoritePath);
}
void TFrameZelMain::ConvertUserSettingsToDatabase() {
    if (UserInfo().LoggedIn()) GlobalSettings().ConvertToZelRegistry(UserInfo().UserName());
}
void TFrameZelMain::InitTree() {
    TFrameZelTree* tree = Tree();
    if (!tree) return;
    // The action module exists only when there is a tree. The later ActionModuleAdd steps return
    // early without it.
    mDataModuleZelTreeViewAction = new TDataModuleZelTreeViewAction(this);
    mDataModuleZelTreeViewAction->AddTree(tree);
    tree->Init();
}
TFrameZelViewInvisibleTabs* TFrameZelMain::Views() const {
    return qobject_cast<TFrameZelViewInvisibleTabs*>(mFrameZelViewInvisibleTabs.data());
}
void TFrameZelMain::InitViews() {
    TFrameZelViewInvisibleTabs* views = Views();
    if (!views) return;
    views->Init();
    // The views ask the tree for its current selection through this source each time they need a
    // record.
    if (TFrameZelTree* tree = Tree()) views->SetSelectedRecordSource([tree] { return tree->GetSelectedTreeObject(); });
}
void TFrameZelMain::ActionModuleAddImages() {}  // the pictures come with the actions (ZelImageIcon)
void TFrameZelMain::ActionModuleAddViews() {
    TFrameZelViewInvisibleTabs* views = Views();
    TFrameZelTree* tree = Tree();
    // Nothing is wired unless the views, the tree and the action module all exist.
    if (!views || !tree || !mDataModuleZelTreeViewAction) return;
    mDataModuleZelTreeViewAction->AddView({[views](TZelTreeRecord& record) { return views->EditViewEnable(record); },
                                           [views](TZelTreeRecord& record, bool nonModal, TPostNonModalMethod onSaved) {
                                               return views->EditView(record, nonModal, std::move(onSaved));
                                           }},
                                          [views](TZelFavorite& favorite) { views->AddViewToZelFavorite(favorite); });
    views->SetEditViewAction(mDataModuleZelTreeViewAction->ActionFileEditView);
    // The QPointer lets the callback outlive the module: once the module is deleted, a tab change
    // does nothing.
    views->SetTabChangedMethod([actions = QPointer<TDataModuleZelTreeViewAction>(mDataModuleZelTreeViewAction)] {
        if (actions) actions->UpdateActions();
    });
    // The view follows the selection; filling it may fail like any command.
    tree->SetRefreshViewMethod(
        [views, tree] { RunZelCommand(views, [views, tree] { views->RefreshView(tree->GetSelectedTreeObject()); }); });
}
void TFrameZelMain::ActionModuleAddToolbar() {
    if (mDataModuleZelTreeViewAction) mDataModuleZelTreeViewAction->AddToolBar(mFrameZelToolbar, ActionEditSearch);
}
void TFrameZelMain::ActionModuleAddViewSettings() {
    TFrameZelTree* tree = Tree();
    if (!tree) return;
    MenuView->addAction(tree->ActionViewTree);
    MenuView->addAction(tree->ActionViewTreeRefresh);
    tree->ActionViewTree->setIcon(ZelActionIcon(QStringLiteral("view-list-tree")));
    // "Träd" shows the user's choice and keeps it for the end.
    if (mZelViewSettings->ViewTreeSettings) {
        tree->ActionViewTree->setChecked(mZelViewSettings->ViewTree);
        // Each toggle is written to the settings object. SaveViewAndFavoriteSettings saves it at
        // shutdown, after a complete start.
        connect(tree->ActionViewTree, &QAction::toggled, this, [this](bool checked) {
            if (mZelViewSettings) mZelViewSettings->ViewTree = checked;
        });
    }
    // The tree starts visible only when the action is checked. With ViewTreeSettings off, that
    // depends on the action's own initial state.
    tree->setVisible(tree->ActionViewTree->isChecked());
}
void TFrameZelMain::ActionModuleAddMenuItems() {
    TDataModuleZelTreeViewAction* module = mDataModuleZelTreeViewAction;
    if (!module) return;
    // The placeholders give their places to the module's actions.
    const std::pair<QAction * TFrameZelMain::*, QAction*> items[] = {
        {&TFrameZelMain::MenuItemFileNew, module->ActionFileNew},
        {&TFrameZelMain::MenuItemFileEdit, module->ActionFileEditView},
        {&TFrameZelMain::MenuItemFileDelete, module->ActionFileDelete},
        {&TFrameZelMain::MenuItemFilePreview, module->ActionFilePreview},
        {&TFrameZelMain::MenuItemFilePrint, module->ActionFilePrint},
        {&TFrameZelMain::MenuItemFileProperties, module->ActionFileProperties},
        {&TFrameZelMain::MenuItemEditCut, module->ActionEditCut},
        {&TFrameZelMain::MenuItemEditCopy, module->ActionEditCopy},
        {&TFrameZelMain::MenuItemEditPaste, module->ActionEditPaste},
        {&TFrameZelMain::MenuItemEditDelete, module->ActionEditDelete},
        {&TFrameZelMain::MenuItemEditSelectAll, module->ActionEditSelectAll},
    };
    for (const auto& [item, action] : items) {
        QAction* placeholder = this->*item;
        // A null placeholder, or one already replaced on an earlier call, is skipped, so each
        // place is swapped at most once.
        if (!placeholder || placeholder == action) continue;
        for (QMenu* menu : {MenuFile, MenuEdit}) {
            if (!menu->actions().contains(placeholder)) continue;
            // Inserting before removing keeps the action at the placeholder's exact position in
            // the menu.
            menu->insertAction(placeholder, action);
            menu->removeAction(placeholder);
        }
        delete placeholder;
        // The member now points at the module's action, so later uses of this menu item reach the
        // real command.
        this->*item = action;
    }
}
void TFrameZelMain::ShowSelectedTreeRecord() {
    if (TFrameZelTree* tree = Tree()) tree->RefreshView();
}
QString TFrameZelMain::LastFavoritePath() const { return mLastFavoritePath; }
bool TFrameZelMain::SelectFavoritePath(const QString& path, int start, int stop) {
    TFrameZelTree* tree = Tree();
    const TZelFavorite favorite(path);
    if (!tree || path.isEmpty()) return false;
    // Progress runs from start to stop. With GotoFavorite's 80 and 90, the tree search reports
    // from 80 + 10 / 10 = 81 up to 90.
    if (mProgressMethod) mProgressMethod(start, QStringLiteral("Letar upp rätt nod i trädet"));
    const bool found =
        tree->SelectZelFavorite(favorite.TreeNodes(), mProgressMethod, start + (stop - start) / 10, stop);
    if (mProgressMethod) mProgressMethod(stop, QStringLiteral("Letar upp rätt vy"));
    if (!found) return false;
    TFrameZelViewInvisibleTabs* views = Views();
    // True when the tree node was found and any of these holds: there are no views, the favourite
    // names no views, or the views were selected.
    return !views || favorite.Views().isEmpty() || views->SelectZelFavorite(favorite.Views());
}
void TFrameZelMain::FinishTree() {
    TFrameZelTree* tree = Tree();
    if (!tree) return;
    // The position to open at the next start, taken while the tree is there.
    if (mCompleteStartOK) {
        TZelFavorite favorite;
        favorite.AddTreePath(tree->SelectedPath());
        if (TFrameZelViewInvisibleTabs* views = Views()) views->AddViewToZelFavorite(favorite);
        mLastFavoritePath = favorite.Path();
        // Marks the path for SaveViewAndFavoriteSettings, which runs later in Finish.
        mLastFavoritePathChanged = true;
    }
    tree->Finish();
}
void TFrameZelMain::SaveViewAndFavoriteSettings() {
    // A start that failed writes nothing: the user never saw these options.
    if (mZelViewSettings && mCompleteStartOK) mZelViewSettings->Save();
    // Only a changed path is written. The flag is then cleared, so a second call writes nothing.
    if (!mLastFavoritePathChanged) return;
    GlobalSettings().ReRegisterSetting(LastFavoriteSettingName(), QString());
    GlobalSettings().SetSetting(LastFavoriteSettingName(), mLastFavoritePath);
    mLastFavoritePathChanged = false;
}
void TFrameZelMain::ReleaseSettingsStoreUser() { GlobalSettings().SetUserName(QString()); }
void TFrameZelMain::RefreshTreeView() {
    if (TFrameZelTree* tree = Tree()) tree->Refresh(true);
}
QString TFrameZelMain::CurrentUserName() const {
    const QString& name = UserInfo().UserName();
    // Falls back to the account name when no user name is known.
    return name.isEmpty() ? GetAccountName() : name;
}
bool TFrameZelMain::CurrentUserIsAdministrator() const { return UserInfo().Administrator(); }

void TFrameZelMain::CloseQuery(QObject*, bool&) {}

void TFrameZelMain::Progress(const QString& message) {
    qCDebug(lcStartup).noquote() << message;
    if (!mProgressMethod) return;
    // The first report is 10 and each later one adds 3. Starting from a counter of 0, Init's first
    // step reports 10, its second 13, and step k reports 10 + 3(k - 1).
    mCurrentProgress = mCurrentProgress == 0 ? 10 : mCurrentProgress + 3;
    mProgressMethod(mCurrentProgress, message);
}

// ---- start-up ----

bool TFrameZelMain::Init() {
    // No frame, this one included, can run Init while a frame is registered.
    if (gProcessMainFrame) throw EZelInternalError(QStringLiteral("Internt fel: TFrameZelMain.Init körs igen!"));
    mStartTime.start();
    gProcessMainFrame = this;
    // Each of the three status bar icons is reset to -1; CreateWindowParts passes them on.
    mImageIndexStatusBar = {-1, -1, -1};
    mInitOK = false;
    mCompleteStartOK = false;
    SetClasses();

    // The steps run in this order, each after its progress message. CreateWindowParts makes the
    // mZelViewSettings that ConfigureViewSettings uses, and ConnectToDatabase sets the DSN that
    // LoadViewAndFavoriteSettings puts into the setting name.
    const std::vector<std::pair<const char*, std::function<bool()>>> steps = {
        {"Registrerar standardfunktioner",
         [this] {
             SetActionImageIndexes();
             SetStandardActions();
             return true;
         }},
        {"Initierar fönster", [this] { return CreateWindowParts(); }},
        {"Initierar grundfunktionalitet",
         [this] {
             // Once per process: a frame started again (after the first closed) finds the table built.
             if (!DatabaseStructureTypeInitialized()) InitDatabaseStructureType();
             InstallZelEditForm();
             InstallZelEditSecurityForm(GetMainMenuEvenWhenDoingRibbon());
             return InitBasicFunctionality();
         }},
        {"Ansluter till databasen", [this] { return ConnectToDatabase(); }},
        {"Loggar in användaren", [this] { return StartLogIn(); }},
        {"Kontrollerar databasstrukturversion. Detta kan ta flera minuter!",
         [this] { return CheckDatabaseStructure(); }},
        {"Slutför inloggning",
         [this] {
             if (!FinishLogIn()) return false;
             BindSettingsStoreToUser();
             return true;
         }},
        {"Konfigurerar visa-menyn och laddar favoriter",
         [this] {
             ConfigureViewSettings();
             LoadViewAndFavoriteSettings();
             CreateSettingsForm();
             ConvertUserSettingsToDatabase();
             return true;
         }},
        {"Initerar programmet",
         [this] {
             // mInitOK is set before InitProgram runs, so it is true even when InitProgram fails.
             mInitOK = true;
             return InitProgram();
         }},
        {"Skapar träd",
         [this] {
             InitTree();
             return true;
         }},
        {"Skapar flikar",
         [this] {
             InitViews();
             return true;
         }},
        {"Skapar ikoner",
         [this] {
             ActionModuleAddImages();
             return true;
         }},
        {"Lägger till flikar",
         [this] {
             ActionModuleAddViews();
             return true;
         }},
        {"Lägger till verktygsfält",
         [this] {
             ActionModuleAddToolbar();
             return true;
         }},
        {"Lägger till visa-meny",
         [this] {
             ActionModuleAddViewSettings();
             return true;
         }},
        {"Lägger till övriga menyalternativ",
         [this] {
             ActionModuleAddMenuItems();
             return true;
         }},
        {"Letar upp senaste noden i trädet",
         [this] {
             // With a last favourite, CompleteStart goes there instead.
             if (LastFavoritePath().isEmpty()) ShowSelectedTreeRecord();
             return true;
         }},
        {"Initierar verktygsfältet",
         [this] {
             if (mFrameZelToolbar) InitToolbar();
             ShowDebugButton(HasCommandLineSwitch(QStringLiteral("debug")));
             InstallIdleHandler();
             return true;
         }},
        {"Fullständig uppstart klar", [this] { return CompleteStart(); }},
        {"Återställer fönsterplats och storlek",
         [this] {
             // Runs after CompleteStart has applied the saved zoom.
             RestoreTreeWidth();
             return true;
         }},
        {"Programet är startat",
         [this] {
             // Only here is the start complete. From now on Finish saves the tree position, the
             // view settings and the tree width.
             mCompleteStartOK = true;
             UpdateActionStates();
             if (HasCommandLineSwitch(QStringLiteral("ShowStartTime"))) ShowStartTime();
             return true;
         }},
    };

    bool ok = true;
    try {
        for (const auto& [message, run] : steps) {
            Progress(QString::fromUtf8(message));
            if (!run()) {
                // A false step stops the loop and makes Init return false; the later steps do not
                // run.
                ok = false;
                break;
            }
        }
    } catch (...) {
        AfterInit();  // in every case, also when a step raises
        throw;
    }
    AfterInit();
    return ok;
}

bool TFrameZelMain::CreateWindowParts() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // No toolbar is built with a ribbon or without a factory. The Show*Button methods then do
    // nothing.
    if (mFrameZelToolbarClass && !mHasRibbon) {
        mFrameZelToolbar = mFrameZelToolbarClass(this);
        layout->addWidget(mFrameZelToolbar);
        ConnectZelCommand(mFrameZelToolbar->ButtonHome, &QToolButton::clicked, this, [this] {
            if (mStandardActionHome) mStandardActionHome(mFrameZelToolbar->ButtonHome);
        });
        // The debug button runs the debug action; ShowDebugButton decides whether it is seen.
        mFrameZelToolbar->ButtonDebug->setDefaultAction(ActionToolsDebug);
    }

    mSplitter = new QSplitter(Qt::Horizontal, this);
    mSplitter->setObjectName(QStringLiteral("Splitter"));
    mSplitter->setChildrenCollapsible(true);  // snaps closed at the edge
    if (mFrameZelTreeClass) {
        mFrameZelTree = mFrameZelTreeClass(mSplitter);
        mSplitter->addWidget(mFrameZelTree);
        mFrameZelTree->setVisible(true);
    }
    // Without a views factory, an empty widget holds the right pane and Views() returns null.
    QWidget* views = mFrameZelViewInvisibleTabsClass ? mFrameZelViewInvisibleTabsClass(mSplitter) : nullptr;
    mFrameZelViewInvisibleTabs = views;
    mSplitter->addWidget(views ? views : new QWidget(mSplitter));  // the views fill the rest
    // The last pane takes all extra width when the frame is resized, so the tree keeps its size.
    mSplitter->setStretchFactor(mSplitter->count() - 1, 1);
    layout->addWidget(mSplitter, 1);

    mStatusBar = new TZelMainStatusBar(this);  // in the frame's font, which follows the zoom
    mStatusBar->SetIconIndexes(mImageIndexStatusBar);
    layout->addWidget(mStatusBar);

    // Parts added to a frame already on screen would only show once events run;
    // the rest of the start-up measures them before that.
    for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (part != MainMenuMainZel) part->show();

    // The About caption carries the program name.
    ActionHelpAbout->setText(QStringLiteral("&Om ") + GetProgramName() + QStringLiteral("..."));
    // Created here, in the second Init step, so the later view-settings steps find it.
    mZelViewSettings = std::make_unique<TZelViewSettings>();
    return true;
}

void TFrameZelMain::CreateSettingsForm() {
    if (!mFormZelSettings && mFormZelSettingsClass) mFormZelSettings = mFormZelSettingsClass(this);
}

void TFrameZelMain::InstallIdleHandler() {
    // Runs each time the event loop has nothing left to do and is about to wait.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // Fires each time the loop is about to wait. An empty slot makes it a no-op.
            if (mStandardActionIdle) mStandardActionIdle(this);
        });
}

void TFrameZelMain::RestoreTreeWidth() {
    if (!mFrameZelTree) return;
    // Registering with the current width gives the setting a default. With the reset switch
    // nothing more is done, and the tree keeps the width it was built with.
    GlobalSettings().RegisterSetting(kFrameZelTreeWidth, mFrameZelTree->width());
    if (HasCommandLineSwitch(QStringLiteral("reset"))) return;
    layout()->activate();  // the splitter at its real width, not the size of a widget never laid out
    // The space left for both panes once the handle is taken away. The views get whatever the tree
    // leaves, never less than 0.
    const int total = mSplitter->width() - mSplitter->handleWidth();
    const int treeWidth = FitTreeWidth(GlobalSettings().GetSettingAsIntegerNoDefault(kFrameZelTreeWidth),
                                       mSplitter->width(), mSplitter->handleWidth());
    mSplitter->setSizes({treeWidth, std::max(0, total - treeWidth)});
}

void TFrameZelMain::WriteTreeWidth() {
    // The caller checks mFrameZelTree; this method does not.
    GlobalSettings().ReRegisterSetting(kFrameZelTreeWidth, mFrameZelTree->width());
    GlobalSettings().SetSetting(kFrameZelTreeWidth, mFrameZelTree->width());
}

void TFrameZelMain::ShowStartTime() {
    // Elapsed milliseconds shown as h:mm:ss, so 83500 ms shows as 0:01:23.
    const QTime elapsed = QTime(0, 0).addMSecs(static_cast<int>(mStartTime.elapsed()));
    ShowMessageDialog(QStringLiteral("Total time to start=") + elapsed.toString(QStringLiteral("h:mm:ss")));
}

void TFrameZelMain::UpdateActionStates() {
    const bool administrator = CurrentUserIsAdministrator();
    for (QAction* action : {ActionAdministrateRootSecurity, ActionAdministrateOwners})
        action->setEnabled(administrator && !ZelHiddenByRights(action));
}

// ---- shutdown ----

void TFrameZelMain::Finish() {
    // Set before any shutdown step runs.
    mClosingDown = true;
    // The order matters. FinishTree records the last position before SaveViewAndFavoriteSettings
    // writes it, and settings are written before ReleaseSettingsStoreUser detaches the store from
    // the user.
    swallowFailure("edit forms", [] { TFormZelEdit::CloseNonModalForms(); });
    swallowFailure("tree", [this] { FinishTree(); });
    swallowFailure("SaveState", [this] { SaveState(); });
    swallowFailure("LogOutUser", [this] { LogOutUser(); });
    swallowFailure("view and favourite settings", [this] { SaveViewAndFavoriteSettings(); });
    swallowFailure("tree width", [this] {
        // Written only after a complete start, and only when there is a tree.
        if (mCompleteStartOK && mFrameZelTree) WriteTreeWidth();
    });
    swallowFailure("DisconnectFromDatabase", [this] { DisconnectFromDatabase(); });
    swallowFailure("settings user", [this] { ReleaseSettingsStoreUser(); });
    // When the views pointer is null, delete does nothing.
    swallowFailure("views", [this] { delete mFrameZelViewInvisibleTabs.data(); });
    swallowFailure("pick lists", [] { FreeZelEditAlternativesCache(); });
}

// ---- other operations ----

void TFrameZelMain::ZoomBy(int numerator) {
    // The level changes first; ApplyZoomLevel then rescales everything from the new level.
    SetZoomLevel(ZoomedLevel(ZoomLevel(), numerator));
    ApplyZoomLevel(numerator);
}

// Reports progress between 80 and 90, as traced in SelectFavoritePath.
bool TFrameZelMain::GotoFavorite(const QString& path) { return SelectFavoritePath(path, 80, 90); }

void TFrameZelMain::ShowDebugButton(bool visible) {
    if (mFrameZelToolbar) mFrameZelToolbar->ButtonDebug->setVisible(visible);
}

void TFrameZelMain::ShowHomeButton(bool visible) {
    if (mFrameZelToolbar) mFrameZelToolbar->ButtonHome->setVisible(visible);
}

void TFrameZelMain::ShowQuickSearch(bool visible, TZelSearchMethod searchMethod) {
    if (!mFrameZelToolbar) return;
    mFrameZelToolbar->PanelQuickSearch->setVisible(visible);
    // The search method is set whether the panel is shown or hidden.
    mFrameZelToolbar->SetSearchMethod(std::move(searchMethod));
}

void TFrameZelMain::UpdateStatusBarTexts() {
    if (!mStatusBar) return;
    mStatusBar->SetUserPanelWidth(230);
    mStatusBar->PanelUser->setText(CurrentUserName() + QStringLiteral(" (läs- och skrivrättigheter)"));
}

void TFrameZelMain::UpdateZoomPanel() {
    if (mStatusBar) mStatusBar->PanelZoom->setText(QString::number(ZoomScaled(100)) + u'%');
}

QList<QAction*> TFrameZelMain::GetRibbonActions() const {
    // Returns only actions whose parent is the frame itself. That covers the CreateActions
    // commands, but not the menu placeholders, which QMenu::addAction parents to their menu.
    return mHasRibbon ? findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly) : QList<QAction*>();
}
