#pragma once
// "Funktioner": the protected parts of the user interface as a tree, rebuilt
// from the live user interface whenever it is expanded: the main menu
// ("Huvudmeny") with its items, and the user-interface group
// ("Användargränssnitt"). A function node's rights node is its action's node
// in the action list (DatabaseZelACLActions.h); an action without a row is
// not protected, and its Rights command offers to protect it: the row is
// created for it and for every level above that has none, each node
// inheriting from the one above.
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <vector>

// One protected part: its display name, its action name (the key of the
// action list; empty for a group that is no action itself) and its parts.
struct TZelSecurityActionItem {
    QString Caption;
    QString ActionName;
    std::vector<TZelSecurityActionItem> Children;
};

class TZelTreeRecordSecurityActionRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityActionRoot)
public:
    using TItemsSource = std::function<std::vector<TZelSecurityActionItem>()>;
    // The widget layer's menus (at start); without a source only the
    // user-interface group is listed.
    static void SetItemsSource(TItemsSource source);

protected:
    void Configure() override;
    void AddChildren() override;
};

class TZelTreeRecordSecurityAction : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityAction)
public:
    const TZelSecurityActionItem& Item() const { return mItem; }
    void SetItem(TZelSecurityActionItem item);

    QString GetDisplayName() const override;
    // The node of the listed action; -1 while the action has no row.
    int GetACLNodeCode() const override;
    int GetOwnerUserID() const override;
    // A function node may always be read and written itself.
    bool HasReadRights() override { return true; }
    bool HasWriteRights() override { return true; }
    TZelCommandState EditSecurityEnable() override;
    // Asks before protecting an action that has no row yet.
    bool EditSecurity() override;

protected:
    void Configure() override;
    void AddChildren() override;

private:
    // The action's node, creating the rows of this level and those above.
    int createACLNode();
    TZelSecurityActionItem mItem;
};
