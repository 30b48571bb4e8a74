/*
 * Maps the columns of reading routes and of the route items on them, and supplies their captions.
 * A route item is keyed on its route and its item code together.
 */
#include "Zel/Records/DatabaseZelRoute.h"

void TZelRoute::DescribeColumns(TZelColumns& c) {
    c.Key("ZelRouteCode", ZelRouteCode, &OldZelRouteCode)
        .Add("OrganizationCode", OrganizationCode)
        .Add("DefaultRoute", DefaultRoute)
        .Add("Name", Name)
        .Add("Comment", Comment);
}

void TZelRoute::ConfigureItem() {
    // Unlike organizations, only the journal is switched on here, on top of the base
    // configuration.
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TZelRoute::Captions() const {
    return {QStringLiteral("Rutt"), QStringLiteral("Rutter"), QStringLiteral("Ny rutt"), QStringLiteral("Ändra rutt"),
            QStringLiteral("Ta bort rutt")};
}

void TZelRouteItem::DescribeColumns(TZelColumns& c) {
    // Two key parts, each paired with its own old value, so a route item is identified by both
    // codes.
    c.Key("ZelRouteCode", ZelRouteCode, &OldZelRouteCode)
        .Key("RouteItemCode", RouteItemCode, &OldRouteItemCode)
        .Add("SequenceNumber", SequenceNumber);
}

TZelItemCaptions TZelRouteItem::Captions() const {
    return {QStringLiteral("Ruttobjekt"), QStringLiteral("Ruttobjekt"), QStringLiteral("Nytt ruttobjekt"),
            QStringLiteral("Ändra ruttobjekt"), QStringLiteral("Ta bort ruttobjekt")};
}
