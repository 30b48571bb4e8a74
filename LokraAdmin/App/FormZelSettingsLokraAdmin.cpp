/*
 * Builds LokraAdmin's settings window on the framework's two group boxes: the shared approval
 * rules and reading-check thresholds in the common box, and this user's web service, upgrade,
 * proxy and pen-form settings in the personal box. RegisterSettings declares every key with its
 * default, GetCurrentSettings fills the widgets from the stored values and SetCurrentSettings
 * writes them back under the same keys. The approval rules are read and written through the
 * database, and their failures are swallowed. After saving, the cached mobile web service client
 * is dropped so that new host and path values take effect.
 */
#include "LokraAdmin/App/FormZelSettingsLokraAdmin.h"

#include "LokraAdmin/App/FormZelSettingsLokraPenFormService.h"
#include "LokraAdmin/App/LokraAdminSettingNames.h"
#include "LokraAdmin/Review/ReadingChecks.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Records/DatabaseZelCommon.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each key is used in RegisterSettings, GetCurrentSettings and SetCurrentSettings alike, so a
// renamed key must change in all three.
const QString kUseZelDist = QStringLiteral("LokraUseZelDistToFetchLokra");
const QString kProxyServer = QStringLiteral("LokraProxyServer");
const QString kProxyPort = QStringLiteral("LokraProxyPort");
const QString kProxyUserName = QStringLiteral("LokraProxyUserName");
const QString kProxyPassword = QStringLiteral("LokraProxyPassword");
const QString kDeliveryPath = QStringLiteral("LokraPenFormDeliveryPath");
const QString kNewCounterDeliveryPath = QStringLiteral("LokraPenFormNewCounterDeliveryPath");
// The same key is read by the upgrade window to decide whether it lists the pen-form service.
const QString kServiceOnLocalMachine = QStringLiteral("LokraPenFormServiceOnLocalMachine");
const QString kShowOnlyMyUsersReadings = QStringLiteral("LokraShowOnlyMyUsersReadings");

// Hands back the new group's form layout through form, so the AddEdit and AddCheckBox calls that
// follow land in that group until the next call replaces it.
QGroupBox* group(QWidget* parent, const char* name, const QString& title, QFormLayout*& form) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    form = new QFormLayout(box);
    return box;
}

// Database failures of the approval rules leave the window as it is.
template <class F>
void ignoringDatabaseFailures(F&& f) {
    // Only std::exception and its subclasses are caught; anything else thrown still leaves the
    // call.
    try {
        f();
    } catch (const std::exception&) {
    }
}
}  // namespace

