#pragma once
// The frame that fills the main window: its actions and main menu, toolbar,
// tree, views and status bar; the numbered start-up (Init) and the shutdown
// (Finish). Products subclass it and override the steps they change.
#include "Zel/Forms/FrameZelToolbar.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QSplitter;
class TDataModuleZelTreeViewAction;
class TFormZelSearch;
class TFrameZelTree;
class TFrameZelViewInvisibleTabs;
class TZelMainStatusBar;
class TZelViewSettings;

class TFrameZelMain : public QWidget {
    Q_OBJECT
public:
    using TZelNotifyEvent = std::function<void(QObject* sender)>;
    using TZelProgressMethod = std::function<void(int percent, const QString& message)>;
    // A class reference: creates the part with the given Qt parent, which owns it.
    template <class T>
    using TZelPartClass = std::function<T*(QWidget* parent)>;

    explicit TFrameZelMain(QWidget* parent = nullptr);
    ~TFrameZelMain() override;

    // The frame that has run Init in this process, while it exists.
    static TFrameZelMain* ProcessMainFrame();

    virtual void ApplyZoomLevel(int numerator);
    virtual void GoHome();
    virtual QMenuBar* GetMainMenu() const;
    virtual void RibbonCommandCreate();
    // Steps 0-21; false when a step failed. AfterInit runs in every case, also
    // when a step raises (the exception then goes on to the caller).
    virtual bool Init();
    virtual void Finish();
    virtual void CloseQuery(QObject* sender, bool& canClose);
    virtual void Progress(const QString& message);

    void ZoomBy(int numerator);
    bool GotoFavorite(const QString& path);
    void ShowDebugButton(bool visible);
    void ShowHomeButton(bool visible);
    void ShowQuickSearch(bool visible, TZelSearchMethod searchMethod);
    void UpdateStatusBarTexts();
    void UpdateZoomPanel();
    QMenuBar* GetMainMenuEvenWhenDoingRibbon() const { return MainMenuMainZel; }
    QList<QAction*> GetRibbonActions() const;

    bool InitOK() const { return mInitOK; }
    bool CompleteStartOK() const { return mCompleteStartOK; }
    bool ClosingDown() const { return mClosingDown; }
    const QString& UsedDSN() const { return mUsedDSN; }
    void SetProgressMethod(TZelProgressMethod method) { mProgressMethod = std::move(method); }
    void SetCloseRequest(std::function<void()> request) { mCloseRequest = std::move(request); }
    TZelMainStatusBar* StatusBar() const { return mStatusBar; }
    TFrameZelToolbar* Toolbar() const { return mFrameZelToolbar; }
    QWidget* FrameZelTree() const { return mFrameZelTree; }
    // The tree frame when the program has one of the framework's kind.
    TFrameZelTree* Tree() const;
    TFrameZelViewInvisibleTabs* Views() const;
    TDataModuleZelTreeViewAction* TreeViewActions() const { return mDataModuleZelTreeViewAction; }
    // The user's view options ("Visa"), loaded at start and saved at the end.
    TZelViewSettings* ViewSettings() const { return mZelViewSettings.get(); }
    QSplitter* Splitter() const { return mSplitter; }

    // The actions of the frame; each calls its slot or operation.
    QAction* ActionFileExit = nullptr;
    QAction* ActionFileImport = nullptr;
    QAction* ActionFileExport = nullptr;
    QAction* ActionHelpContents = nullptr;
    QAction* ActionHelpOnHelp = nullptr;
    QAction* ActionHelpTopicSearch = nullptr;
    QAction* ActionHelpAbout = nullptr;
    QAction* ActionToolsSettings = nullptr;
    QAction* ActionToolsChecks = nullptr;
    QAction* ActionToolsDBStringsSettings = nullptr;
    QAction* ActionToolsUpgrade = nullptr;
    QAction* ActionToolsDebug = nullptr;
    QAction* ActionAdministrateRootSecurity = nullptr;
    QAction* ActionAdministrateOwners = nullptr;
    QAction* ActionZoomIn = nullptr;
    QAction* ActionZoomOut = nullptr;
    QAction* ActionZoomReset = nullptr;
    QAction* ActionEditSearch = nullptr;

    QMenuBar* MainMenuMainZel = nullptr;
    QMenu* MenuFile = nullptr;
    QMenu* MenuEdit = nullptr;
    QMenu* MenuView = nullptr;
    QMenu* MenuTools = nullptr;
    QMenu* MenuAdministrate = nullptr;
    QMenu* MenuHelp = nullptr;

    // Menu items that the tree-view action module binds to its own actions at
    // start (step 16); until it exists they stand disabled in their places.
    QAction* MenuItemFileNew = nullptr;
    QAction* MenuItemFileEdit = nullptr;
    QAction* MenuItemFileDelete = nullptr;
    QAction* MenuItemFilePreview = nullptr;
    QAction* MenuItemFilePrint = nullptr;
    QAction* MenuItemFileProperties = nullptr;
    QAction* MenuItemEditCut = nullptr;
    QAction* MenuItemEditCopy = nullptr;
    QAction* MenuItemEditPaste = nullptr;
    QAction* MenuItemEditDelete = nullptr;
    QAction* MenuItemEditSelectAll = nullptr;

protected:
    virtual void SetClasses();
    virtual void SetStandardActions();
    virtual void ConfigureViewSettings();
    virtual bool StartLogIn();
    virtual bool FinishLogIn();
    virtual bool ConnectToDatabase();
    virtual bool CheckDatabaseStructure();
    virtual void InitToolbar();
    virtual bool InitProgram();
    virtual bool CompleteStart();
    virtual bool InitBasicFunctionality();
    virtual void AfterInit();
    virtual void ZoomChanged();
    virtual void LogOutUser();
    virtual void DisconnectFromDatabase();
    virtual void SaveState();

