#include "LokraAdmin/App/FrameZelMainLokraAdmin.h"

#include "LokraAdmin/App/FormDebug.h"
#include "LokraAdmin/App/FormZelAboutLokraAdmin.h"
#include "LokraAdmin/App/FormZelDistBrowseLokraAdmin.h"
#include "LokraAdmin/App/FormZelSearchLokraAdmin.h"
#include "LokraAdmin/App/FormZelSettingsLokraAdmin.h"
#include "LokraAdmin/App/FrameZelTreeLokraAdmin.h"
#include "LokraAdmin/App/FrameZelViewInvisibleTabsLokraAdmin.h"
#include "LokraAdmin/Database/LokraDatabaseStructureUpgrader.h"
#include "LokraAdmin/Devices/DeviceSubNode.h"
#include "LokraAdmin/Devices/Forms/DeviceFrames.h"
#include "LokraAdmin/Devices/ZelTreeRecordSecurityUserLokraAdmin.h"
#include "LokraAdmin/Reports/Forms/ZelReportKindMapperFramesLokraAdmin.h"
#include "LokraAdmin/Review/Forms/ReviewFrames.h"
#include "LokraAdmin/Routes/Forms/RouteFrames.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "LokraAdmin/SyncLog/Forms/SyncLogFrames.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLogRoot.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelLog.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSelection.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Forms/FormNewUser.h"
#include "Zel/Forms/FormZelLogin.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelHelp.h"
#include "Zel/Forms/ZelImages.h"

#include "Zel/Forms/ZelProcessWindow.h"
#include "Zel/Forms/ZelQtMenuItem.h"
#include "Zel/Forms/ZelSoapCallProgress.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/Login/ZelLogin.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/ACL/DatabaseZelACLActions.h"
#include "Zel/Records/ACL/ZelACLMenu.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityRoot.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

namespace {
// What a message shows in place of a password.
const QString kHiddenPassword = QStringLiteral("********");
const QString kCannotLogIn = QStringLiteral("Kan inte logga in i databasen");

// The web-service database of the installation, as values; an address the
// command line gave ("url", "protocol", "host", "path") comes first.
TZelRemoteDatabaseLogin remoteDatabaseLogin(const TInstallationParameters& parameters,
                                            const TZelRemoteDatabaseLogin& commandLine) {
    QString path = parameters.WebServicePath;
    if (path.startsWith(u'/')) path.remove(0, 1);  // stored with a leading "/"
    TZelRemoteDatabaseLogin login{parameters.WebServiceProtocol,
                                  parameters.WebServiceHost,
                                  parameters.WebServicePort,
                                  path,
                                  parameters.RemoteDatabaseUser,
                                  parameters.RemoteDatabasePassword,
                                  commandLine.Url,
                                  commandLine.TestServer,
                                  parameters.WebServiceCAFile};
    if (!commandLine.Protocol.isEmpty()) login.Protocol = commandLine.Protocol;
    if (!commandLine.Host.isEmpty()) {
        login.Host = commandLine.Host;
        login.Port.clear();  // the command line's host carries its port, if any
    }
    if (!commandLine.Path.isEmpty()) login.Path = commandLine.Path;
    return login;
}

// A window of the program, created on first use at the zoom level and kept.
template <class T>
T& programWindow() {
    return ProcessWindow<T>([](T& window) { ScaleWidgetToZoomLevel(&window); });
}

// Removes a user this run created that never got a password, with his group
// memberships, in one transaction.
void deleteUserWithoutPassword(int userID) {
    const QString withoutPassword =
        Format(QStringLiteral("ZelUserID=%d and coalesce(Password,'')='' and coalesce(Administrator,0)=0"), userID);
    TZelTransaction transaction;
    if (!ExecuteSQLFormat(QStringLiteral("delete from ZelGroupUser where AUserID=%d and exists "
                                         "(select 1 from ZelUser where %s)"),
                          userID, withoutPassword) ||
        !ExecuteSQL(QStringLiteral("delete from ZelUser where ") + withoutPassword))
        return;  // rolled back
    transaction.Commit();
}
}  // namespace

TFrameZelMainLokraAdmin::TFrameZelMainLokraAdmin(QWidget* parent) : TFrameZelMain(parent) {
    ActionToolsShowWebServiceErrorLog = new QAction(QStringLiteral("&Visa fellog från LokraWebService"), this);
    ActionToolsShowWebServiceErrorLog->setObjectName(QStringLiteral("ActionToolsShowWebServiceErrorLog"));
    ActionToolsShowWebServiceErrorLog->setProperty("category", QStringLiteral("Tools"));
    ActionToolsShowWebServiceErrorLog->setIcon(ZelActionIcon(QStringLiteral("text-x-log")));
    ConnectZelCommand(ActionToolsShowWebServiceErrorLog, &QAction::triggered, this,
                      [this] { ShowWebServiceErrorLog(); });
    MenuTools->addAction(ActionToolsShowWebServiceErrorLog);
}

