/*
 * Shows the state of the pen-form service's systemd unit with Start and Stop, and edits its mail
 * account in a configuration file shared with the service. Only the personal box is used.
 * GetCurrentSettings loads the file and the program's own settings and starts a one-second timer
 * that keeps the status and buttons current until the window hides. showWriteAccess decides what
 * may be changed, and SetCurrentSettings writes the password file and then the configuration with
 * the program's PDF path, host and path copied in.
 */
#include "LokraAdmin/App/FormZelSettingsLokraPenFormService.h"

#include "LokraAdmin/App/LokraAdminSettingNames.h"
#include "LokraAdmin/App/LokraPenFormServiceConfig.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/ServiceManager/ZelServiceManager.h"

#include <QAction>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Keys = LokraPenFormServiceKeys;

namespace {
// Shown for a mail key that the configuration file lacks.
const QString kMissing = QStringLiteral("saknas");

// Both read-only and disabled: the edit cannot be changed or focused.
QLineEdit* readOnly(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}
}  // namespace

const TZelSettingKey<QString>& LokraPenFormServiceUnitNameSetting() {
    // Shared with the upgrade window, which reads the same unit name. Being function-local, it is
    // built on first use.
    static const TZelSettingKey<QString> setting{QStringLiteral("LokraPenFormServiceUnitName"),
                                                 QStringLiteral("ServiceLokraPenForm.service")};
    return setting;
}

TFormZelSettingsLokraPenFormService::TFormZelSettingsLokraPenFormService(QWidget* parent) : TFormZelSettings(parent) {
    setObjectName(QStringLiteral("FormZelSettingsLokraPenFormService"));
    setWindowTitle(QStringLiteral("LokraPenFormService"));
    // Only the personal box is laid out here; the common box stays hidden.
    GroupBoxCommon->hide();
    LabelWriteAccess = new QLabel(GroupBoxPersonal);
    LabelWriteAccess->setObjectName(QStringLiteral("LabelWriteAccess"));
    LabelWriteAccess->setWordWrap(true);
    LabelWriteAccess->setStyleSheet(QStringLiteral("color: #9c2a00; font-weight: bold"));
    // Stays hidden until showWriteAccess finds something that cannot be written.
    LabelWriteAccess->hide();
    auto* form = new QFormLayout;
    EditLokraPDFFilePath = readOnly(AddEdit(form, "EditLokraPDFFilePath", QStringLiteral("Sökväg till PDF-filer")));
    EditPenFormServiceStatus = readOnly(AddEdit(form, "EditPenFormServiceStatus", QStringLiteral("Status")));
    EditEffectiveUserName =
        readOnly(AddEdit(form, "EditEffectiveUserName", QStringLiteral("Inställningar körs som användare")));
    EditServiceUserName = readOnly(AddEdit(form, "EditServiceUserName", QStringLiteral("Tjänstens konto")));

    GroupBoxLokraWebService = new QGroupBox(QStringLiteral("LokraWebService"), GroupBoxPersonal);
    GroupBoxLokraWebService->setObjectName(QStringLiteral("GroupBoxLokraWebService"));
    auto* service = new QFormLayout(GroupBoxLokraWebService);
    EditLokraWebServiceHost = readOnly(AddEdit(service, "EditLokraWebServiceHost", QStringLiteral("Servernamn")));
    EditLokraWebServicePath = readOnly(AddEdit(service, "EditLokraWebServicePath", QStringLiteral("Sökväg")));

    ActionStartService = new QAction(QStringLiteral("Starta"), this);
    ActionStartService->setObjectName(QStringLiteral("ActionStartService"));
    ActionStopService = new QAction(QStringLiteral("Stoppa"), this);
    ActionStopService->setObjectName(QStringLiteral("ActionStopService"));
    ButtonStartService = new QPushButton(ActionStartService->text(), GroupBoxPersonal);
    ButtonStartService->setObjectName(QStringLiteral("ButtonStartService"));
    ButtonStopService = new QPushButton(ActionStopService->text(), GroupBoxPersonal);
    ButtonStopService->setObjectName(QStringLiteral("ButtonStopService"));
    // Each button only triggers its action, and follows the action's enabled state, so
    // RefreshStatus sets both through the actions.
    for (auto [button, action] :
         {std::pair{ButtonStartService, ActionStartService}, {ButtonStopService, ActionStopService}}) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    }
    // Both commands go through control, which reports an error and then refreshes.
    ConnectZelCommand(ActionStartService, &QAction::triggered, this, [this] { control(&StartWindowsService); });
    ConnectZelCommand(ActionStopService, &QAction::triggered, this, [this] { control(&StopWindowsService); });

    GroupBoxMail = new QGroupBox(QStringLiteral("Mailkonto (IMAP)"), GroupBoxPersonal);
    GroupBoxMail->setObjectName(QStringLiteral("GroupBoxMail"));
    auto* mail = new QFormLayout(GroupBoxMail);
    EditMailServer = AddEdit(mail, "EditMailServer", QStringLiteral("Server"));
    EditMailUserName = AddEdit(mail, "EditMailUserName", QStringLiteral("Användarnamn"));
    EditMailPassword = AddPasswordEdit(mail, "EditMailPassword", QStringLiteral("Lösenord"));
    EditMailFullName = AddEdit(mail, "EditMailFullName", QStringLiteral("Fullständigt namn"));
    EditMailAddress = AddEdit(mail, "EditMailAddress", QStringLiteral("Mailadress"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonStartService);
    buttons->addWidget(ButtonStopService);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(GroupBoxPersonal);
    layout->addWidget(LabelWriteAccess);
    layout->addLayout(form);
    layout->addWidget(GroupBoxLokraWebService);
    layout->addLayout(buttons);
    layout->addWidget(GroupBoxMail);

    TimerRefreshStatus = new QTimer(this);
    TimerRefreshStatus->setObjectName(QStringLiteral("TimerRefreshStatus"));
    // One refresh per second while the window is shown: started in GetCurrentSettings and stopped
    // in hideEvent.
    TimerRefreshStatus->setInterval(1000);
    connect(TimerRefreshStatus, &QTimer::timeout, this, &TFormZelSettingsLokraPenFormService::RefreshStatus);
    resize(556, 520);
}

