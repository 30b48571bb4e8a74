#pragma once
// The group nodes of the security tree: the list of groups and one group,
// whose children are its members. A user node dropped on a group joins it.
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TZelTreeRecordSecurityGroupRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityGroupRoot)
public:
    TZelTreePath GetCanonicalZelFavorite(int primaryKey) const override;

protected:
    void Configure() override;
};

class TZelTreeRecordSecurityGroup : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityGroup)
public:
    // The creator owns the new group.
    bool PreNew() override;
    // The group's rights entries go with it.
    bool PostDelete() override;
    bool DragDrop(TZelTreeRecord& sourceZelTreeRecord) override;
    TZelTreePath GetCanonicalZelFavorite(int primaryKey) const override;

protected:
    void Configure() override;
};
