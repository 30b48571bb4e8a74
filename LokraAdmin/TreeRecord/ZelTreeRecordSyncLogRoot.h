#pragma once
// "Synklog": the synchronisation log grouped by year, month and day of the
// entries' StartTime. At the top of the tree it shows every entry; placed
// under a device node (a machine or pen, whose item's key is the device's
// user id) it shows that device's entries only. The condition is rebuilt
// whenever the node is configured in place, so a refresh keeps it.
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TZelTreeRecordSyncLogRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSyncLogRoot)
protected:
    void Configure() override;
};
