/*
 * A flat, read-only table model over a route's consumption points. Each cell reads its text or
 * icon straight from the point at that row, so the model keeps no copy and shows whatever the list
 * holds now. Any change to the list's order or size must therefore be wrapped in
 * BeginChange/EndChange, which reset the model. Rows can be selected and dragged but never edited.
 */
#include "LokraAdmin/Routes/Forms/ZelRouteConsumptionPointListModel.h"

#include "LokraAdmin/Routes/ZelRouteConsumptionPoints.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"

namespace {
// ColumnCount follows the last real column and serves as the number of columns, so a new column
// must go before it.
enum TColumn { ColumnEstate, ColumnAddress, ColumnConsumptionPoint, ColumnOtherRoute, ColumnCount };
constexpr int kImageEstate = 2, kImageAddress = 49, kImageOtherRoute = 99;
}  // namespace

TZelRouteConsumptionPointListModel::TZelRouteConsumptionPointListModel(TZelRouteConsumptionPoints& points,
                                                                       QObject* parent)
    : QAbstractTableModel(parent), mPoints(points) {}

// Only the invisible root has children, which keeps the model a flat table.
int TZelRouteConsumptionPointListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mPoints.Count();
}

int TZelRouteConsumptionPointListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TZelRouteConsumptionPointListModel::data(const QModelIndex& index, int role) const {
    // A row past the end of the list gives an empty value instead of reaching At, whose
    // bounds-checked lookup would throw.
    if (!index.isValid() || index.row() >= mPoints.Count()) return QVariant();
    const TZelRouteConsumptionPoint& point = mPoints.At(index.row());
    // The other route is shown only for a route that shares points at all.
    const bool otherRoute = mPoints.RouteHasDuplicates() && point.HasDuplicate();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        // The mark text ends with a space, so marks "A" then "B" show as "B A " directly followed
        // by the estate name.
        case ColumnEstate: return point.MarkText() + point.EstateDisplayName();
        case ColumnAddress: return point.AddressDisplayName();
        case ColumnConsumptionPoint: return point.ConsumptionPointDisplayName();
        case ColumnOtherRoute: return otherRoute ? point.DuplicateName() : QString();
        default: return QVariant();
        }
    }
    if (role == Qt::DecorationRole) {
        switch (index.column()) {
        case ColumnEstate: return ZelImageIcon(kImageEstate);
        case ColumnAddress: return ZelImageIcon(kImageAddress);
        case ColumnConsumptionPoint:
            return ZelImageIcon(ConsumptionPointTypeImageIndex(point.ConsumptionPointTypeCode()));
        case ColumnOtherRoute: return otherRoute ? ZelImageIcon(kImageOtherRoute) : QVariant();
        default: return QVariant();
        }
    }
    return QVariant();
}

QVariant TZelRouteConsumptionPointListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
    case ColumnEstate: return QStringLiteral("Fastighet");
    case ColumnAddress: return QStringLiteral("Adress");
    case ColumnConsumptionPoint: return QStringLiteral("Förbrukningspunkt");
    case ColumnOtherRoute: return QStringLiteral("Även i rutt");
    default: return QVariant();
    }
}

Qt::ItemFlags TZelRouteConsumptionPointListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
