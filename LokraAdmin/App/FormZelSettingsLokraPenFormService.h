#pragma once
// The pen-form service's window: its state with "Starta" and "Stoppa", and
// its own settings (its mail account; the PDF folder and the mobile web
// service copied from the program's settings on OK). Opened from the
// settings window under the account typed there.
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Forms/FormZelSettings.h"

#include <memory>

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TZelSettings;

// The systemd unit of the pen-form service.
const TZelSettingKey<QString>& LokraPenFormServiceUnitNameSetting();  // "LokraPenFormServiceUnitName"

class TFormZelSettingsLokraPenFormService : public TFormZelSettings {
    Q_OBJECT
public:
    explicit TFormZelSettingsLokraPenFormService(QWidget* parent = nullptr);
    ~TFormZelSettingsLokraPenFormService() override;

    QLineEdit* EditLokraPDFFilePath = nullptr;
    QGroupBox* GroupBoxLokraWebService = nullptr;
    QLineEdit* EditLokraWebServiceHost = nullptr;
    QLineEdit* EditLokraWebServicePath = nullptr;
    QLineEdit* EditPenFormServiceStatus = nullptr;
    QLineEdit* EditEffectiveUserName = nullptr;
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

    TZelSettings* ServiceSettings() const { return mServiceSettings.get(); }
    // The state text and which of "Starta" and "Stoppa" may run (every second while shown).
    void RefreshStatus();

protected:
    void AllocateData() override;
    void DeAllocateData() override;
    void RegisterSettings() override;
    void GetCurrentSettings() override;
    void SetCurrentSettings() override;
    void hideEvent(QHideEvent* event) override;

private:
    void control(int (*command)(const QString&, const QString&));

    std::unique_ptr<TZelSettings> mServiceSettings;
    QString mUnitName;  // LokraPenFormServiceUnitNameSetting, read when the window opens
};