void TFrameZelMainLokraAdmin::SetClasses() {
    TFrameZelMain::SetClasses();
    // The dashboard (the root's view) and the reading's view frame.
    RegisterReviewFrames();
    // The user branch: administrators, machines and pens.
    RegisterDeviceFrames();
    // The counter readers with their routes: the branch after the users, before the sync log.
    RegisterRouteFrames();
    mFrameZelTreeClass = [](QWidget* parent) { return new TFrameZelTreeLokraAdmin(parent); };
    mFrameZelViewInvisibleTabsClass = [](QWidget* parent) { return new TFrameZelViewInvisibleTabsLokraAdmin(parent); };
    mFormZelSettingsClass = [](QWidget* parent) { return CreateZelSettingsForm<TFormZelSettingsLokraAdmin>(parent); };
    mFormZelSearchClass = [](QWidget* parent) { return new TFormZelSearchLokraAdmin(parent); };
    // Last: the sync log is the last of the top-level branches.
    RegisterSyncLogFrames();
    // "Säkerhet" (groups, protected functions, rights nodes) for administrators:
    // the nodes of the other branches carry no rights of their own, so this is
    // where "Ändra rättigheter" is reached.
    TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(TZelTreeRecordSecurityRoot::Class(), true);
    // Every machine and pen carries its own synchronisation log.
    SetDeviceSubNodeClass(&TZelTreeRecordSyncLogRoot::Class());
    TFormZelSearchLokraAdmin::SetUserTreeRecordClass(&TZelTreeRecordSecurityUserLokraAdmin::Class());
}

void TFrameZelMainLokraAdmin::SetStandardActions() {
    TFrameZelMain::SetStandardActions();
    mStandardActionToolsSettings = [this](QObject*) {
        CreateSettingsForm();
        if (auto* form = qobject_cast<QDialog*>(mFormZelSettings.data())) form->exec();
    };
    mStandardActionHelpAbout = [](QObject*) { programWindow<TFormZelAboutLokraAdmin>().exec(); };
    mStandardActionDebug = [](QObject*) { programWindow<TFormDebug>().exec(); };
    mStandardActionToolsUpgrade = [](QObject*) { programWindow<TFormZelDistBrowseLokraAdmin>().exec(); };
    mStandardActionHelpContents = [](QObject*) { ShowZelHelpContents(); };
    mStandardActionHelpSearch = [](QObject*) { ShowZelHelpSearch(); };
    mStandardActionHelpOnHelp = [](QObject*) { ShowZelHelpOnHelp(); };
}

bool TFrameZelMainLokraAdmin::ConnectToDatabase() {
    TFrameZelMain::ConnectToDatabase();
    const TInstallationParameters& parameters = InstallationParameters();
    TZelDatabaseSelection selection = ZelDatabaseSelection();
    if (!parameters.RemoteDatabaseUser.isEmpty()) selection.ConnectionType = ctWebServices;
    if (selection.ConnectionType == ctWebServices) {
        // The web-service database: its address and login go down as values,
        // never through the parameter list, which splits at blanks and would
        // take a password beginning with "/" for a switch.
        selection.RemoteDatabase = remoteDatabaseLogin(parameters, selection.RemoteDatabase);
        SetZelDatabaseSelection(selection);
    }
    bool created = false;
    try {
        created = CreateZelDatabase(GetDatabaseConnectionType());
    } catch (const EZelError& e) {
        // A web service that cannot be reached, or that refuses the login.
        ShowMessageDialog(kCannotLogIn + QStringLiteral(": ") + e.Message());
        return false;
    }
    if (!created) {
        ShowMessageDialog(kCannotLogIn);
        return false;
    }
    const QString dsn = GetDSN(QStringLiteral("Lokra"));
    mUsedDSN = dsn;
    if (!MakeDatabaseConnection(dsn, parameters.DatabaseLogin, parameters.DatabasePassword)) {
        ShowMessageDialog(kCannotLogIn);
        return false;
    }
    return true;
}