TFormZelSettingsLokraAdmin::TFormZelSettingsLokraAdmin(QWidget* parent) : TFormZelSettings(parent) {
    setObjectName(QStringLiteral("FormZelSettingsLokraAdmin"));
    // The rows of this grid are: 0, the approve-all checkbox over three columns; 1, the level
    // checkbox, its label and its edit; 2 and 3, the two reading-check thresholds.
    auto* common = new QGridLayout(GroupBoxCommon);
    CheckBoxNeedApproval = new QCheckBox(
        QStringLiteral("Alla avläsningar måste godkännas i LokraAdmin innan leverans till Kvarn"), GroupBoxCommon);
    CheckBoxNeedApproval->setObjectName(QStringLiteral("CheckBoxNeedApproval"));
    CheckBoxNeedApprovalWithLevel =
        new QCheckBox(QStringLiteral("Avläsningar avvikande mer än given nivå måste godkännas"), GroupBoxCommon);
    CheckBoxNeedApprovalWithLevel->setObjectName(QStringLiteral("CheckBoxNeedApprovalWithLevel"));
    LabelApprovalLevel = new QLabel(QStringLiteral("Avvikelsenivå (%)"), GroupBoxCommon);
    // The "20" shows only until GetCurrentSettings overwrites it with the stored level, or with an
    // empty text for -1.
    ZelEditApprovalLevel = new QLineEdit(QStringLiteral("20"), GroupBoxCommon);
    ZelEditApprovalLevel->setObjectName(QStringLiteral("ZelEditApprovalLevel"));
    // Only a whole number can be stored: any other text is refused as it is typed.
    ZelEditApprovalLevel->setValidator(new QIntValidator(0, 1000000, ZelEditApprovalLevel));
    ZelEditApprovalLevel->setMaximumWidth(60);
    LabelApprovalLevel->setBuddy(ZelEditApprovalLevel);
    common->addWidget(CheckBoxNeedApproval, 0, 0, 1, 3);
    common->addWidget(CheckBoxNeedApprovalWithLevel, 1, 0);
    common->addWidget(LabelApprovalLevel, 1, 1);
    common->addWidget(ZelEditApprovalLevel, 1, 2);
    // Toggling the approve-all box re-enables or disables the level rule straight away, not only
    // when the window opens.
    connect(CheckBoxNeedApproval, &QCheckBox::toggled, this, [this] { CheckBoxNeedApprovalClick(); });

    // A threshold of the reading checks: its label over two columns, its edit in the third.
    const auto addThreshold = [this, common](int row, const char* name, const QString& text, int bottom, int top,
                                             QLabel*& label, QLineEdit*& edit) {
        label = new QLabel(text, GroupBoxCommon);
        edit = new QLineEdit(GroupBoxCommon);
        edit->setObjectName(QLatin1String(name));
        // Each threshold has its own range, checked as it is typed: 0 to 1000000000 for the jump
        // limit, 1 to 24 for the months.
        edit->setValidator(new QIntValidator(bottom, top, edit));
        edit->setMaximumWidth(60);
        label->setBuddy(edit);
        common->addWidget(label, row, 0, 1, 2);
        common->addWidget(edit, row, 2);
    };
    addThreshold(2, "ZelEditCheckJumpLimit",
                 QStringLiteral("Kontroll \"Orimligt hopp\": största ändring mellan två avläsningar (0 = en tiondel av "
                                "mätarens varv)"),
                 0, 1000000000, LabelCheckJumpLimit, ZelEditCheckJumpLimit);
    addThreshold(3, "ZelEditCheckStoppedMonths",
                 QStringLiteral("Kontroll \"Mätaren står still\": antal månader med förbrukning före en avläsning utan "
                                "förbrukning"),
                 1, 24, LabelCheckStoppedMonths, ZelEditCheckStoppedMonths);

    // Reused for each group: every group() call below points it at that group's form.
    QFormLayout* form = nullptr;
    GroupBoxLokraWebService =
        group(GroupBoxPersonal, "GroupBoxLokraWebService", QStringLiteral("LokraWebService"), form);
    EditLokraWebServiceHost = AddEdit(form, "EditLokraWebServiceHost", QStringLiteral("Servernamn"));
    EditLokraWebServicePath = AddEdit(form, "EditLokraWebServicePath", QStringLiteral("Sökväg"));

    GroupBoxUpgradeDirect =
        group(GroupBoxPersonal, "GroupBoxUpgradeDirect", QStringLiteral("Direktuppgradering"), form);
    CheckBoxUseZelDistToFetchLokra =
        AddCheckBox(form, "CheckBoxUseZelDistToFetchLokra", QStringLiteral("Hämta Lokra direkt från Zel"));

    GroupBoxProxy = group(GroupBoxPersonal, "GroupBoxProxy", QStringLiteral("Proxy-inställningar"), form);
    EditProxyServer = AddEdit(form, "EditProxyServer", QStringLiteral("Server"));
    ZelEditProxyPort = AddEdit(form, "ZelEditProxyPort", QStringLiteral("Port"));
    // The lower bound -1 lets the registered default port -1 pass the validator.
    ZelEditProxyPort->setValidator(new QIntValidator(-1, 65535, ZelEditProxyPort));
    EditProxyUserName = AddEdit(form, "EditProxyUserName", QStringLiteral("Användarnamn"));
    EditProxyPassword = AddPasswordEdit(form, "EditProxyPassword", QStringLiteral("Lösenord"));

    GroupBoxPenSettings = group(GroupBoxPersonal, "GroupBoxPenSettings", QStringLiteral("Penn-inställningar"), form);
    EditPenFormDeliveryPath =
        AddEdit(form, "EditPenFormDeliveryPath", QStringLiteral("Sökväg till XML-filer för rapportblanketter"));
    EditPenFormNewCounterDeliveryPath = AddEdit(form, "EditPenFormNewCounterDeliveryPath",
                                                QStringLiteral("Sökväg till XML-filer för mätarbytesblanketter"));
    EditPDFFilePath =
        AddEdit(form, "EditPDFFilePath", QStringLiteral("Sökväg till PDF-filer för inlämnade blanketter"));
    CheckBoxPenFormServiceLocalMachine =
        AddCheckBox(form, "CheckBoxPenFormServiceLocalMachine", QStringLiteral("Kör PenFormService på denna maskin"));
    EditPenFormServiceSettingsUserName =
        AddEdit(form, "EditPenFormServiceSettingsUserName", QStringLiteral("Användarnamn för inställningar"));
    EditPenFormServiceSettingsPassword =
        AddPasswordEdit(form, "EditPenFormServiceSettingsPassword", QStringLiteral("Lösenord"));
    ButtonPenFormServiceSettings = new QPushButton(QStringLiteral("Inställningar..."), GroupBoxPenSettings);
    ButtonPenFormServiceSettings->setObjectName(QStringLiteral("ButtonPenFormServiceSettings"));
    ButtonPenFormServiceSettings->setAutoDefault(false);
    // An empty label puts the button in the field column of its own row.
    form->addRow(QString(), ButtonPenFormServiceSettings);
    ConnectZelCommand(ButtonPenFormServiceSettings, &QPushButton::clicked, this,
                      [this] { ButtonPenFormServiceSettingsClick(); });

    auto* personal = new QGridLayout(GroupBoxPersonal);
    personal->addWidget(GroupBoxLokraWebService, 0, 0);
    personal->addWidget(GroupBoxUpgradeDirect, 1, 0);
    personal->addWidget(GroupBoxProxy, 2, 0);
    // The pen-form group spans all three rows of the second column, beside the other three groups
    // stacked in the first.
    personal->addWidget(GroupBoxPenSettings, 0, 1, 3, 1);
    resize(900, 560);
}

