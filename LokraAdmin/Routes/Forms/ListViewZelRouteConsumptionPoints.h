#pragma once
// The list of a route's consumption points in the route frame: several rows
// selectable, whole rows, not editable; selected rows can be dragged onto a
// route node of the tree, which recognises the list as the drag's source.
#include "LokraAdmin/Routes/ZelRouteConsumptionPointDragSource.h"

#include <QTreeView>

class TZelRouteConsumptionPointListModel;

class TListViewZelRouteConsumptionPoints : public QTreeView, public IZelRouteConsumptionPointDragSource {
    Q_OBJECT
public:
    TListViewZelRouteConsumptionPoints(TZelRouteConsumptionPoints& points, QWidget* parent = nullptr);

    TZelRouteConsumptionPointListModel& ListModel() const { return *mModel; }
    // Fills the list again from the points; the selection is cleared.
    void Reload();
    // Selects exactly these rows.
    void SelectRows(const std::set<int>& rows);

    TZelRouteConsumptionPoints& ConsumptionPoints() override { return mPoints; }
    std::set<int> SelectedConsumptionPointRows() const override;
    void RemoveConsumptionPointRows(const std::set<int>& rows) override;

private:
    TZelRouteConsumptionPoints& mPoints;
    TZelRouteConsumptionPointListModel* mModel;
};
