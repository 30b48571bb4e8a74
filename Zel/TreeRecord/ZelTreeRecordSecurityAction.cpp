/*
 * Builds the "Funktioner" branch of protected user-interface parts. The root calls the registered
 * items source each time it adds children, appends the fixed user-interface group, and wraps every
 * item in a function node; each function node adds nodes for its item's children in the same way.
 * A function node finds its rights node and owner by looking up its action name in the action
 * list, and gets -1 when there is no row. EditSecurity creates any missing rows inside one
 * transaction, working upward through the levels above, before handing over to the generic rights
 * editor. If that fails, it reloads the action list.
 */
#include "Zel/TreeRecord/ZelTreeRecordSecurityAction.h"

#include "Zel/Core/ZelMessages.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Records/ACL/DatabaseZelACLActions.h"
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"

namespace {
// The function-local static is built on first use, so SetItemsSource works no matter when it is
// called. It is shared by every root node, and each call to SetItemsSource replaces the previous
// source.
TZelTreeRecordSecurityActionRoot::TItemsSource& itemsSource() {
    static TZelTreeRecordSecurityActionRoot::TItemsSource source;
    return source;
}

// The parts of the user interface that are not menu items.
TZelSecurityActionItem userInterfaceGroup() {
    // The group and its caption carry an empty action name, so the group node cannot have rights
    // edited itself. Its two children carry action names and can be protected.
    return {QStringLiteral("Användargränssnitt"),
            QString(),
            {{QStringLiteral("Visa träd"), QStringLiteral("UIShowTree"), {}},
             {QStringLiteral("Visa bandmeny"), QStringLiteral("UIShowRibbon"), {}}}};
}

// Creates one function node per item and hands it to add, which the callers bind to AddChildNode
// so the tree takes ownership. Items keep their given order because both node classes turn child
// sorting off.
void addItems(TZelTreeRecord& node, const std::vector<TZelSecurityActionItem>& items,
              const std::function<TZelTreeRecord*(std::unique_ptr<TZelTreeRecord>)>& add) {
    for (const TZelSecurityActionItem& item : items) {
        auto child = TZelTreeRecordSecurityAction::Class().Create(&node);
        // The cast holds because the node was created from TZelTreeRecordSecurityAction's own
        // class.
        static_cast<TZelTreeRecordSecurityAction&>(*child).SetItem(item);
        add(std::move(child));
    }
}
}  // namespace

void TZelTreeRecordSecurityActionRoot::SetItemsSource(TItemsSource source) { itemsSource() = std::move(source); }

void TZelTreeRecordSecurityActionRoot::Configure() {
    TZelTreeRecord::Configure();
    mACLSingletonCode = 12;
    mExplicitCanHaveChildren = true;
    mExplicitCanHaveChildrenValue = true;
    mSortChildren = false;
    mDefaultImageIndex = 77;
    mExplicitDisplayName = QStringLiteral("Funktioner");
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditCountZelItem"));
}

void TZelTreeRecordSecurityActionRoot::AddChildren() {
    TZelTreeRecord::AddChildren();
    // The source is called on every expansion, so the children follow the current menus. With no
    // source, the list starts empty and only the user-interface group appears.
    std::vector<TZelSecurityActionItem> items = itemsSource() ? itemsSource()() : std::vector<TZelSecurityActionItem>{};
    items.push_back(userInterfaceGroup());
    addItems(*this, items, [this](std::unique_ptr<TZelTreeRecord> child) { return AddChildNode(std::move(child)); });
}

void TZelTreeRecordSecurityAction::Configure() {
    TZelTreeRecord::Configure();
    mNoSecurity = false;
    mSortChildren = false;
    mDefaultImageIndex = 77;
    mExplicitCanHaveChildren = true;
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditCountZelItem"));
}

void TZelTreeRecordSecurityAction::SetItem(TZelSecurityActionItem item) {
    mItem = std::move(item);
    // Only items with parts are shown with an expand mark. Configure already forced the explicit
    // flag on, and this sets its value.
    mExplicitCanHaveChildrenValue = !mItem.Children.empty();
}

// Copies the caption and strips the '&' mnemonic marks, so "&Arkiv" shows as "Arkiv".
QString TZelTreeRecordSecurityAction::GetDisplayName() const { return QString(mItem.Caption).remove(u'&'); }

void TZelTreeRecordSecurityAction::AddChildren() {
    TZelTreeRecord::AddChildren();
    addItems(*this, mItem.Children,
             [this](std::unique_ptr<TZelTreeRecord> child) { return AddChildNode(std::move(child)); });
}

int TZelTreeRecordSecurityAction::GetACLNodeCode() const {
    // A group with an empty action name is never looked up and gives -1, the same as an action
    // without a row.
    const TZelACLAction* action = mItem.ActionName.isEmpty() ? nullptr : FindACLAction(mItem.ActionName);
    return action ? action->ACLNodeCode : -1;
}

int TZelTreeRecordSecurityAction::GetOwnerUserID() const {
    const TZelACLAction* action = mItem.ActionName.isEmpty() ? nullptr : FindACLAction(mItem.ActionName);
    return action ? action->OwnerUserID : -1;
}

TZelCommandState TZelTreeRecordSecurityAction::EditSecurityEnable() {
    TZelCommandState state = DefaultEditSecurity();
    state.Enabled = !mItem.ActionName.isEmpty();
    return state;
}

// Returns the existing node if there is one. Otherwise it picks the node to inherit from. A parent
// function node with an action creates its own row first, recursively, so the chain is filled
// top-down. A parent group without an action passes on the node above it. Any other parent gives
// its own node code. For example, with "Arkiv" > "Öppna" and no rows, Öppna's call makes Arkiv's
// row under the root's node (or node 0), and then makes Öppna's row inheriting from Arkiv's.
int TZelTreeRecordSecurityAction::createACLNode() {
    if (const int node = GetACLNodeCode(); node != -1) return node;
    TZelTreeRecord* parent = GetParentRecord();
    int parentNode = parent ? parent->GetACLNodeCode() : -1;
    if (auto* parentAction = dynamic_cast<TZelTreeRecordSecurityAction*>(parent);
        parentAction && !parentAction->Item().ActionName.isEmpty())
        parentNode = parentAction->createACLNode();
    else if (parentAction)  // a group without an action of its own: the node above it
        parentNode = parentAction->GetParentACLNodeCode();
    // When nothing above has a node, node 0 is the parent.
    if (parentNode == -1) parentNode = 0;
    return CreateACLAction(mItem.ActionName, parentNode)->ACLNodeCode;
}

bool TZelTreeRecordSecurityAction::EditSecurity() {
    if (mItem.ActionName.isEmpty()) return false;
    if (GetACLNodeCode() == -1) {
        // The question is asked only when the action has no row yet. Answering no leaves
        // everything unchanged and returns false.
        if (!AskYes(QStringLiteral("Vill du skapa rättigheter för denna nivå (och alla ovanför)?"))) return false;
        try {
            TZelTransaction transaction;
            createACLNode();
            transaction.CommitOrThrow(QStringLiteral("InsertZelACLAction"));
        } catch (...) {
            // The list filed the rows that were rolled back: read it again.
            LoadACLActions();
            // Rethrown after the reload so the caller still sees the failure.
            throw;
        }
    }
    // From here the action has a row, so the generic editor works on its node.
    return TZelTreeRecord::EditSecurity();
}
