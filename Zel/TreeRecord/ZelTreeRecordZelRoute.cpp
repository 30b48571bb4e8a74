/*
 * Configures a route node whose item is a TZelRoute, and fills in a new route's organisation code
 * from its parent node.
 */
#include "Zel/TreeRecord/ZelTreeRecordZelRoute.h"

#include "Zel/Records/DatabaseZelRoute.h"

void TZelTreeRecordZelRoute::Configure() {
    TZelTreeRecord::Configure();
    SetZelItemClass(&TZelRoute::Class());
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditZelRoute"));
}

TZelRoute& TZelTreeRecordZelRoute::ZelRoute() const { return static_cast<TZelRoute&>(*ZelItem()); }

bool TZelTreeRecordZelRoute::PreNew() {
    if (!TZelTreeRecord::PreNew()) return false;
    // Set only after the base PreNew has accepted the new item; the parent's primary key becomes
    // the route's organisation code.
    ZelRoute().OrganizationCode = GetParentPrimaryKey();
    return true;
}
