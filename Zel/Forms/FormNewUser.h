#pragma once
// The new-user dialog "Ny användare": a user the database does not know yet
// gives his names once.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct TNewUserInfo;

class TFormNewUser : public QDialog {
    Q_OBJECT
public:
    explicit TFormNewUser(QWidget* parent = nullptr);

    // Shows the dialog for info.LoginName; on OK the four names go into info.
    bool AddNewUser(TNewUserInfo& info);

    QLabel* LabelWelcome = nullptr;
    QLabel* LabelProgramName = nullptr;
    QLabel* LabelReason = nullptr;
    QLabel* LabelLoginNameLabel = nullptr;
    QLabel* LabelLoginName = nullptr;
    QLineEdit* EditFirstName = nullptr;
    QLineEdit* EditLastName = nullptr;
    QLineEdit* EditPosition = nullptr;
    QLineEdit* EditDepartment = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
