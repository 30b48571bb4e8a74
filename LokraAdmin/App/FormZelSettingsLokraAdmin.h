#pragma once
// LokraAdmin's settings window: the approval rules of incoming readings
// (shared, in the product database) and this user's settings: the mobile
// web service, the proxy for downloads and the pen-form service. Passwords
// go to the workstation's keyring and are shown masked.
#include "Zel/Forms/FormZelSettings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFormZelSettingsLokraPenFormService;

class TFormZelSettingsLokraAdmin : public TFormZelSettings {
    Q_OBJECT
public:
    explicit TFormZelSettingsLokraAdmin(QWidget* parent = nullptr);

    QCheckBox* CheckBoxNeedApproval = nullptr;
    QCheckBox* CheckBoxNeedApprovalWithLevel = nullptr;
    QLabel* LabelApprovalLevel = nullptr;
    QLineEdit* ZelEditApprovalLevel = nullptr;
    // The thresholds of the reading checks (ReadingChecks.h).
    QLabel* LabelCheckJumpLimit = nullptr;
    QLineEdit* ZelEditCheckJumpLimit = nullptr;
    QLabel* LabelCheckStoppedMonths = nullptr;
    QLineEdit* ZelEditCheckStoppedMonths = nullptr;
    QGroupBox* GroupBoxLokraWebService = nullptr;
    QLineEdit* EditLokraWebServiceHost = nullptr;
    QLineEdit* EditLokraWebServicePath = nullptr;
    QGroupBox* GroupBoxUpgradeDirect = nullptr;
    QCheckBox* CheckBoxUseZelDistToFetchLokra = nullptr;
    QGroupBox* GroupBoxProxy = nullptr;
    QLineEdit* EditProxyServer = nullptr;
    QLineEdit* ZelEditProxyPort = nullptr;
    QLineEdit* EditProxyUserName = nullptr;
    QLineEdit* EditProxyPassword = nullptr;
    QGroupBox* GroupBoxPenSettings = nullptr;
    QLineEdit* EditPenFormDeliveryPath = nullptr;
    QLineEdit* EditPenFormNewCounterDeliveryPath = nullptr;
    QLineEdit* EditPDFFilePath = nullptr;
    QCheckBox* CheckBoxPenFormServiceLocalMachine = nullptr;
    QLineEdit* EditPenFormServiceSettingsUserName = nullptr;
    QLineEdit* EditPenFormServiceSettingsPassword = nullptr;
    QPushButton* ButtonPenFormServiceSettings = nullptr;

    void CheckBoxNeedApprovalClick();
    void ButtonPenFormServiceSettingsClick();

protected:
    void RegisterSettings() override;
    void GetCurrentSettings() override;
    void SetCurrentSettings() override;

private:
    TFormZelSettingsLokraPenFormService* mPenFormServiceForm = nullptr;
};
