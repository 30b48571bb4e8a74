#pragma once
// A reading route's node: item TZelRoute, edit frame "TFrameZelEditZelRoute".
// A new route belongs to the organisation of the node it is created under.
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TZelRoute;

class TZelTreeRecordZelRoute : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordZelRoute)
public:
    TZelRoute& ZelRoute() const;
    bool PreNew() override;

protected:
    void Configure() override;
};
