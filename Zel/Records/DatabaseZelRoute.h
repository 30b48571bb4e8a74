#pragma once
// Reading routes and the consumption points on them, in the product database
// (standard connection).
#include "Zel/Records/ZelItem.h"

// A reading route of one counter reader.
class TZelRoute : public TZelItem {
    ZEL_ITEM_CLASS(TZelRoute, KeyCounter)
public:
    std::int32_t ZelRouteCode = noValue;
    std::int32_t OrganizationCode = noValue;  // the counter reader who walks it
    bool DefaultRoute = false;
    QString Name;
    QString Comment;
    std::int32_t OldZelRouteCode = noValue;

    QString GetDisplayName() const override { return Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// One consumption point (RouteItemCode) on a route, with its place in the
// walking order. Never locked; keys are chosen, not drawn.
class TZelRouteItem : public TZelItem {
    ZEL_ITEM_CLASS(TZelRouteItem, Own)
public:
    std::int32_t ZelRouteCode = noValue;
    std::int32_t RouteItemCode = noValue;
    std::int32_t SequenceNumber = noValue;
    std::int32_t OldZelRouteCode = noValue;
    std::int32_t OldRouteItemCode = noValue;

    QString GetDisplayName() const override { return QString(); }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
};
