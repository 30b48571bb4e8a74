#pragma once
// "Rättighetsnoder": a browser of the access-control nodes. The root lists
// node 0 and the nodes with rights of their own; under each node stand the
// nodes that inherit from it. A node is named after what it belongs to (an
// object, a singleton or an action) with its owner, who decides, as for the
// object itself, whether its Rights command edits or only shows.
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TZelTreeRecordSecurityACLNodesRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityACLNodesRoot)
protected:
    void Configure() override;
    void AddChildren() override;
};

class TZelTreeRecordSecurityACLNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityACLNode)
public:
    // The node's code and what it belongs to, from the columns the
    // browser's statements add after the entry's own.
    static QString ChildrenSQL(const QString& nodesSQL);
    int GetStateIndex() const override { return mInherits ? -1 : 7; }

protected:
    void Configure() override;
    void LoadFromDB(TZelQuery& query, bool includesValues) override;
    void AddChildren() override;

private:
    bool mInherits = false;
};
