#pragma once
// A route in the program's tree: image 82, the route frame with its
// consumption points, the route report, write rights always granted. A
// default route and a route that still holds points cannot be deleted.
// Rows of another route's list dropped on it move to it at once.
#include "Zel/TreeRecord/ZelTreeRecordZelRoute.h"

class TZelTreeRecordZelRouteLokraAdmin : public TZelTreeRecordZelRoute {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordZelRouteLokraAdmin)
public:
    bool HasWriteRights() override { return true; }
    // Reads the route again once its lock is held: the dialog starts from
    // what is stored, not from what the node read when it was listed.
    bool PreEdit() override;
    bool PreDelete() override;
    bool DragDropObject(QObject* source) override;

protected:
    void Configure() override;
};