TFormZelSettingsLokraPenFormService::~TFormZelSettingsLokraPenFormService() = default;

void TFormZelSettingsLokraPenFormService::RegisterSettings() {
    TFormZelSettings::RegisterSettings();
    // The program's own, which the settings window registers too.
    GlobalSettings().ReRegisterSetting(LokraAdminSettingNames::PDFFilePath, QDir::currentPath());
    GlobalSettings().ReRegisterSetting(LokraAdminSettingNames::WebServiceHostName,
                                       LokraWebServiceHostNameSetting().Default);
    GlobalSettings().ReRegisterSetting(LokraAdminSettingNames::WebServicePath, LokraWebServicePathSetting().Default);
}

void TFormZelSettingsLokraPenFormService::GetCurrentSettings() {
    TFormZelSettings::GetCurrentSettings();
    EditEffectiveUserName->setText(GetAccountName());
    // Read once: the timer asks only systemd, never the settings store in the database.
    mUnitName = LokraPenFormServiceUnitNameSetting().Read();
    // Needs mUnitName, so it must follow the line above.
    RefreshStatus();
    const TZelSystemConfigFile config = LokraPenFormServiceConfig();
    EditMailServer->setText(config.Value(Keys::MailServer, kMissing));
    EditMailUserName->setText(config.Value(Keys::MailUserName, kMissing));
    EditMailFullName->setText(config.Value(Keys::MailFullName, kMissing));
    EditMailAddress->setText(config.Value(Keys::MailAddress, kMissing));
    // Without a configured account name, the password file's reader name is shown.
    EditServiceUserName->setText(config.Value(Keys::ServiceUserName, LokraPenFormServiceMailPassword().ReaderName()));
    // The password is never read back, only replaced.
    EditMailPassword->clear();
    // The program's own settings, which OK copies into the service's configuration.
    LoadEditSetting(EditLokraPDFFilePath, LokraAdminSettingNames::PDFFilePath);
    LoadEditSetting(EditLokraWebServiceHost, LokraAdminSettingNames::WebServiceHostName);
    LoadEditSetting(EditLokraWebServicePath, LokraAdminSettingNames::WebServicePath);
    // Runs after the texts are loaded, so the read-only state applies to the values just shown.
    showWriteAccess();
    TimerRefreshStatus->start();
}

