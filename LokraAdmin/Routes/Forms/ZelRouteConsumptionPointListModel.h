#pragma once
// The rows of a route's consumption-point list: "Fastighet" (with the marks
// in front), "Adress", "Förbrukningspunkt" and "Även i rutt", read straight
// from the route's points; rows can be dragged onto route nodes.
#include <QAbstractTableModel>

class TZelRouteConsumptionPoints;

class TZelRouteConsumptionPointListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TZelRouteConsumptionPointListModel(TZelRouteConsumptionPoints& points, QObject* parent);

    // Call around every change of the points' order, marks or number.
    void BeginChange() { beginResetModel(); }
    void EndChange() { endResetModel(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction | Qt::CopyAction; }

private:
    TZelRouteConsumptionPoints& mPoints;
};
