#pragma once
// "Säkerhet": the branch of users, logged-in users, groups, protected
// functions and rights nodes. Without rights of its own.
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TZelTreeRecordSecurityRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityRoot)
public:
    TZelTreePath GetCanonicalZelFavorite(int primaryKey) const override;

protected:
    void Configure() override;
};
