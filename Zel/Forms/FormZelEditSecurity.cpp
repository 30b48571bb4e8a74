/*
 * A dialog that edits the rights on one ACL node: a checkbox to inherit from the level above, and
 * three member lists, for no rights, read rights and read and write rights. Users and groups move
 * between the lists by arrow buttons, double clicks or drag and drop, and every move passes
 * through MoveMembers, which keeps list order, refuses to leave the current user without rights
 * and then refreshes the arrows' enabled state. LoadNode reads the inherit flag and the owner,
 * then fills the lists. Every user and group starts in the first list, and each stored entry moves
 * its member to read or write. OK writes the lists unless the node was opened read-only.
 * InstallZelEditSecurityForm hooks the form into the tree records' security editing.
 */
#include "Zel/Forms/FormZelEditSecurity.h"

#include "Zel/Core/ZelMessages.h"
#include "Zel/Forms/FrameZelEditSecurityRoot.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelProcessWindow.h"
#include "Zel/Forms/ZelSecurityActionItems.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityAction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {
// Each row carries its member's id in column 0 under this role; toInt reads 0 when no id is
// stored.
constexpr int kMemberRole = Qt::UserRole;

// A list of members that takes rows dragged from the other lists of the
// dialog (never from itself) and hands the move to the dialog.
class TSecurityListView : public QTreeWidget {
public:
    using TDropMethod = std::function<void(QTreeWidget* from, QTreeWidget* to)>;
    // With copy as the default action, the view never removes dragged rows itself; MoveMembers
    // moves them.
    TSecurityListView(TDropMethod drop) : mDrop(std::move(drop)) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { acceptFromOthers(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { acceptFromOthers(event); }
    // Drops from this list, or from any widget outside the dialog's window, are refused.
    void dropEvent(QDropEvent* event) override {
        auto* source = fromOther(event);
        if (!source) {
            event->ignore();
            return;
        }
        // Copy, so that the drag itself removes nothing: the move does.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        mDrop(source, this);
    }

private:
    QTreeWidget* fromOther(QDropEvent* event) const {
        auto* source = qobject_cast<QTreeWidget*>(event->source());
        // Accepts only a QTreeWidget that is not this list and sits in the same top-level window.
        return source && source != this && source->window() == window() ? source : nullptr;
    }
    void acceptFromOthers(QDropEvent* event) {
        // Enter and move use the same test as the drop, so the cursor already shows refusal over
        // the source list.
        if (fromOther(event)) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    TDropMethod mDrop;
};

// The four texts fill the columns in the order of makeList's headers: login, name, title,
// department.
QTreeWidgetItem* memberRow(int id, const QString& login, const QString& name, const QString& title,
                           const QString& department) {
    auto* item = new QTreeWidgetItem(QStringList{login, name, title, department});
    item->setData(0, kMemberRole, id);
    return item;
}

int memberOf(const QTreeWidgetItem* item) { return item->data(0, kMemberRole).toInt(); }

// Ids in top-level row order; SaveRights sends them in this order.
std::vector<int> membersOf(const QTreeWidget* list) {
    std::vector<int> members;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        members.push_back(memberOf(list->topLevelItem(i)));
    return members;
}
}  // namespace

TFormZelEditSecurity::TFormZelEditSecurity(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelEditSecurity"));
    setWindowTitle(QStringLiteral("Ändra rättigheter"));
    resize(791, 290);

    auto* panelTop = new QWidget;
    CheckBoxInherit = new QCheckBox(QStringLiteral("Ärver rättigheter från nivån ovanför"));
    EditOwner = new QLineEdit;
    EditOwner->setReadOnly(true);
    auto* top = new QHBoxLayout(panelTop);
    top->addWidget(CheckBoxInherit);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Ägare")));
    top->addWidget(EditOwner, 1);
    // Inheriting hides the lists; they keep their contents, but SaveRights ignores them while the
    // box is checked.
    connect(CheckBoxInherit, &QCheckBox::toggled, this, [this](bool inherit) { PanelDetails->setVisible(!inherit); });

    ListViewNoRights = makeList();
    ListViewReadRights = makeList();
    ListViewWriteRights = makeList();
    // The left arrow column moves between no rights and read rights, the right column between read
    // rights and write rights; the last argument moves every row instead of the selection.
    ActionMoveAllToReadRights =
        makeMoveAction("ActionMoveAllToReadRights", QStringLiteral(">>"), ListViewNoRights, ListViewReadRights, true);
    ActionMoveToReadRights =
        makeMoveAction("ActionMoveToReadRights", QStringLiteral(">"), ListViewNoRights, ListViewReadRights, false);
    ActionMoveAllFromReadRights =
        makeMoveAction("ActionMoveAllFromReadRights", QStringLiteral("<<"), ListViewReadRights, ListViewNoRights, true);
    ActionMoveFromReadRights =
        makeMoveAction("ActionMoveFromReadRights", QStringLiteral("<"), ListViewReadRights, ListViewNoRights, false);
    ActionMoveAllToWriteRights = makeMoveAction("ActionMoveAllToWriteRights", QStringLiteral(">>"), ListViewReadRights,
                                                ListViewWriteRights, true);
    ActionMoveToWriteRights =
        makeMoveAction("ActionMoveToWriteRights", QStringLiteral(">"), ListViewReadRights, ListViewWriteRights, false);
    ActionMoveAllFromWriteRights = makeMoveAction("ActionMoveAllFromWriteRights", QStringLiteral("<<"),
                                                  ListViewWriteRights, ListViewReadRights, true);
    ActionMoveFromWriteRights = makeMoveAction("ActionMoveFromWriteRights", QStringLiteral("<"), ListViewWriteRights,
                                               ListViewReadRights, false);
    // A double click moves a member one step up, and back down from the top.
    const std::pair<QTreeWidget*, QTreeWidget*> doubleClicks[] = {{ListViewNoRights, ListViewReadRights},
                                                                  {ListViewReadRights, ListViewWriteRights},
                                                                  {ListViewWriteRights, ListViewReadRights}};
    // The bindings are copied into named captures because structured bindings cannot be captured
    // directly before C++20.
    for (const auto& [from, to] : doubleClicks)
        ConnectZelCommand(from, &QTreeWidget::itemDoubleClicked, this,
                          [this, from = from, to = to] { MoveMembers(from, to, false); });

    const auto buttonColumn = [](std::initializer_list<QAction*> actions) {
        auto* column = new QVBoxLayout;
        column->addStretch();
        for (QAction* action : actions) {
            auto* button = new QToolButton;
            // Drops the six letters of "Action": "ActionMoveToReadRights" gives a button named
            // "ButtonMoveToReadRights".
            button->setObjectName(QStringLiteral("Button") + action->objectName().mid(6));
            button->setDefaultAction(action);
            column->addWidget(button);
        }
        column->addStretch();
        return column;
    };
    // The grid puts the lists in columns 0, 2 and 4 and the arrow columns in 1 and 3; the
    // instruction spans all five.
    PanelDetails = new QWidget;
    auto* details = new QGridLayout(PanelDetails);
    auto* instruction = new QLabel(QStringLiteral(
        "Ange vilka användare som ska ha vilka rättigheter till dettta objekt genom att flytta användare till "
        "motsvarande lista."));
    instruction->setWordWrap(true);
    details->addWidget(instruction, 0, 0, 1, 5);
    details->addWidget(new QLabel(QStringLiteral("Inga rättigheter")), 1, 0);
    details->addWidget(new QLabel(QStringLiteral("Läsrättigheter")), 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Läs- och skrivrättigheter")), 1, 4);
    details->addWidget(ListViewNoRights, 2, 0);
    details->addLayout(buttonColumn({ActionMoveAllToReadRights, ActionMoveToReadRights, ActionMoveAllFromReadRights,
                                     ActionMoveFromReadRights}),
                       2, 1);
    details->addWidget(ListViewReadRights, 2, 2);
    details->addLayout(buttonColumn({ActionMoveAllToWriteRights, ActionMoveToWriteRights, ActionMoveAllFromWriteRights,
                                     ActionMoveFromWriteRights}),
                       2, 3);
    details->addWidget(ListViewWriteRights, 2, 4);

    ButtonOK = new QPushButton(QStringLiteral("OK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Avbryt"));
    // OK runs through ConnectZelCommand; Cancel is a plain reject.
    ConnectZelCommand(ButtonOK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Items are left stretch, OK, Cancel and right stretch (index 3). Normally the right stretch
    // is 0, so the buttons sit at the right; layoutButtons raises it to 1 when read-only.
    mButtons = new QHBoxLayout;
    mButtons->addStretch(1);
    mButtons->addWidget(ButtonOK);
    mButtons->addWidget(ButtonCancel);
    mButtons->addStretch(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panelTop);
    layout->addWidget(PanelDetails, 1);
    layout->addLayout(mButtons);
}

QTreeWidget* TFormZelEditSecurity::makeList() {
    // A drop moves only the source's selected rows, which are the rows being dragged.
    auto* list = new TSecurityListView([this](QTreeWidget* from, QTreeWidget* to) { MoveMembers(from, to, false); });
    list->setColumnCount(4);
    list->setHeaderLabels(
        {QStringLiteral("Login"), QStringLiteral("Namn"), QStringLiteral("Titel"), QStringLiteral("Avdelning")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformRowHeights(true);
    // Each selection change refreshes which arrows are enabled.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { updateActions(); });
    return list;
}

QAction* TFormZelEditSecurity::makeMoveAction(const char* name, const QString& caption, QTreeWidget* from,
                                              QTreeWidget* to, bool all) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // The action belongs to the dialog; its lambda keeps the two lists fixed for the dialog's
    // life.
    ConnectZelCommand(action, &QAction::triggered, this, [this, from, to, all] { MoveMembers(from, to, all); });
    return action;
}

// A single-step arrow needs a selection in its source list; a move-all arrow needs at least one
// row there.
void TFormZelEditSecurity::updateActions() {
    const std::pair<QAction*, QTreeWidget*> single[] = {{ActionMoveToReadRights, ListViewNoRights},
                                                        {ActionMoveFromReadRights, ListViewReadRights},
                                                        {ActionMoveToWriteRights, ListViewReadRights},
                                                        {ActionMoveFromWriteRights, ListViewWriteRights}};
    for (const auto& [action, source] : single)
        action->setEnabled(!source->selectedItems().isEmpty());
    const std::pair<QAction*, QTreeWidget*> every[] = {{ActionMoveAllToReadRights, ListViewNoRights},
                                                       {ActionMoveAllFromReadRights, ListViewReadRights},
                                                       {ActionMoveAllToWriteRights, ListViewReadRights},
                                                       {ActionMoveAllFromWriteRights, ListViewWriteRights}};
    for (const auto& [action, source] : every)
        action->setEnabled(source->topLevelItemCount() > 0);
}

void TFormZelEditSecurity::MoveMembers(QTreeWidget* from, QTreeWidget* to, bool all) {
    // Move-all works by selecting every row, then taking the same path as a single move.
    if (all) from->selectAll();
    const QList<QTreeWidgetItem*> selected = from->selectedItems();
    // Cleared first, so that afterwards only the moved rows are selected in the target.
    to->clearSelection();
    // In list order, whatever order the rows were selected in.
    std::vector<QTreeWidgetItem*> rows;
    // Rows A, B, C with C and then A selected move as A, then C.
    for (int i = 0; i < from->topLevelItemCount(); ++i)
        if (selected.contains(from->topLevelItem(i))) rows.push_back(from->topLevelItem(i));
    for (QTreeWidgetItem* row : rows) {
        // Only a move into the first list is refused for the current user. Moving from write to
        // read is allowed, and the user's row stays where it is, still selected.
        if (to == ListViewNoRights && memberOf(row) == CurrentUserID()) {
            ShowMessageDialog(QStringLiteral("Du kan inte ta bort alla dina egna rättigheter till detta objekt"));
            continue;
        }
        // The row is appended at the end of the target, not placed in any order.
        from->takeTopLevelItem(from->indexOfTopLevelItem(row));
        to->addTopLevelItem(row);
        row->setSelected(true);
    }
    updateActions();
}

void TFormZelEditSecurity::fillMembers() {
    // Rebuilds all three lists from the database, dropping any unsaved moves.
    for (QTreeWidget* list : {ListViewNoRights, ListViewReadRights, ListViewWriteRights})
        list->clear();
    TGetZelUsers users;
    users.Execute();
    // A user's name joins fields 3 and 4 with a space; fields 1, 2, 5 and 6 give id, login, title
    // and department.
    for (; !users.EoF(); users.Next())
        ListViewNoRights->addTopLevelItem(
            memberRow(users.DatabaseField(1)->AsInteger(), users.DatabaseField(2)->AsString(),
                      users.DatabaseField(3)->AsString() + u' ' + users.DatabaseField(4)->AsString(),
                      users.DatabaseField(5)->AsString(), users.DatabaseField(6)->AsString()));
    TGetZelGroups groups;
    groups.Execute();
    // A group shows its field 4 as the name and "(grupp)" as the title, with no department.
    for (; !groups.EoF(); groups.Next())
        ListViewNoRights->addTopLevelItem(
            memberRow(groups.DatabaseField(1)->AsInteger(), groups.DatabaseField(2)->AsString(),
                      groups.DatabaseField(4)->AsString(), QStringLiteral("(grupp)"), QString()));
    // Each entry moves its member out of the first list; a member with a
    // second entry is no longer there and stays where the first put it.
    TGetZelACLNodes entries;
    entries.Execute(mACLNodeCode);
    for (; !entries.EoF(); entries.Next()) {
        // An access equal to ZelAccessRead goes to the read list; every other value goes to the
        // write list.
        const int access = entries.DatabaseField(2)->AsInteger();
        const int member = entries.DatabaseField(3)->AsInteger();
        for (int i = 0; i < ListViewNoRights->topLevelItemCount(); ++i) {
            if (memberOf(ListViewNoRights->topLevelItem(i)) != member) continue;
            QTreeWidgetItem* row = ListViewNoRights->takeTopLevelItem(i);
            (access == ZelAccessRead ? ListViewReadRights : ListViewWriteRights)->addTopLevelItem(row);
            break;
        }
    }
    updateActions();
}

void TFormZelEditSecurity::LoadNode(int aclNodeCode, int ownerUserID, bool readOnlySecurity) {
    // Stored before fillMembers, which reads the node code.
    mACLNodeCode = aclNodeCode;
    mReadOnly = readOnlySecurity;
    auto inherit = TZelACLInherit::New();
    inherit->ACLNodeCode = aclNodeCode;
    inherit->Fetch();  // a node without a row reads as not inheriting
    const bool inherits = inherit->Inherit;
    CheckBoxInherit->setChecked(inherits);
    // Node 0 cannot change its inherit setting.
    CheckBoxInherit->setEnabled(aclNodeCode != 0);
    PanelDetails->setVisible(!inherits);
    // Refreshed so that the owner's name is looked up from current user data.
    UserInfo().Refresh();
    EditOwner->setText(UserInfo().GetUserWithID(ownerUserID));
    fillMembers();
    layoutButtons(readOnlySecurity);
}

void TFormZelEditSecurity::layoutButtons(bool readOnly) {
    ButtonOK->setVisible(!readOnly);
    // Read-only hides OK and disables it, so only Cancel can close the dialog.
    ButtonOK->setEnabled(!readOnly);
    // Alone, Cancel stands in the middle.
    mButtons->setStretch(3, readOnly ? 1 : 0);
}

void TFormZelEditSecurity::SaveRights() {
    // A read-only node writes nothing.
    if (mReadOnly) return;
    TZelACLNodeRights rights;
    rights.Inherit = CheckBoxInherit->isChecked();
    // Inheriting sends empty reader and writer lists. The first list is never sent: a member in
    // neither list has no rights.
    if (!rights.Inherit) {
        rights.Readers = membersOf(ListViewReadRights);
        rights.Writers = membersOf(ListViewWriteRights);
    }
    SaveACLNodeRights(mACLNodeCode, rights);
}

void TFormZelEditSecurity::okClicked() {
    // A save the database refuses leaves the dialog open with the message.
    SaveRights();
    accept();
}

bool TFormZelEditSecurity::EditSecurityForNode(int aclNodeCode, int ownerUserID, bool readOnlySecurity) {
    LoadNode(aclNodeCode, ownerUserID, readOnlySecurity);
    // The notice appears before the dialog, which then opens for viewing.
    if (readOnlySecurity)
        ShowMessageDialog(QStringLiteral(
            "Du kan inte ändra rättigheterna eftersom du inte är ägare till detta objekt. Du kan dock se vilka "
            "rättigheter som gäller just nu."));
    return exec() == QDialog::Accepted;
}

void TFormZelEditSecurity::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres over the first visible main window among the top-level widgets, after the base class
    // has shown the dialog.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && window->isVisible()) {
            move(window->frameGeometry().center() - rect().center());
            break;
        }
}

void InstallZelEditSecurityForm(QMenuBar* mainMenu) {
    RegisterZelEditSecurityFrames();
    // Without a menu bar no item source is set. The guarded pointer makes the source yield no
    // items once the menu bar is deleted.
    if (mainMenu)
        TZelTreeRecordSecurityActionRoot::SetItemsSource([menu = QPointer<QMenuBar>(mainMenu)] {
            return menu ? std::vector<TZelSecurityActionItem>{SecurityActionItemsOfMenuBar(*menu)}
                        : std::vector<TZelSecurityActionItem>{};
        });
    ZelTreeRecordHooks().EditSecurity = [](int aclNodeCode, int ownerUserID, bool readOnly) {
        // The form comes from ProcessWindow, and the callback scales it to the zoom level when it
        // is created. The hook's result is true only after OK.
        auto& form = ProcessWindow<TFormZelEditSecurity>(
            [](TFormZelEditSecurity& created) { ScaleWidgetToZoomLevel(&created); });
        return form.EditSecurityForNode(aclNodeCode, ownerUserID, readOnly);
    };
}
