#pragma once
// The login dialog "Inloggning": asks for a user name and a password until
// they are valid or the user cancels. The password field starts empty and
// shows only "*".
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFormZelLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelLogin(QWidget* parent = nullptr);

    // The id of the user whose name and password were accepted; -1 on cancel.
    int LoginUser(const QString& defaultUserName);

    QLineEdit* EditUserName = nullptr;
    QLineEdit* EditPassword = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    QString mUserName;
    QString mPassword;
};
