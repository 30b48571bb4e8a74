/*
 * Modal dialog that asks a first-time user for first name, last name, position and department,
 * showing the login name and the program name above the fields. AddNewUser fills the two labels,
 * clears the four edits and runs the dialog. It copies the edits back into the caller's
 * TNewUserInfo only when the dialog is accepted. On showing, the dialog centres itself on its
 * screen.
 */
#include "Zel/Forms/FormNewUser.h"

#include "Zel/Forms/ZelDialogAnswer.h"
#include "Zel/Forms/ZelDialogButtons.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Login/ZelUserInfo.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormNewUser::TFormNewUser(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormNewUser"));
    setWindowTitle(QStringLiteral("Ny användare"));
    setModal(true);
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        // Plain text, so a login or program name containing markup characters is shown literally.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    LabelWelcome = label("LabelWelcome", QStringLiteral("Välkommen till"));
    // Left empty here; AddNewUser sets the program name on each call.
    LabelProgramName = label("LabelProgramName", QString());
    QFont big = LabelProgramName->font();
    big.setBold(true);
    LabelProgramName->setFont(big);
    LabelReason = label("LabelReason", QStringLiteral("Eftersom detta verkar vara första gången du använder programmet "
                                                      "behöver du ange några uppgifter om dig själv."));
    LabelReason->setWordWrap(true);
    LabelLoginNameLabel = label("LabelLoginNameLabel", QStringLiteral("Användarnamn"));
    // Filled on each call from the info's login name.
    LabelLoginName = label("LabelLoginName", QString());
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    EditFirstName = edit("EditFirstName");
    EditLastName = edit("EditLastName");
    EditPosition = edit("EditPosition");
    EditDepartment = edit("EditDepartment");

    auto* fields = new QFormLayout;
    fields->addRow(LabelLoginNameLabel, LabelLoginName);
    fields->addRow(QStringLiteral("Förnamn"), EditFirstName);
    fields->addRow(QStringLiteral("Efternamn"), EditLastName);
    fields->addRow(QStringLiteral("Titel/befattning"), EditPosition);
    fields->addRow(QStringLiteral("Avdelning"), EditDepartment);
    QHBoxLayout* buttons = CreateOKCancelButtons(this, ButtonOK, ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelWelcome);
    layout->addWidget(LabelProgramName);
    layout->addWidget(LabelReason);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

bool TFormNewUser::AddNewUser(TNewUserInfo& info) {
    LabelLoginName->setText(info.LoginName);
    LabelProgramName->setText(GetProgramName());
    // Cleared on every call so a reused dialog does not show the previous entries.
    for (QLineEdit* e : {EditFirstName, EditLastName, EditPosition, EditDepartment}) e->clear();
    // On cancel or close, the info is left untouched and false is returned.
    if (TZelDialogAnswer<TFormNewUser>::Exec(*this) != QDialog::Accepted) return false;
    info.FirstName = EditFirstName->text();
    info.LastName = EditLastName->text();
    info.Position = EditPosition->text();
    info.Department = EditDepartment->text();
    return true;
}

void TFormNewUser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the dialog on the available area of its current screen. The base showEvent runs
    // first so the dialog's size is known.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}