bool TFrameZelMainLokraAdmin::CheckDatabaseStructure() {
    const TInstallationParameters& parameters = InstallationParameters();
    const auto upgrader =
        TDatabaseStructureUpgraderLokra::CreateLatest(mUsedDSN, parameters.SystemLogin, parameters.SystemPassword);
    TUserInfo& user = UserInfo();
    // Only an administrator upgrades. A database without any administrator
    // (a new installation) first offers the user the role, as the finishing
    // login step would; with one, nobody else is offered anything.
    if (user.LoggedIn() && !user.Administrator() && upgrader->FetchCurrentVersion() && upgrader->NeedUpgrade() &&
        !user.AdministratorExists())
        CheckAdministrator();
    TZelUpgradeUserOf<TUserInfo> upgradeUser(user);
    return upgrader->StructureOK(upgradeUser);
}

bool TFrameZelMainLokraAdmin::StartLogIn() {
    AddCommandLineParameters(QStringLiteral("/AutoCreateNewUser /AdminCheck /SilentAdminCheckFail"));
    TUserInfo& user = UserInfo();
    user.MethodAddNewUser = [](TNewUserInfo& info) { return programWindow<TFormNewUser>().AddNewUser(info); };
    user.MethodLoginUser = [](const QString& defaultUserName) {
        return programWindow<TFormZelLogin>().LoginUser(defaultUserName);
    };
    return LogInCurrentUser(true);
}

bool TFrameZelMainLokraAdmin::FinishLogIn() {
    LogInCurrentUser(false);
    return UserInfo().LoggedIn();
}

bool TFrameZelMainLokraAdmin::InitProgram() {
    const QString dsn = GetAlternateDSN(QStringLiteral("Kvarn"));
    const TInstallationParameters& parameters = InstallationParameters();
    if (!MakeAlternateDatabaseConnection(dsn, parameters.KvarnLogin, parameters.KvarnPassword)) {
        ShowMessageDialog(Format(QStringLiteral("Kan inte logga in i Kvarn via (%s,%s,%s)"), dsn, parameters.KvarnLogin,
                                 kHiddenPassword));
        return false;
    }
    if (!LoadACLActions()) return false;
    if (!UserInfo().Administrator()) {
        ShowMessageDialog(QStringLiteral("Du måste vara administratör för att köra ") + GetProgramName());
        return false;
    }
    ShowQuickSearch(false, nullptr);
    ShowHomeButton(true);
    SetAllObjectsVisible(true);
    UpdateStatusBarTexts();
    // The consumption-point type lists live in Kvarn (the alternate connection).
    LoadConsumptionLists();
    // The print dialog with the product's report kinds behind the tree's print commands.
    InstallLokraAdminReports();
    return true;
}

void TFrameZelMainLokraAdmin::ActionModuleAddMenuItems() {
    TFrameZelMain::ActionModuleAddMenuItems();
    // Only now do "Ny", "Ta bort", "Skriv ut" and the other tree commands
    // stand in the menu, so only now can the rights hide them.
    if (QMenuBar* menu = GetMainMenuEvenWhenDoingRibbon()) {
        TZelQtMenuItem root(menu);
        HideMenuItemsWithoutRights(root);
    }
}

void TFrameZelMainLokraAdmin::LogOutUser() {
    TUserInfo& user = UserInfo();
    if (!user.LoggedIn()) return;
    const bool administrator = user.Administrator();
    const bool createdThisRun = user.CreatedThisRun();
    const int userID = user.UserID();
    try {
        user.LogOut();
        // A user created at this login who may not run the program leaves no trace.
        if (!administrator && createdThisRun) deleteUserWithoutPassword(userID);
    } catch (const std::exception&) {
        // Shutdown goes on.
    }
}

void TFrameZelMainLokraAdmin::SaveState() {
    TFrameZelMain::SaveState();
    if (CompleteStartOK()) {
        // In this order; a failure skips the rest.
        try {
            FreeConsumptionLists();
            FreeACLActions();
        } catch (...) {
        }
    }
    if (ZelDatabaseCreated()) CloseAlternateDatabaseConnection();
}

void TFrameZelMainLokraAdmin::DisconnectFromDatabase() {
    if (!ZelDatabaseCreated()) return;
    try {
        CloseDatabaseConnection();
    } catch (...) {
        // The back end is freed all the same.
    }
    try {
        FreeZelDatabase();
    } catch (...) {
    }
}

void TFrameZelMainLokraAdmin::ShowWebServiceErrorLog() {
    // A client that cannot be built, or a call that fails, reaches the user
    // through the command runner.
    const std::shared_ptr<TWebServiceLokraSoap> service = GetLokraWebService(false);
    IZelLog* log = LogWindow(true);
    const TZelSoapCallProgress progress(this, QStringLiteral("Hämtar fellogg från LokraWebService…"));
    QString text = service->LokraGetErrorLog();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(u'\n'))
        text.chop(1);
    log->LogText(text);
}