void TFormZelSettingsLokraAdmin::RegisterSettings() {
    // The base registers its own keys first, then these are registered again with the defaults
    // given here.
    TFormZelSettings::RegisterSettings();
    // The service clients may have registered their keys on first use already.
    TZelSettings& s = GlobalSettings();
    s.ReRegisterSetting(LokraAdminSettingNames::WebServiceHostName, LokraWebServiceHostNameSetting().Default);
    s.ReRegisterSetting(LokraAdminSettingNames::WebServicePath, LokraWebServicePathSetting().Default);
    s.ReRegisterSetting(kUseZelDist, false);
    s.ReRegisterSetting(kProxyServer, QString());
    s.ReRegisterSetting(kProxyPort, -1);
    s.ReRegisterSetting(kProxyUserName, QString());
    s.ReRegisterSetting(kProxyPassword, QString());  // only to move an old value to the keyring
    s.ReRegisterSetting(kDeliveryPath, QString());
    s.ReRegisterSetting(kNewCounterDeliveryPath, QString());
    // The default PDF folder is the working directory at the time this runs.
    s.ReRegisterSetting(LokraAdminSettingNames::PDFFilePath, QDir::currentPath());
    // A true default lists the pen-form service in the upgrade window until the user unticks the
    // box.
    s.ReRegisterSetting(kServiceOnLocalMachine, true);
    s.ReRegisterSetting(LokraAdminSettingNames::PenFormServiceUserName, QString());
    s.ReRegisterSetting(LokraAdminSettingNames::PenFormServicePassword, QString());  // likewise
    s.ReRegisterSetting(kShowOnlyMyUsersReadings, false);
    // The checks' own key and default are used, so this window and ReadingChecks agree.
    s.ReRegisterSetting(ReadingCheckJumpLimitSetting().Key, ReadingCheckJumpLimitSetting().Default);
    s.ReRegisterSetting(ReadingCheckStoppedMonthsSetting().Key, ReadingCheckStoppedMonthsSetting().Default);
}

void TFormZelSettingsLokraAdmin::GetCurrentSettings() {
    // The base's widgets are loaded first, then this window's from the keys registered above.
    TFormZelSettings::GetCurrentSettings();
    LoadEditSetting(EditLokraWebServiceHost, LokraAdminSettingNames::WebServiceHostName);
    LoadEditSetting(EditLokraWebServicePath, LokraAdminSettingNames::WebServicePath);
    LoadCheckBoxSetting(CheckBoxUseZelDistToFetchLokra, kUseZelDist);
    LoadEditSetting(EditProxyServer, kProxyServer);
    LoadIntegerEditSetting(ZelEditProxyPort, kProxyPort);
    LoadEditSetting(EditProxyUserName, kProxyUserName);
    LoadPasswordEditSetting(EditProxyPassword, kProxyPassword);
    LoadEditSetting(EditPenFormDeliveryPath, kDeliveryPath);
    LoadEditSetting(EditPenFormNewCounterDeliveryPath, kNewCounterDeliveryPath);
    LoadEditSetting(EditPDFFilePath, LokraAdminSettingNames::PDFFilePath);
    LoadCheckBoxSetting(CheckBoxPenFormServiceLocalMachine, kServiceOnLocalMachine);
    LoadEditSetting(EditPenFormServiceSettingsUserName, LokraAdminSettingNames::PenFormServiceUserName);
    LoadPasswordEditSetting(EditPenFormServiceSettingsPassword, LokraAdminSettingNames::PenFormServicePassword);
    LoadIntegerEditSetting(ZelEditCheckJumpLimit, ReadingCheckJumpLimitSetting().Key);
    LoadIntegerEditSetting(ZelEditCheckStoppedMonths, ReadingCheckStoppedMonthsSetting().Key);
    // On a database failure the three approval widgets keep what they showed before.
    ignoringDatabaseFailures([this] {
        CheckBoxNeedApproval->setChecked(GetReCalculateLater(rcNeedApproval));
        CheckBoxNeedApprovalWithLevel->setChecked(GetReCalculateLater(rcNeedApprovalWithLevel));
        const int level = GetApprovalLevel();
        // A level of -1 is shown as an empty edit; SetCurrentSettings turns an empty edit back
        // into -1.
        ZelEditApprovalLevel->setText(level == -1 ? QString() : QString::number(level));
    });
    // Called by hand because setChecked emits toggled only when the state changes, so an unchanged
    // box would leave the enabling stale.
    CheckBoxNeedApprovalClick();
}

