/*
 * Holds one route item with its display names and marks. The names start as the missing-name text
 * and are filled for a whole batch of points by one lookup. The duplicate mark is only ever set
 * here; the delete mark changes only through its setter and MarkForDeleteIfHasDuplicates.
 */
#include "LokraAdmin/Routes/ZelRouteConsumptionPoint.h"

#include "LokraAdmin/Reports/RouteConsumptionPointNames.h"

TZelRouteConsumptionPoint::TZelRouteConsumptionPoint(int zelRouteCode, int routeItemCode, int sequenceNumber)
    : mConsumptionPointDisplayName(MissingNameText()),
      mAddressDisplayName(MissingNameText()),
      mEstateDisplayName(MissingNameText()) {
    ZelRouteItem.Initialize();
    ZelRouteItem.ZelRouteCode = zelRouteCode;
    ZelRouteItem.RouteItemCode = routeItemCode;
    ZelRouteItem.SequenceNumber = sequenceNumber;
}

void TZelRouteConsumptionPoint::SetDuplicate(const QString& otherRouteName) {
    mHasDuplicate = true;
    mDuplicateName = otherRouteName;
}

void TZelRouteConsumptionPoint::AddMarkText(const QString& reason) {
    // A reason that already appears anywhere in the text is skipped. A new reason goes in front
    // and is followed by a space, so "x" then "y" gives "y x ".
    if (!mMarkText.contains(reason)) mMarkText = reason + u' ' + mMarkText;
}

void TZelRouteConsumptionPoint::LoadKvarnInfo(const std::vector<TZelRouteConsumptionPoint*>& points) {
    std::vector<TRouteConsumptionPointNames> names;
    names.reserve(points.size());
    // Each entry starts with the missing-name text and type -1, and names[i] matches points[i], so
    // the results are copied back by position.
    for (const TZelRouteConsumptionPoint* point : points)
        names.push_back({point->ZelRouteItem.RouteItemCode, point->ZelRouteItem.SequenceNumber, MissingNameText(),
                         MissingNameText(), MissingNameText(), -1});
    // The pointers are taken only after names is complete, so no later push_back can move the
    // entries they point at.
    std::vector<TRouteConsumptionPointNames*> pointers;
    for (TRouteConsumptionPointNames& name : names)
        pointers.push_back(&name);
    LoadConsumptionPointNames(pointers);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i]->mEstateDisplayName = names[i].EstateDisplayName;
        points[i]->mAddressDisplayName = names[i].AddressDisplayName;
        points[i]->mConsumptionPointDisplayName = names[i].ConsumptionPointDisplayName;
        points[i]->mConsumptionPointTypeCode = names[i].ConsumptionPointTypeCode;
    }
}

void TZelRouteConsumptionPoint::MarkForDeleteIfHasDuplicates() {
    if (mHasDuplicate) mMarkForDelete = true;
}
