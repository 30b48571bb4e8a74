/*
 * Serves as the base of settings dialogs. It provides two group boxes for a derived dialog's
 * controls plus OK and Avbryt. On every show it calls GetCurrentSettings to fill the controls,
 * then scales and centres the window. accept calls SetCurrentSettings before closing, so only OK
 * writes anything. The static helpers bind one control to one named setting of a given store, or
 * of GlobalSettings when the store is null.
 */
#include "Zel/Forms/FormZelSettings.h"

#include "Zel/Forms/ZelDialogButtons.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/Core/ZelSecretStore.h"
#include "Zel/Core/ZelSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A null store means the global settings.
TZelSettings& storeOr(TZelSettings* store) { return store ? *store : GlobalSettings(); }
}  // namespace

TFormZelSettings::TFormZelSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelSettings"));
    setWindowTitle(QStringLiteral("Inställningar"));
    setModal(true);
    GroupBoxCommon = new QGroupBox(QStringLiteral("Gemensamma inställningar"), this);
    GroupBoxCommon->setObjectName(QStringLiteral("GroupBoxCommon"));
    GroupBoxCommon->setMinimumSize(534, 59);
    GroupBoxPersonal = new QGroupBox(QStringLiteral("Personliga inställnigar"), this);
    GroupBoxPersonal->setObjectName(QStringLiteral("GroupBoxPersonal"));
    GroupBoxPersonal->setMinimumSize(534, 314);
    ColorDialog = new QColorDialog(this);
    ColorDialog->setObjectName(QStringLiteral("ColorDialog"));

    QHBoxLayout* buttons = CreateOKCancelButtons(this, ButtonOK, ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBoxCommon);
    layout->addWidget(GroupBoxPersonal, 1);
    layout->addLayout(buttons);
    resize(556, 440);
}

void TFormZelSettings::showEvent(QShowEvent* event) {
    // The controls are reloaded on every show, so edits abandoned with Avbryt are replaced by the
    // stored values the next time.
    GetCurrentSettings();
    ScaleWidgetToZoomLevel(this);
    // Centres over the parent's top-level window, else over the active window; with neither, the
    // position is left alone.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow())
        move(main->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TFormZelSettings::accept() {
    SetCurrentSettings();  // the store saves each change at once
    // Cancelling goes through reject, which skips SetCurrentSettings.
    QDialog::accept();
}

void TFormZelSettings::LoadCheckBoxSetting(QCheckBox* checkBox, const QString& settingName, TZelSettings* store) {
    // The box shows false unless GetSetting assigns a value.
    bool value = false;
    storeOr(store).GetSetting(settingName, value);
    checkBox->setChecked(value);
}

void TFormZelSettings::SaveCheckBoxSetting(QCheckBox* checkBox, const QString& settingName, TZelSettings* store) {
    storeOr(store).SetSetting(settingName, checkBox->isChecked());
}

void TFormZelSettings::LoadIntegerEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store) {
    int value = 0;
    storeOr(store).GetSetting(settingName, value);
    edit->setText(QString::number(value));
}

void TFormZelSettings::SaveIntegerEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store) {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    // " 12 " is stored as 12; an empty text or "x" is stored as -1.
    storeOr(store).SetSetting(settingName, ok ? value : -1);
}

void TFormZelSettings::LoadEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store) {
    QString value;
    storeOr(store).GetSetting(settingName, value);
    edit->setText(value);
}

void TFormZelSettings::SaveEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store) {
    storeOr(store).SetSetting(settingName, edit->text());
}

void TFormZelSettings::LoadPasswordEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store) {
    edit->setText(ReadSecretSetting(storeOr(store), settingName));
}

void TFormZelSettings::SavePasswordEditSetting(QLineEdit* edit, const QString& settingName, TZelSettings* store) {
    WriteSecretSetting(storeOr(store), settingName, edit->text());
}

QLineEdit* TFormZelSettings::AddEdit(QFormLayout* form, const char* objectName, const QString& caption) {
    // The edit is parented to the widget the form lays out and added as a captioned row.
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(QLatin1String(objectName));
    form->addRow(caption, edit);
    return edit;
}

QLineEdit* TFormZelSettings::AddPasswordEdit(QFormLayout* form, const char* objectName, const QString& caption) {
    QLineEdit* edit = AddEdit(form, objectName, caption);
    // Password echo masks the typed characters.
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QCheckBox* TFormZelSettings::AddCheckBox(QFormLayout* form, const char* objectName, const QString& caption) {
    auto* checkBox = new QCheckBox(caption, form->parentWidget());
    checkBox->setObjectName(QLatin1String(objectName));
    form->addRow(checkBox);
    return checkBox;
}
