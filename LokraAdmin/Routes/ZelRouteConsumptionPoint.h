#pragma once
// One consumption point on a route as the route's list shows it: the route
// item, the names read from the back office, and the marks the administrator
// sets before the edit is confirmed. Names are read for a whole route at once
// (LoadKvarnInfo), never one point at a time; the items are written for the
// whole list too (TZelRouteConsumptionPoints::Apply, MoveZelRouteItems).
#include "Zel/Records/DatabaseZelRoute.h"

#include <QString>

#include <memory>
#include <vector>

class TZelRouteConsumptionPoint {
public:
    TZelRouteConsumptionPoint(int zelRouteCode, int routeItemCode, int sequenceNumber);

    TZelRouteItem ZelRouteItem;

    const QString& ConsumptionPointDisplayName() const { return mConsumptionPointDisplayName; }
    const QString& AddressDisplayName() const { return mAddressDisplayName; }
    const QString& EstateDisplayName() const { return mEstateDisplayName; }
    int ConsumptionPointTypeCode() const { return mConsumptionPointTypeCode; }
    bool MarkForDelete() const { return mMarkForDelete; }
    void SetMarkForDelete(bool value) { mMarkForDelete = value; }
    bool HasDuplicate() const { return mHasDuplicate; }
    // The name of one other route of the same organisation that holds the point.
    const QString& DuplicateName() const { return mDuplicateName; }
    void SetDuplicate(const QString& otherRouteName);
    // Why the point is marked ("<läses ej>", "<annan rutt>"), shown before its
    // estate; each reason once.
    const QString& MarkText() const { return mMarkText; }
    void AddMarkText(const QString& reason);

    // The three names ("<Saknas>" for what the back office lacks) and the
    // type of every point, in one statement on the alternate connection.
    static void LoadKvarnInfo(const std::vector<TZelRouteConsumptionPoint*>& points);

    void MarkForDeleteIfHasDuplicates();

private:
    QString mConsumptionPointDisplayName;
    QString mAddressDisplayName;
    QString mEstateDisplayName;
    int mConsumptionPointTypeCode = -1;
    bool mMarkForDelete = false;
    bool mHasDuplicate = false;
    QString mDuplicateName;
    QString mMarkText;
};

using TZelRouteConsumptionPointPtr = std::unique_ptr<TZelRouteConsumptionPoint>;
