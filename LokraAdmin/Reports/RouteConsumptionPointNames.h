#pragma once
// The consumption points of a route in walking order, with the names the
// route report and the route's list show: estate, address and the point's
// display name, "<Saknas>" for a name the back office does not have. Two
// statements whatever the route's length: the items from the product
// database, the names from the back office (alternate connection).
#include <QList>
#include <QString>

#include <vector>

struct TRouteConsumptionPointNames {
    int RouteItemCode = -1;  // the consumption point's code in the back office
    int SequenceNumber = -1;
    QString EstateDisplayName;
    QString AddressDisplayName;
    QString ConsumptionPointDisplayName;
    int ConsumptionPointTypeCode = -1;  // -1 when the point is missing
};

std::vector<TRouteConsumptionPointNames> LoadRouteConsumptionPointNames(int zelRouteCode);
// The names of the given points, in one statement on the alternate connection.
void LoadConsumptionPointNames(const std::vector<TRouteConsumptionPointNames*>& points);

// The text of a name that cannot be found.
QString MissingNameText();  // "<Saknas>"

// Per point: its code, the estate code (the lowest of several), the address
// and estate names, then the point's columns.
QString RouteConsumptionPointNamesSQL(const QList<int>& consumptionPointCodes);