void TFormZelSettingsLokraAdmin::SetCurrentSettings() {
    TFormZelSettings::SetCurrentSettings();
    // The passwords first: a keyring that refuses keeps the window open with
    // its reason before anything else is stored.
    SavePasswordEditSetting(EditProxyPassword, kProxyPassword);
    SavePasswordEditSetting(EditPenFormServiceSettingsPassword, LokraAdminSettingNames::PenFormServicePassword);
    // The remaining keys are written in any order; each save pairs with the load of the same key
    // in GetCurrentSettings.
    SaveEditSetting(EditLokraWebServiceHost, LokraAdminSettingNames::WebServiceHostName);
    SaveEditSetting(EditLokraWebServicePath, LokraAdminSettingNames::WebServicePath);
    SaveCheckBoxSetting(CheckBoxUseZelDistToFetchLokra, kUseZelDist);
    SaveEditSetting(EditProxyServer, kProxyServer);
    SaveIntegerEditSetting(ZelEditProxyPort, kProxyPort);
    SaveEditSetting(EditProxyUserName, kProxyUserName);
    SaveEditSetting(EditPenFormDeliveryPath, kDeliveryPath);
    SaveEditSetting(EditPenFormNewCounterDeliveryPath, kNewCounterDeliveryPath);
    SaveEditSetting(EditPDFFilePath, LokraAdminSettingNames::PDFFilePath);
    SaveCheckBoxSetting(CheckBoxPenFormServiceLocalMachine, kServiceOnLocalMachine);
    SaveEditSetting(EditPenFormServiceSettingsUserName, LokraAdminSettingNames::PenFormServiceUserName);
    SaveIntegerEditSetting(ZelEditCheckJumpLimit, ReadingCheckJumpLimitSetting().Key);
    SaveIntegerEditSetting(ZelEditCheckStoppedMonths, ReadingCheckStoppedMonthsSetting().Key);
    ignoringDatabaseFailures([this] {
        SetReCalculateLater(rcNeedApproval, CheckBoxNeedApproval->isChecked());
        SetReCalculateLater(rcNeedApprovalWithLevel, CheckBoxNeedApprovalWithLevel->isChecked());
        // Spaces are trimmed; for example " 35 " stores 35, while an empty text stores -1.
        const QString level = ZelEditApprovalLevel->text().trimmed();
        SetApprovalLevel(level.isEmpty() ? -1 : level.toInt());
    });
    // The next call of the mobile web service goes to the host and path just stored.
    DropLokraWebService();
}

void TFormZelSettingsLokraAdmin::CheckBoxNeedApprovalClick() {
    const bool everyReading = CheckBoxNeedApproval->isChecked();
    // When every reading must be approved the level rule has no effect, so both of its widgets are
    // greyed out; their values are still saved as shown.
    CheckBoxNeedApprovalWithLevel->setEnabled(!everyReading);
    ZelEditApprovalLevel->setEnabled(!everyReading);
}

void TFormZelSettingsLokraAdmin::ButtonPenFormServiceSettingsClick() {
    // The service's configuration is written with the user's own rights (its
    // group's); the window tells a user outside the group that it is read-only.
    if (!mPenFormServiceForm) mPenFormServiceForm = CreateZelSettingsForm<TFormZelSettingsLokraPenFormService>(this);
    // The window is created once, owned by this one, and reused modally on each later click, so it
    // is built only on the first click.
    mPenFormServiceForm->exec();
}
