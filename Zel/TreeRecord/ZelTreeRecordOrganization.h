#pragma once
// Organisation nodes (companies and counter readers of the back office):
// edit frame "TFrameZelEditOrganization". A counter reader's node shows a
// TZelItemCounterReader (image 47).
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TOrganization;

class TZelTreeRecordOrganization : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordOrganization)
public:
    TOrganization& Organization() const;
    // An organisation created under another one belongs to it.
    bool PreNew() override;

protected:
    void Configure() override;
};

class TZelTreeRecordOrganizationCounterReader : public TZelTreeRecordOrganization {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordOrganizationCounterReader)
protected:
    void Configure() override;
};
