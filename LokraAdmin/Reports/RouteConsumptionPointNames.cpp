/*
 * Fills name records for route points. The route's items come from the product database with
 * "<Saknas>" placeholders, then one back-office statement replaces the names of each point it
 * finds. Points absent from the back office keep the placeholders and type -1.
 */
#include "LokraAdmin/Reports/RouteConsumptionPointNames.h"

#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/DatabaseZelConsumption.h"
#include "Zel/Report/ZelReportQuery.h"

#include <QHash>

namespace {
// The point's own columns start at field 5, after code, estate code, address name and estate name.
constexpr int kPointColumnsField = 5;
}  // namespace

QString MissingNameText() { return QStringLiteral("<Saknas>"); }

QString RouteConsumptionPointNamesSQL(const QList<int>& consumptionPointCodes) {
    // The subquery picks one estate per point, and the left joins keep a point that has no estate
    // or names. The column list of a fresh TConsumptionPoint fills %1, matching what
    // FetchColumnsFromQuery reads back.
    return QStringLiteral("select k.ConsumptionPointCode,e.EstateCode,an.Name,en.Name,%1 "
                          "from ConsumptionPoint k "
                          "left join (select ConsumptionPointCode,min(EstateCode) as EstateCode "
                          "from EstateConsumptionPoint group by ConsumptionPointCode) e "
                          "on e.ConsumptionPointCode=k.ConsumptionPointCode "
                          "left join EstateAddressName an on an.EstateCode=e.EstateCode and an.AddressCode=k.AddressCode "
                          "left join EstateName en on en.EstateCode=e.EstateCode "
                          "where k.ConsumptionPointCode=any(%2)")
        .arg(TConsumptionPoint::Class().Create()->ColumnSelectList(QStringLiteral("k")),
             IntegerArraySQL(consumptionPointCodes));
}

std::vector<TRouteConsumptionPointNames> LoadRouteConsumptionPointNames(int zelRouteCode) {
    std::vector<TRouteConsumptionPointNames> points;
    {
        auto query = OpenReportQuery(QStringLiteral("select RouteItemCode,SequenceNumber from ZelRouteItem "
                                                    "where ZelRouteCode=%1 order by SequenceNumber,RouteItemCode")
                                         .arg(zelRouteCode),
                                     QStringLiteral("LoadRouteConsumptionPointNames"));
        // Items are read in walking order, with the item code breaking ties in sequence number.
        for (; !query->EoF(); query->Next())
            points.push_back({query->DatabaseField(1)->AsInteger(), query->DatabaseField(2)->AsInteger(),
                              MissingNameText(), MissingNameText(), MissingNameText(), -1});
    }
    // Pointers are taken only after the vector is complete, so no reallocation moves their
    // targets.
    std::vector<TRouteConsumptionPointNames*> pointers;
    for (TRouteConsumptionPointNames& point : points) pointers.push_back(&point);
    LoadConsumptionPointNames(pointers);
    return points;
}

void LoadConsumptionPointNames(const std::vector<TRouteConsumptionPointNames*>& points) {
    if (points.empty()) return;
    // A multi-hash because one point can occur several times; uniqueKeys sends each code once.
    QMultiHash<int, TRouteConsumptionPointNames*> byPoint;
    for (TRouteConsumptionPointNames* point : points) byPoint.insert(point->RouteItemCode, point);
    const TZelAlternateConnection backOffice;
    // One item is reused, and each row overwrites its columns before its display name is taken.
    TConsumptionPoint consumptionPoint;
    auto query = OpenReportQuery(RouteConsumptionPointNamesSQL(byPoint.uniqueKeys()),
                                 QStringLiteral("LoadRouteConsumptionPointNames"));
    for (; !query->EoF(); query->Next()) {
        consumptionPoint.FetchColumnsFromQuery(*query, kPointColumnsField);
        const bool hasEstate = !query->DatabaseField(2)->IsNull();
        const QString address = query->DatabaseField(3)->AsString();
        const QString estate = query->DatabaseField(4)->AsString();
        // A name counts as found only when an estate exists and the name is not null; otherwise
        // the placeholder stays.
        const bool addressFound = hasEstate && !query->DatabaseField(3)->IsNull();
        const bool estateFound = hasEstate && !query->DatabaseField(4)->IsNull();
        const auto [first, last] = byPoint.equal_range(query->DatabaseField(1)->AsInteger());
        for (auto it = first; it != last; ++it) {
            (*it)->ConsumptionPointDisplayName = consumptionPoint.GetDisplayName();
            (*it)->ConsumptionPointTypeCode = consumptionPoint.ConsumptionPointTypeCode;
            if (addressFound) (*it)->AddressDisplayName = address;
            if (estateFound) (*it)->EstateDisplayName = estate;
        }
    }
}
