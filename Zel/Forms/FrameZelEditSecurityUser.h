#pragma once
// One user of the program: names, position and department, when he logged
// in, his password, and whether he is administrator, logs in with his
// account ("Windowsinloggning": no password of the program's own) or is
// barred from logging in.
//
// The stored password is never shown: the password edit starts empty and a
// password typed there replaces the stored one as a salted hash; left empty,
// the stored one stays.
#include "Zel/Forms/FrameZelEdit.h"

class QGridLayout;

class TFrameZelEditSecurityUser : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditSecurityUser(QWidget* parent = nullptr);
    QString GetCaption() const override { return QStringLiteral("Användare"); }

    QLabel* LabelLoginName;
    QLineEdit* EditLoginName;
    QLabel* LabelFirstName;
    QLineEdit* EditFirstName;
    QLabel* LabelLastName;
    QLineEdit* EditLastName;
    QLabel* LabelPosition;
    QLineEdit* EditPosition;
    QLabel* LabelDepartment;
    QLineEdit* EditDepartment;
    QLabel* LabelLoginDate;
    QLineEdit* EditLoginDate;
    QLabel* LabelPassword;
    QLineEdit* EditPassword;
    QCheckBox* CheckBoxAdministrator;
    QCheckBox* CheckBoxWindowsLogin;
    QCheckBox* CheckBoxDisableLogin;

protected:
    void Transfer() override;
    // Hides the login date, password and the three check boxes (device frames).
    void HideLoginControls();
    // The grid the labels and edits stand in, for frames that add rows.
    QGridLayout* Grid() const { return mGrid; }

private:
    void CheckBoxWindowsLoginClick();
    QGridLayout* mGrid;
};
