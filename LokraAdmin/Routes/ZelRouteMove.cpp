/*
 * Moves route items between routes in the database and, for a drop, also in the list they were
 * dragged from. MoveDroppedConsumptionPoints picks the rows to move and checks that both routes
 * share an organisation. It then calls MoveZelRouteItems for the stored change, and only after
 * that takes the rows out of the source list, so a failed move leaves the list unchanged.
 */
#include "LokraAdmin/Routes/ZelRouteMove.h"

#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "LokraAdmin/Routes/ZelRouteLock.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Report/ZelReportQuery.h"

#include <QSet>

namespace {
const QString kWhat = QStringLiteral("MoveTo");

void executeOrThrow(const QString& sql) {
    if (!ExecuteSQL(sql)) throw EZelError::Failed(kWhat);
}

int organizationOf(int zelRouteCode) {
    return GetSQLIntegerFormat(QStringLiteral("select OrganizationCode from ZelRoute where ZelRouteCode=%d "),
                               zelRouteCode);
}
}  // namespace

QString OtherOrganizationMessage() {
    return QStringLiteral("Du kan inte flytta en förbrukningspunkt till en rutt för en annan avläsare");
}

void MoveZelRouteItems(int sourceZelRouteCode, const QList<int>& routeItemCodes, int targetZelRouteCode) {
    // Moving to the same route, or moving nothing, touches no rows and opens no transaction.
    if (sourceZelRouteCode == targetZelRouteCode || routeItemCodes.isEmpty()) return;
    TZelTransaction transaction;
    // Both routes are locked before the target is read, so the held set and the target's highest
    // number stay valid until the commit.
    LockZelRoutes({sourceZelRouteCode, targetZelRouteCode});
    QSet<int> held;
    {
        auto query = OpenReportQuery(QStringLiteral("select RouteItemCode from ZelRouteItem "
                                                    "where ZelRouteCode=%1 and RouteItemCode=any(%2)")
                                         .arg(targetZelRouteCode)
                                         .arg(IntegerArraySQL(routeItemCodes)),
                                     kWhat);
        for (; !query->EoF(); query->Next())
            held.insert(query->DatabaseField(1)->AsInteger());
    }
    QList<int> moving;
    for (int code : routeItemCodes)
        if (!held.contains(code) && !moving.contains(code)) moving << code;
    if (!held.isEmpty())
        executeOrThrow(QStringLiteral("delete from ZelRouteItem where ZelRouteCode=%1 and RouteItemCode=any(%2)")
                           .arg(sourceZelRouteCode)
                           .arg(IntegerArraySQL(held.values())));
    // with ordinality numbers the moving list from 1. If the target's highest number is 7 and
    // moving is [12, 5], item 12 gets 8 and item 5 gets 9.
    if (!moving.isEmpty())
        // Numbered on from the target's highest number, read under its lock.
        executeOrThrow(QStringLiteral("update ZelRouteItem i set ZelRouteCode=%1,"
                                      "SequenceNumber=v.n+(select coalesce(max(SequenceNumber),0) "
                                      "from ZelRouteItem where ZelRouteCode=%1) "
                                      "from unnest(%3) with ordinality as v(RouteItemCode,n) "
                                      "where i.ZelRouteCode=%2 and i.RouteItemCode=v.RouteItemCode")
                           .arg(targetZelRouteCode)
                           .arg(sourceZelRouteCode)
                           .arg(IntegerArraySQL(moving)));
    transaction.CommitOrThrow(kWhat);
}

bool MoveDroppedConsumptionPoints(IZelRouteConsumptionPointDragSource& source, int targetZelRouteCode,
                                  QString& errorMessage) {
    TZelRouteConsumptionPoints& points = source.ConsumptionPoints();
    std::set<int> moved;
    QList<int> codes;
    for (int row : source.SelectedConsumptionPointRows()) {
        if (row < 0 || row >= points.Count()) continue;
        // Rows already on the target stay in the list.
        if (points.At(row).ZelRouteItem.ZelRouteCode == targetZelRouteCode) continue;
        codes << points.At(row).ZelRouteItem.RouteItemCode;
        moved.insert(row);
    }
    // When nothing is left to move, the call counts as a success without touching the database.
    if (moved.empty()) return true;
    // Every row of the list comes from the list's route.
    if (organizationOf(points.ZelRouteCode()) != organizationOf(targetZelRouteCode)) {
        errorMessage = OtherOrganizationMessage();
        return false;
    }
    MoveZelRouteItems(points.ZelRouteCode(), codes, targetZelRouteCode);
    // Rows leave the list only after the move has committed; an EZelError from the move propagates
    // and leaves them in place.
    source.RemoveConsumptionPointRows(moved);
    return true;
}
