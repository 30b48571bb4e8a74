/*
 * Shows a route's consumption points as a flat, multi-select list of whole rows over a model built
 * on the shared points collection, with fixed widths for the first two columns. It can start drags
 * as moves but accepts no drops. Reload re-reads the model and refits the name columns, SelectRows
 * and SelectedConsumptionPointRows translate between row numbers and the selection, and
 * RemoveConsumptionPointRows removes points inside the model's BeginChange and EndChange so the
 * view never shows removed rows.
 */
#include "LokraAdmin/Routes/Forms/ListViewZelRouteConsumptionPoints.h"

#include "LokraAdmin/Routes/Forms/ZelRouteConsumptionPointListModel.h"

#include <QHeaderView>

namespace {
// Widths in pixels for columns 0 and 1, and the list's minimum height.
constexpr int kEstateWidth = 118, kAddressWidth = 112, kMinimumHeight = 240;
}  // namespace

TListViewZelRouteConsumptionPoints::TListViewZelRouteConsumptionPoints(TZelRouteConsumptionPoints& points,
                                                                       QWidget* parent)
    : QTreeView(parent), mPoints(points), mModel(new TZelRouteConsumptionPointListModel(points, this)) {
    setObjectName(QStringLiteral("ListViewConsumptionPoints"));
    setModel(mModel);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    // Drag only: rows can be dragged out as a move, but the list takes no drops.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::MoveAction);
    header()->setStretchLastSection(true);
    setColumnWidth(0, kEstateWidth);
    setColumnWidth(1, kAddressWidth);
    setMinimumHeight(kMinimumHeight);
}

void TListViewZelRouteConsumptionPoints::Reload() {
    mModel->BeginChange();
    mModel->EndChange();
    scrollToTop();
    // Columns 2 and 3 are fitted to the reloaded contents; columns 0 and 1 keep their fixed
    // widths.
    resizeColumnToContents(2);
    resizeColumnToContents(3);
}

void TListViewZelRouteConsumptionPoints::SelectRows(const std::set<int>& rows) {
    QItemSelection selection;
    for (int row : rows)
        selection.select(mModel->index(row, 0), mModel->index(row, mModel->columnCount() - 1));
    // ClearAndSelect replaces the old selection rather than adding to it.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

std::set<int> TListViewZelRouteConsumptionPoints::SelectedConsumptionPointRows() const {
    std::set<int> rows;
    // selectedRows gives one index per fully selected row; the set sorts the row numbers
    // ascending.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.insert(index.row());
    return rows;
}

void TListViewZelRouteConsumptionPoints::RemoveConsumptionPointRows(const std::set<int>& rows) {
    mModel->BeginChange();
    mPoints.Remove(rows);
    mModel->EndChange();
}