void TFormZelSettingsLokraPenFormService::showWriteAccess() {
    QString reason;
    QString passwordReason;
    // The reason comes back through the pointer when writing is refused.
    mMayWrite = LokraPenFormServiceConfig().MayWrite(&reason);
    // The password counts as writable only when the configuration is too.
    mMayWritePassword = mMayWrite && LokraPenFormServiceMailPassword().MayWrite(&passwordReason);
    // When both are refused, only the configuration's reason is shown.
    if (!mMayWrite)
        LabelWriteAccess->setText(reason + QStringLiteral(" Pennservicens inställningar kan bara läsas här."));
    else if (!mMayWritePassword)
        LabelWriteAccess->setText(passwordReason + QStringLiteral(" E-postlösenordet kan inte ändras här."));
    LabelWriteAccess->setVisible(!mMayWrite || !mMayWritePassword);
    for (QLineEdit* edit : {EditMailServer, EditMailUserName, EditMailFullName, EditMailAddress})
        edit->setReadOnly(!mMayWrite);
    // Edits stay filled but locked; the mail password alone follows its own right.
    EditMailPassword->setReadOnly(!mMayWritePassword);
    EditMailPassword->setPlaceholderText(mMayWritePassword ? QStringLiteral("oförändrat") : QString());
    // Without the right to write the configuration, OK cannot be pressed.
    ButtonOK->setEnabled(mMayWrite);
}

void TFormZelSettingsLokraPenFormService::SetCurrentSettings() {
    TFormZelSettings::SetCurrentSettings();
    QString reason;
    const TZelSystemConfigFile config = LokraPenFormServiceConfig();
    // The right is checked again, since it may have changed since the window opened; the exception
    // carries the reason.
    if (!config.MayWrite(&reason)) throw EZelError(reason);
    // The password first: when it cannot be written nothing else is.
    if (mMayWritePassword && !EditMailPassword->text().isEmpty()) {
        const TZelSecretFile password = LokraPenFormServiceMailPassword();
        if (!password.MayWrite(&reason)) throw EZelError(reason);
        password.Write(EditMailPassword->text());
        EditMailPassword->clear();
    }
    // Seven keys are written: the four mail fields and the three read-only values copied from the
    // program's own settings.
    config.Write({{Keys::MailServer, EditMailServer->text()},
                  {Keys::MailUserName, EditMailUserName->text()},
                  {Keys::MailFullName, EditMailFullName->text()},
                  {Keys::MailAddress, EditMailAddress->text()},
                  {Keys::PDFFilePath, EditLokraPDFFilePath->text()},
                  {Keys::WebServiceHostName, EditLokraWebServiceHost->text()},
                  {Keys::WebServicePath, EditLokraWebServicePath->text()}});
}

void TFormZelSettingsLokraPenFormService::hideEvent(QHideEvent* event) {
    // No systemd questions are asked while the window is hidden.
    TimerRefreshStatus->stop();
    TFormZelSettings::hideEvent(event);
}

void TFormZelSettingsLokraPenFormService::RefreshStatus() {
    // One question per refresh: the state gives the text and both buttons.
    const int state = GetServiceState(mUnitName);
    EditPenFormServiceStatus->setText(ServiceStateText(state));
    // Any state other than stopped or running disables both actions.
    ActionStartService->setEnabled(state == ssStopped);
    ActionStopService->setEnabled(state == ssRunning);
}

void TFormZelSettingsLokraPenFormService::control(int (*command)(const QString&, const QString&)) {
    // The second argument is always an empty string.
    const int error = command(mUnitName, QString());
    if (error != 0) ShowMessageDialog(ServiceErrorText(error));
    // Refreshed even after an error, so the buttons match the unit's actual state.
    RefreshStatus();
}
