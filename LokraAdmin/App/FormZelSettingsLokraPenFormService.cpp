#include "LokraAdmin/App/FormZelSettingsLokraPenFormService.h"

#include "LokraAdmin/App/LokraAdminSettingNames.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kMailServer = QStringLiteral("MailServer");
const QString kMailUserName = QStringLiteral("MailUserName");
const QString kMailPassword = QStringLiteral("MailPassword");
const QString kMailFullName = QStringLiteral("MailFullName");
const QString kMailAddress = QStringLiteral("MailAddress");

QLineEdit* readOnly(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}
}  // namespace

const TZelSettingKey<QString>& LokraPenFormServiceUnitNameSetting() {
    static const TZelSettingKey<QString> setting{QStringLiteral("LokraPenFormServiceUnitName"),
                                                 QStringLiteral("ServiceLokraPenForm.service")};
    return setting;
}

TFormZelSettingsLokraPenFormService::TFormZelSettingsLokraPenFormService(QWidget* parent) : TFormZelSettings(parent) {
    setObjectName(QStringLiteral("FormZelSettingsLokraPenFormService"));
    setWindowTitle(QStringLiteral("LokraPenFormService"));
    GroupBoxCommon->hide();
    auto* form = new QFormLayout;
    EditLokraPDFFilePath = readOnly(AddEdit(form, "EditLokraPDFFilePath", QStringLiteral("Sökväg till PDF-filer")));
    EditPenFormServiceStatus = readOnly(AddEdit(form, "EditPenFormServiceStatus", QStringLiteral("Status")));
    EditEffectiveUserName =
        readOnly(AddEdit(form, "EditEffectiveUserName", QStringLiteral("Inställningar körs som användare")));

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
    for (auto [button, action] :
         {std::pair{ButtonStartService, ActionStartService}, {ButtonStopService, ActionStopService}}) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    }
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
    layout->addLayout(form);
    layout->addWidget(GroupBoxLokraWebService);
    layout->addLayout(buttons);
    layout->addWidget(GroupBoxMail);

    TimerRefreshStatus = new QTimer(this);
    TimerRefreshStatus->setObjectName(QStringLiteral("TimerRefreshStatus"));
    TimerRefreshStatus->setInterval(1000);
    connect(TimerRefreshStatus, &QTimer::timeout, this, &TFormZelSettingsLokraPenFormService::RefreshStatus);
    resize(556, 520);
}

TFormZelSettingsLokraPenFormService::~TFormZelSettingsLokraPenFormService() = default;

void TFormZelSettingsLokraPenFormService::AllocateData() {
    mServiceSettings =
        std::make_unique<TZelSettings>(QString(), QStringLiteral("LokraPenFormService"), QStringLiteral("Job0"), true);
}

void TFormZelSettingsLokraPenFormService::DeAllocateData() { mServiceSettings.reset(); }

void TFormZelSettingsLokraPenFormService::RegisterSettings() {
    TFormZelSettings::RegisterSettings();
    for (const QString& key : {kMailServer, kMailUserName, kMailPassword, kMailFullName, kMailAddress})
        mServiceSettings->RegisterSetting(key, QStringLiteral("saknas"));
    mServiceSettings->RegisterSetting(LokraAdminSettingNames::PDFFilePath, QDir::currentPath());
    mServiceSettings->RegisterSetting(LokraAdminSettingNames::WebServiceHostName,
                                      QStringLiteral("lokrapenform.zel.example"));
    mServiceSettings->RegisterSetting(LokraAdminSettingNames::WebServicePath, LokraWebServicePathSetting().Default);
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
    RefreshStatus();
    TZelSettings* service = mServiceSettings.get();
    LoadEditSetting(EditMailServer, kMailServer, service);
    LoadEditSetting(EditMailUserName, kMailUserName, service);
    LoadPasswordEditSetting(EditMailPassword, kMailPassword, service);
    LoadEditSetting(EditMailFullName, kMailFullName, service);
    LoadEditSetting(EditMailAddress, kMailAddress, service);
    // The program's own settings, which OK copies into the service's store.
    LoadEditSetting(EditLokraPDFFilePath, LokraAdminSettingNames::PDFFilePath);
    LoadEditSetting(EditLokraWebServiceHost, LokraAdminSettingNames::WebServiceHostName);
    LoadEditSetting(EditLokraWebServicePath, LokraAdminSettingNames::WebServicePath);
    TimerRefreshStatus->start();
}

void TFormZelSettingsLokraPenFormService::SetCurrentSettings() {
    TFormZelSettings::SetCurrentSettings();
    TZelSettings* service = mServiceSettings.get();
    SavePasswordEditSetting(EditMailPassword, kMailPassword, service);
    SaveEditSetting(EditMailServer, kMailServer, service);
    SaveEditSetting(EditMailUserName, kMailUserName, service);
    SaveEditSetting(EditMailFullName, kMailFullName, service);
    SaveEditSetting(EditMailAddress, kMailAddress, service);
    SaveEditSetting(EditLokraPDFFilePath, LokraAdminSettingNames::PDFFilePath, service);
    SaveEditSetting(EditLokraWebServiceHost, LokraAdminSettingNames::WebServiceHostName, service);
    SaveEditSetting(EditLokraWebServicePath, LokraAdminSettingNames::WebServicePath, service);
}

void TFormZelSettingsLokraPenFormService::hideEvent(QHideEvent* event) {
    TimerRefreshStatus->stop();
    TFormZelSettings::hideEvent(event);
}

void TFormZelSettingsLokraPenFormService::RefreshStatus() {
    // One question per refresh: the state gives the text and both buttons.
    const int state = GetServiceState(mUnitName);
    EditPenFormServiceStatus->setText(ServiceStateText(state));
    ActionStartService->setEnabled(state == ssStopped);
    ActionStopService->setEnabled(state == ssRunning);
}

void TFormZelSettingsLokraPenFormService::control(int (*command)(const QString&, const QString&)) {
    const int error = command(mUnitName, QString());
    if (error != 0) ShowMessageDialog(ServiceErrorText(error));
    RefreshStatus();
}
