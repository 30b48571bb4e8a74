#pragma once
// The pen-form service's window: its state with "Starta" and "Stoppa", and
// its own settings (its mail account; the PDF folder and the mobile web
// service copied from the program's settings on OK) in the service's system
// configuration (LokraPenFormServiceConfig.h), which the administrators'
// group may write: no other account is needed. When the user may not write
// them the window says so and shows them read-only. The mail password is
// never read back: a typed one replaces it, an empty edit keeps it.
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Forms/FormZelSettings.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The systemd unit of the pen-form service.
const TZelSettingKey<QString>& LokraPenFormServiceUnitNameSetting();  // "LokraPenFormServiceUnitName"

class TFormZelSettingsLokraPenFormService : public TFormZelSettings {
    Q_OBJECT
public:
    explicit TFormZelSettingsLokraPenFormService(QWidget* parent = nullptr);
    ~TFormZelSettingsLokraPenFormService() override;

    QLabel* LabelWriteAccess = nullptr;  // shown when the user may not write the settings
    QLineEdit* EditLokraPDFFilePath = nullptr;
    QGroupBox* GroupBoxLokraWebService = nullptr;
    QLineEdit* EditLokraWebServiceHost = nullptr;
    QLineEdit* EditLokraWebServicePath = nullptr;
    QLineEdit* EditPenFormServiceStatus = nullptr;
    QLineEdit* EditEffectiveUserName = nullptr;
    QLineEdit* EditServiceUserName = nullptr;
    QAction* ActionStartService = nullptr;
    QAction* ActionStopService = nullptr;
    QPushButton* ButtonStartService = nullptr;
    QPushButton* ButtonStopService = nullptr;
    QGroupBox* GroupBoxMail = nullptr;
    QLineEdit* EditMailServer = nullptr;
    QLineEdit* EditMailUserName = nullptr;
    QLineEdit* EditMailPassword = nullptr;
    QLineEdit* EditMailFullName = nullptr;
    QLineEdit* EditMailAddress = nullptr;
    QTimer* TimerRefreshStatus = nullptr;

    // The state text and which of "Starta" and "Stoppa" may run.
    void RefreshStatus();

protected:
    void RegisterSettings() override;
    void GetCurrentSettings() override;
    void SetCurrentSettings() override;
    void hideEvent(QHideEvent* event) override;

private:
    void control(int (*command)(const QString&, const QString&));
    // Read-only edits and no OK when the settings may not be written; the reason shown.
    void showWriteAccess();

    QString mUnitName;  // LokraPenFormServiceUnitNameSetting, read when the window opens
    bool mMayWrite = false;
    bool mMayWritePassword = false;
};
