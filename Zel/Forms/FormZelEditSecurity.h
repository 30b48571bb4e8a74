#pragma once
// "Ändra rättigheter": the rights of one access-control node. Every user and
// group stands in one of three lists, no rights, read rights, read and write
// rights, and is moved between them with the buttons, a double click or by
// dragging; or the node inherits the rights of the node above. OK saves the
// node's rights whole (the record layer's SaveACLNodeRights, which also
// renews the nodes inheriting from it); a failed save leaves the dialog open
// with the message. Cancel changes nothing. A read-only dialog shows the
// rights and cannot save.
//
// Created once and reused: every call fills the lists from the database again.
#include <QDialog>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTreeWidget;
class QWidget;

class TFormZelEditSecurity : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelEditSecurity(QWidget* parent = nullptr);

    // Shows the dialog modally for the node; true when OK saved the rights.
    bool EditSecurityForNode(int aclNodeCode, int ownerUserID, bool readOnlySecurity);
    // The parts of EditSecurityForNode around the modal loop.
    void LoadNode(int aclNodeCode, int ownerUserID, bool readOnlySecurity);
    // Saves what the lists show; EZelError when the database refuses.
    void SaveRights();

    QCheckBox* CheckBoxInherit;
    QLineEdit* EditOwner;
    QWidget* PanelDetails;
    QTreeWidget* ListViewNoRights;
    QTreeWidget* ListViewReadRights;
    QTreeWidget* ListViewWriteRights;
    QAction* ActionMoveAllToReadRights;
    QAction* ActionMoveToReadRights;
    QAction* ActionMoveAllFromReadRights;
    QAction* ActionMoveFromReadRights;
    QAction* ActionMoveAllToWriteRights;
    QAction* ActionMoveToWriteRights;
    QAction* ActionMoveAllFromWriteRights;
    QAction* ActionMoveFromWriteRights;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // Moves the selected rows (every row with all) from one list to another.
    void MoveMembers(QTreeWidget* from, QTreeWidget* to, bool all);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* makeList();
    QAction* makeMoveAction(const char* name, const QString& caption, QTreeWidget* from, QTreeWidget* to, bool all);
    void fillMembers();
    void updateActions();
    void layoutButtons(bool readOnly);
    void okClicked();

    QHBoxLayout* mButtons;
    int mACLNodeCode = -1;
    bool mReadOnly = false;
};

// Makes the tree records' Rights command open this dialog, registers the
// frames of the security nodes and lists the items of mainMenu (when given)
// as the protected functions (at start).
void InstallZelEditSecurityForm(QMenuBar* mainMenu = nullptr);