    // The work of the settings store, the current user, the tree, the views,
    // the tree-view action module and the favourites. Those of a part not
    // there yet do nothing and succeed; that part overrides or fills them.
    // The settings store follows the logged-in user (none: it stays local).
    virtual void BindSettingsStoreToUser();        // step 7: the store's user name
    virtual void LoadViewAndFavoriteSettings();    // step 8
    virtual void ConvertUserSettingsToDatabase();  // step 8: the user's settings into the database
    virtual void InitTree();                       // step 10
    virtual void InitViews();                      // step 11
    virtual void ActionModuleAddImages();          // step 12
    virtual void ActionModuleAddViews();           // step 13
    virtual void ActionModuleAddToolbar();         // step 14
    virtual void ActionModuleAddViewSettings();    // step 15
    virtual void ActionModuleAddMenuItems();       // step 16
    virtual void ShowSelectedTreeRecord();         // step 17, without a last favourite
    virtual QString LastFavoritePath() const;      // where CompleteStart goes
    // Follows a favourite path, reporting progress between start and stop percent.
    virtual bool SelectFavoritePath(const QString& path, int start, int stop);
    virtual void FinishTree();                   // shutdown step 2
    virtual void SaveViewAndFavoriteSettings();  // shutdown step 5
    virtual void ReleaseSettingsStoreUser();     // shutdown step 8
    virtual void RefreshTreeView();              // after the settings window
    virtual QString CurrentUserName() const;     // the account until the user is looked up
    virtual bool CurrentUserIsAdministrator() const;

    bool CreateWindowParts();
    void CreateSettingsForm();
    void ShowSearch();
    // The message of a standard action that no product binds.
    void StandardActionNotImplemented(QObject* sender);

    TZelPartClass<QWidget> mFrameZelTreeClass;
    TZelPartClass<TFrameZelToolbar> mFrameZelToolbarClass;
    TZelPartClass<QWidget> mFrameZelViewInvisibleTabsClass;
    TZelPartClass<QWidget> mFormZelSettingsClass;
    // The search window ("Sök", Ctrl+S), made at its first use and kept.
    TZelPartClass<TFormZelSearch> mFormZelSearchClass;

    QPointer<QWidget> mFrameZelTree;
    QPointer<TFrameZelToolbar> mFrameZelToolbar;
    QPointer<QWidget> mFrameZelViewInvisibleTabs;
    QPointer<QWidget> mFormZelSettings;
    QPointer<TFormZelSearch> mFormZelSearch;
    TZelMainStatusBar* mStatusBar = nullptr;
    TDataModuleZelTreeViewAction* mDataModuleZelTreeViewAction = nullptr;
    QSplitter* mSplitter = nullptr;
    std::unique_ptr<TZelViewSettings> mZelViewSettings;

    // This program shows the classic menu and toolbar: every ribbon flag stays false.
    bool mApplicationHasRibbon = false;
    bool mRibbonAvailable = false;
    bool mWantRibbon = false;
    bool mHasRibbon = false;
    bool mInitOK = false;
    QString mUsedDSN;
    bool mCompleteStartOK = false;
    bool mClosingDown = false;
    std::function<void()> mCloseRequest;
    TZelProgressMethod mProgressMethod;
    int mCurrentProgress = 0;
    std::array<int, 3> mImageIndexStatusBar{-1, -1, -1};

    TZelNotifyEvent mStandardActionFileImport;
    TZelNotifyEvent mStandardActionFileExport;
    TZelNotifyEvent mStandardActionToolsSettings;
    TZelNotifyEvent mStandardActionToolsCheck;
    TZelNotifyEvent mStandardActionToolsDBStringsSettings;
    TZelNotifyEvent mStandardActionToolsUpgrade;
    TZelNotifyEvent mStandardActionAdministrateRootSecurity;
    TZelNotifyEvent mStandardActionAdministrateOwners;
    TZelNotifyEvent mStandardActionHelpContents;
    TZelNotifyEvent mStandardActionHelpOnHelp;
    TZelNotifyEvent mStandardActionHelpSearch;
    TZelNotifyEvent mStandardActionHelpAbout;
    TZelNotifyEvent mStandardActionEditSearch;
    TZelNotifyEvent mStandardActionDebug;
    TZelNotifyEvent mStandardActionHome;
    TZelNotifyEvent mStandardActionIdle;

private:
    void CreateActions();
    void CreateMainMenu();
    void SetActionImageIndexes();
    void InstallIdleHandler();
    void RestoreTreeWidth();
    void WriteTreeWidth();
    void UpdateActionStates();
    void ShowStartTime();
    QString LastFavoriteSettingName() const;

    QElapsedTimer mStartTime;
    QString mLastFavoritePath;
    bool mLastFavoritePathChanged = false;
};
