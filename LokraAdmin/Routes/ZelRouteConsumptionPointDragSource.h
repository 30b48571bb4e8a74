#pragma once
// What a route node asks of rows dropped on it: the list of a route's frame
// that they were dragged from (implemented by that list's widget), so that
// the tree records recognise the drop without knowing any widget.
#include "LokraAdmin/Routes/ZelRouteConsumptionPoints.h"

#include <set>

class IZelRouteConsumptionPointDragSource {
public:
    virtual ~IZelRouteConsumptionPointDragSource() = default;
    virtual TZelRouteConsumptionPoints& ConsumptionPoints() = 0;
    // The selected rows.
    virtual std::set<int> SelectedConsumptionPointRows() const = 0;
    // Takes rows out of the list and its view.
    virtual void RemoveConsumptionPointRows(const std::set<int>& rows) = 0;
};
