/*
 * Implements the login dialog and its loop. LoginUser shows the dialog modally and checks the
 * typed name and password with CheckUserPassword. After each failure it shows the dialog again
 * with the last name and an empty password, until a check gives a user id or the dialog is
 * cancelled.
 */
#include "Zel/Forms/FormZelLogin.h"

#include "Zel/Forms/ZelDialogAnswer.h"
#include "Zel/Forms/ZelDialogButtons.h"
#include "Zel/Login/ZelLogin.h"
#include "Zel/Core/ZelMessages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormZelLogin::TFormZelLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelLogin"));
    setWindowTitle(QStringLiteral("Inloggning"));
    setModal(true);
    EditUserName = new QLineEdit(this);
    EditUserName->setObjectName(QStringLiteral("EditUserName"));
    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Användarnamn"), EditUserName);
    fields->addRow(QStringLiteral("Lösenord"), EditPassword);
    QHBoxLayout* buttons = CreateOKCancelButtons(this, ButtonOK, ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(429, 142);
}

int TFormZelLogin::LoginUser(const QString& defaultUserName) {
    mUserName = defaultUserName;
    for (;;) {
        EditUserName->setText(mUserName);
        EditPassword->clear();
        EditPassword->setFocus();
        // Any result but Accepted counts as a cancel, and gives -1 with the password field empty.
        if (TZelDialogAnswer<TFormZelLogin>::Exec(*this) != QDialog::Accepted) {
            EditPassword->clear();
            return -1;
        }
        mUserName = EditUserName->text();
        mPassword = EditPassword->text();
        // The field is emptied before the check, so the password lives only in mPassword. After
        // the check that string is overwritten with zeros and emptied.
        EditPassword->clear();
        const int userID = CheckUserPassword(mUserName, mPassword);
        mPassword.fill(u'\0');
        mPassword.clear();
        // -1 from the check means no match; the loop shows the message and asks again, keeping the
        // name that was typed.
        if (userID != -1) return userID;
        ShowMessageDialog(QStringLiteral("Okänt användarnamn eller felaktigt lösenord. Försök igen!"));
    }
}
