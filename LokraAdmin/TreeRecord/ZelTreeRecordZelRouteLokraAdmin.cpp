/*
 * Adds route rules on top of the generic route node: a fresh fetch before editing, delete
 * refusals, and moving consumption points dropped from a route list. Each Pre step first runs the
 * inherited one, which takes the lock. Every path that then fails releases that lock before
 * returning false or rethrowing.
 */
#include "LokraAdmin/TreeRecord/ZelTreeRecordZelRouteLokraAdmin.h"

#include "LokraAdmin/Reports/ZelReportKindRoute.h"
#include "LokraAdmin/Routes/ZelRouteMove.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/DatabaseZelRoute.h"

void TZelTreeRecordZelRouteLokraAdmin::Configure() {
    TZelTreeRecordZelRoute::Configure();
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditZelRouteLokraAdmin"));
    mDefaultImageIndex = 82;
    if (!mZelReportKindMapper.Has(TZelReportKindRoute::Class()))
        mZelReportKindMapper.RegisterClass(TZelReportKindRoute::Class());
}

bool TZelTreeRecordZelRouteLokraAdmin::PreEdit() {
    if (!TZelTreeRecordZelRoute::PreEdit()) return false;
    try {
        ZelRoute().Fetch();
    } catch (...) {
        // A failed fetch must not leave behind the lock that the inherited PreEdit took; the
        // exception still reaches the caller.
        ReleaseLock();
        throw;
    }
    return true;
}

bool TZelTreeRecordZelRouteLokraAdmin::PreDelete() {
    if (!TZelTreeRecordZelRoute::PreDelete()) return false;
    QString refusal;
    // The default-route check comes first, so a default route is refused without counting its
    // items.
    if (ZelRoute().DefaultRoute) refusal = QStringLiteral("Du kan inte ta bort standardrutten");
    else if (GetSQLIntegerFormat(QStringLiteral("select count(*) from ZelRouteItem where ZelRouteCode=%d "),
                                 ZelRoute().ZelRouteCode) != 0)
        refusal =
            QStringLiteral("Du kan inte ta bort denna rutt eftersom den fortfarande innehåller förbrukningspunkter");
    if (refusal.isEmpty()) return true;
    // The refusal text is left in mLastErrorMessage for the caller.
    mLastErrorMessage = refusal;
    // The inherited check took the route's lock.
    ReleaseLock();
    return false;
}

bool TZelTreeRecordZelRouteLokraAdmin::DragDropObject(QObject* source) {
    auto* list = dynamic_cast<IZelRouteConsumptionPointDragSource*>(source);
    // Any other drop source gets the inherited handling unchanged.
    if (!list) return TZelTreeRecordZelRoute::DragDropObject(source);
    // Cleared first, so a message from an earlier drop does not survive a successful move.
    mLastErrorMessage.clear();
    return MoveDroppedConsumptionPoints(*list, ZelRoute().ZelRouteCode, mLastErrorMessage);
}
