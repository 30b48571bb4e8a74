#pragma once
// The roots of organisation branches. The counter readers' root (image 47)
// takes its rights from the access-control singleton 5.
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TZelTreeRecordOrganizationRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordOrganizationRoot)
};

class TZelTreeRecordOrganizationRootCounterReader : public TZelTreeRecordOrganizationRoot {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordOrganizationRootCounterReader)
protected:
    void Configure() override;
};
