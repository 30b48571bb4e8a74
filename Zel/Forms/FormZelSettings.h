#pragma once
// The base of every settings dialog: "Gemensamma inställningar" and
// "Personliga inställnigar" group boxes for the controls of a derived dialog,
// OK and Avbryt. A derived dialog registers its keys (RegisterSettings), may
// keep stores of its own (AllocateData/DeAllocateData), fills its controls
// when shown (GetCurrentSettings) and stores them on OK (SetCurrentSettings),
// with the binding helpers below. Create dialogs with CreateZelSettingsForm.
#include <QDialog>

class QCheckBox;
class QColorDialog;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TZelSettings;

class TFormZelSettings : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelSettings(QWidget* parent = nullptr);

    QGroupBox* GroupBoxCommon = nullptr;
    QGroupBox* GroupBoxPersonal = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QColorDialog* ColorDialog = nullptr;

    void accept() override;

protected:
    virtual void RegisterSettings() {}
    virtual void AllocateData() {}
    virtual void DeAllocateData() {}
    virtual void GetCurrentSettings() {}
    virtual void SetCurrentSettings() {}

    void showEvent(QShowEvent* event) override;

    // Bindings of a control to a setting of store (null: GlobalSettings).
    static void LoadCheckBoxSetting(QCheckBox* checkBox, const QString& settingName, TZelSettings* store = nullptr);
    static void SaveCheckBoxSetting(QCheckBox* checkBox, const QString& settingName, TZelSettings* store = nullptr);
    // An integer edit shows the number; a text that is no number is stored as -1.
    static void LoadIntegerEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store = nullptr);
    static void SaveIntegerEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store = nullptr);
    static void LoadEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store = nullptr);
    static void SaveEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store = nullptr);
    // A password of store (null: GlobalSettings) kept in the workstation's keyring.
    static void LoadPasswordEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store = nullptr);
    static void SavePasswordEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store = nullptr);

    // A captioned row of a form: an edit (a masked one for a password) or a check box.
    static QLineEdit* AddEdit(QFormLayout* form, const char* objectName, const QString& caption);
    static QLineEdit* AddPasswordEdit(QFormLayout* form, const char* objectName, const QString& caption);
    static QCheckBox* AddCheckBox(QFormLayout* form, const char* objectName, const QString& caption);
};

// The most derived class of a settings dialog: runs AllocateData and
// RegisterSettings once the whole dialog exists, and DeAllocateData while it
// still exists.
template <class T>
class TZelSettingsFormOf final : public T {
public:
    explicit TZelSettingsFormOf(QWidget* parent) : T(parent) {
        this->AllocateData();
        this->RegisterSettings();
    }
    ~TZelSettingsFormOf() override { this->DeAllocateData(); }
};

// A settings dialog of class T, owned by parent.
template <class T>
T* CreateZelSettingsForm(QWidget* parent) {
    return new TZelSettingsFormOf<T>(parent);
}
