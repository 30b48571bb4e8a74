#include "LokraAdmin/FrameZelMainLokraAdmin.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/InstallationParameters.h"
#include "Zel/ZelCommandLine.h"
#include "Zel/ZelFormat.h"
#include "Zel/ZelLog.h"
#include "Zel/ZelMessages.h"

#include <QAction>
#include <QMenu>

namespace {
// What a message shows in place of a password.
const QString kHiddenPassword = QStringLiteral("********");
}  // namespace

TFrameZelMainLokraAdmin::TFrameZelMainLokraAdmin(QWidget* parent) : TFrameZelMain(parent) {
    ActionToolsShowWebServiceErrorLog = new QAction(QStringLiteral("&Visa fellog från LokraWebService"), this);
    ActionToolsShowWebServiceErrorLog->setObjectName(QStringLiteral("ActionToolsShowWebServiceErrorLog"));
    ActionToolsShowWebServiceErrorLog->setProperty("category", QStringLiteral("Tools"));
    connect(ActionToolsShowWebServiceErrorLog, &QAction::triggered, this,
            &TFrameZelMainLokraAdmin::ShowWebServiceErrorLog);
    MenuTools->addAction(ActionToolsShowWebServiceErrorLog);
}

bool TFrameZelMainLokraAdmin::ConnectToDatabase() {
    TFrameZelMain::ConnectToDatabase();
    const TInstallationParameters& parameters = InstallationParameters();
    if (!parameters.RemoteDatabaseUser.isEmpty()) {
        // The host ends in ":" + port + "/" and the path follows that slash.
        AddCommandLineParameters(
            Format(QStringLiteral("/webservices /protocol %s /host %s:%s/ /path %s /remotedbuser %s /remotedbpassword %s"),
                   parameters.WebServiceProtocol, parameters.WebServiceHost, parameters.WebServicePort,
                   parameters.WebServicePath.mid(1), parameters.RemoteDatabaseUser,
                   parameters.RemoteDatabasePassword));
    }
    // The table-type registry is initialised here once the record layer exists.
    if (!CreateZelDatabase(GetDatabaseConnectionType())) {
        ShowMessageDialog(QStringLiteral("Kan inte logga in i databasen"));
        return false;
    }
    const QString dsn = GetDSN(QStringLiteral("Lokra"));
    mUsedDSN = dsn;
    if (!MakeDatabaseConnection(dsn, parameters.DatabaseLogin, parameters.DatabasePassword)) {
        ShowMessageDialog(QStringLiteral("Kan inte logga in i databasen"));
        return false;
    }
    return true;
}

bool TFrameZelMainLokraAdmin::InitProgram() {
    const QString dsn = GetAlternateDSN(QStringLiteral("Kvarn"));
    const TInstallationParameters& parameters = InstallationParameters();
    if (!MakeAlternateDatabaseConnection(dsn, parameters.KvarnLogin, parameters.KvarnPassword)) {
        ShowMessageDialog(Format(QStringLiteral("Kan inte logga in i Kvarn via (%s,%s,%s)"), dsn,
                                 parameters.KvarnLogin, kHiddenPassword));
        return false;
    }
    // Next, with their parts: load the access-control action list (failure ends
    // the start without a message); refuse a user who is not an administrator
    // ("Du måste vara administratör för att köra " + program name).
    ShowQuickSearch(false, nullptr);
    ShowHomeButton(true);
    // Next, with access control: every object visible, menu items without rights hidden.
    UpdateStatusBarTexts();
    // Next, with their parts: the consumption-point type lists from Kvarn (on
    // the alternate connection), the report window and its mapper frames, and
    // the search window on the tree.
    return true;
}

void TFrameZelMainLokraAdmin::SaveState() {
    TFrameZelMain::SaveState();
    // After a complete start the type lists, attributes and the access-control
    // list are freed here once they exist.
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
    IZelLog* log = LogWindow(true);
    log->LogError(QStringLiteral("Klienten för LokraWebService finns inte ännu; felloggen kan inte hämtas"));
}
