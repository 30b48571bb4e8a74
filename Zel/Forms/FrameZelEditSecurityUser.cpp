/*
 * Builds a grid of labelled edits and three check boxes for a user and pairs them with a TZelUser.
 * From the record it also reads the login time from ZelLoggedInUser, clears the password edit and
 * sets the Windows-login box from the password type. Back to the record, it stores a password only
 * when the Windows box is checked or a new password was typed. The Windows box also locks the
 * password edit, and subclasses can hide the login controls or add rows through the grid.
 */
#include "Zel/Forms/FrameZelEditSecurityUser.h"

#include "Zel/Core/ZelValues.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Login/ZelPassword.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

TFrameZelEditSecurityUser::TFrameZelEditSecurityUser(QWidget* parent) : TFrameZelEdit(parent), mGrid(new QGridLayout) {
    resize(513, 311);
    // Each call puts a label in column 0 and an edit in column 1 on the grid's next free row, so
    // the order of the calls below is the order on screen.
    const auto row = [this](const QString& caption, QLabel*& label, QLineEdit*& edit) {
        label = new QLabel(caption);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit = new QLineEdit;
        const int at = mGrid->rowCount();
        mGrid->addWidget(label, at, 0);
        mGrid->addWidget(edit, at, 1);
    };
    row(QStringLiteral("Användarnamn"), LabelLoginName, EditLoginName);
    row(QStringLiteral("Förnamn"), LabelFirstName, EditFirstName);
    row(QStringLiteral("Efternamn"), LabelLastName, EditLastName);
    row(QStringLiteral("Befattning"), LabelPosition, EditPosition);
    row(QStringLiteral("Avdelning"), LabelDepartment, EditDepartment);
    row(QStringLiteral("Inloggningstid"), LabelLoginDate, EditLoginDate);
    row(QStringLiteral("Lösenord"), LabelPassword, EditPassword);
    EditPassword->setEchoMode(QLineEdit::Password);
    EditLoginName->setMaxLength(50);
    CheckBoxAdministrator = new QCheckBox(QStringLiteral("Administratör"));
    CheckBoxWindowsLogin = new QCheckBox(QStringLiteral("Windowsinloggning"));
    CheckBoxDisableLogin = new QCheckBox(QStringLiteral("Spärrat för inloggning"));
    // The boxes stand in column 1 under the edits, one per new row.
    for (QCheckBox* box : {CheckBoxAdministrator, CheckBoxWindowsLogin, CheckBoxDisableLogin})
        mGrid->addWidget(box, mGrid->rowCount(), 1);
    // Toggling the box decides again whether the password may be typed.
    connect(CheckBoxWindowsLogin, &QCheckBox::toggled, this, [this] { CheckBoxWindowsLoginClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mGrid);
    layout->addStretch();
}

void TFrameZelEditSecurityUser::HideLoginControls() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{LabelLoginDate, EditLoginDate, LabelPassword, EditPassword,
                                         CheckBoxDisableLogin, CheckBoxAdministrator, CheckBoxWindowsLogin})
        control->hide();
}

void TFrameZelEditSecurityUser::CheckBoxWindowsLoginClick() {
    // The password is locked when the whole frame is read-only or when the user logs in with his
    // account, who then has no password of the program's own.
    const bool readOnly = mReadOnly || CheckBoxWindowsLogin->isChecked();
    EditPassword->setReadOnly(readOnly);
    colour(EditPassword, readOnly);
}

void TFrameZelEditSecurityUser::Transfer() {
    TZelTreeRecord* record = ZelTreeRecord();
    if (!record || !record->ZelItem()) return;
    auto& user = static_cast<TZelUser&>(*record->ZelItem());
    TransferEdit(EditLoginName, user.LoginName);
    TransferEdit(EditFirstName, user.FirstName);
    TransferEdit(EditLastName, user.LastName);
    TransferEdit(EditPosition, user.Position);
    TransferEdit(EditDepartment, user.Department);
    TransferCheckBox(CheckBoxDisableLogin, user.DisableLogin);
    TransferCheckBox(CheckBoxAdministrator, user.Administrator);
    // While Checking() holds, only the fields above are transferred; the login date query and any
    // password change are skipped.
    if (Checking()) return;
    if (mTransferFromRecord) {
        // A user not yet stored (ID noValue) has no row to look up, so a null date is used and "Ej
        // inloggad" is shown.
        const QDateTime loginDate =
            user.ZelUserID == noValue
                ? NullDate()
                : GetSQLDate(QStringLiteral("select LogInDate from ZelLoggedInUser where AUserID=") +
                             QString::number(user.ZelUserID));
        EditLoginDate->setText(IsNullDate(loginDate) ? QStringLiteral("Ej inloggad")
                                                     : QLocale().toString(loginDate, QLocale::ShortFormat));
        EditLoginDate->setReadOnly(true);
        colour(EditLoginDate, true);
        EditPassword->clear();
        // The handler is called directly as well, because setChecked emits toggled only when the
        // state actually changes, and the password lock must still follow mReadOnly.
        CheckBoxWindowsLogin->setChecked(user.PasswordType == ZelPasswordTypeNone);
        CheckBoxWindowsLogin->setEnabled(!mReadOnly);
        CheckBoxWindowsLoginClick();
    } else if (!mReadOnly) {
        // A checked Windows box stores an empty password; otherwise an empty edit keeps the stored
        // password and any typed text replaces it.
        if (CheckBoxWindowsLogin->isChecked()) SetZelUserPassword(user, QString());
        else if (!EditPassword->text().isEmpty()) SetZelUserPassword(user, EditPassword->text());
    }
}
