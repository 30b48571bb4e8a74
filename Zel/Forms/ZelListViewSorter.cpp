/*
 * Sits as a sorting proxy between a tree view and its row model and re-sorts the rows when a
 * column header is clicked. The constructor puts itself in as the view's model and wires header
 * clicks to SortByColumn, which flips the direction only for a repeated column and then calls
 * ReSort. ReSort runs the proxy sort, which compares row pairs through lessThan. The current
 * column and direction are kept in two fields that every call reads and updates.
 */
#include "Zel/Forms/ZelListViewSorter.h"

#include "Zel/Component/ZelEditConversions.h"

#include <QHeaderView>
#include <QTreeView>

namespace {
double numberOf(QString text) {
    text.remove(u'%');
    try {
        return ZelTextToFloat(text);
    } catch (...) {
        // A text that fails to convert counts as -1, below any non-negative number.
        return -1;  // not a number: with the empty texts
    }
}
}  // namespace

TZelListViewSorter::TZelListViewSorter(QTreeView* view, int defaultColumn, bool defaultReverseOrder)
    : QSortFilterProxyModel(view) {
    setSourceModel(view->model());
    view->setModel(this);
    view->header()->setSectionsClickable(true);
    view->header()->setSortIndicatorShown(true);
    // The indicator is set after SortByColumn so that it shows the direction as already flipped.
    connect(view->header(), &QHeaderView::sectionClicked, this, [this, view](int column) {
        SortByColumn(column);
        view->header()->setSortIndicator(column, mReverseSortOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    if (defaultColumn != -1) {
        // Sorting by the current column flips it: a reversed default starts descending.
        mCurrentSortColumn = defaultReverseOrder ? defaultColumn : -1;
        SortByColumn(defaultColumn);
    }
}

void TZelListViewSorter::SortByColumn(int column) {
    if (column == mCurrentSortColumn) mReverseSortOrder = !mReverseSortOrder;
    mCurrentSortColumn = column;
    ReSort();
}

void TZelListViewSorter::ReSort() {
    if (mCurrentSortColumn < 0) return;
    sort(mCurrentSortColumn, mReverseSortOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    // invalidate makes the proxy compare the rows again even when the column and direction are
    // unchanged.
    invalidate();
}

bool TZelListViewSorter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QString a = left.data().toString();
    const QString b = right.data().toString();
    const QVariant alignment = sourceModel()->headerData(left.column(), Qt::Horizontal, Qt::TextAlignmentRole);
    // Either the cell's own alignment or the column header's alignment can make the column
    // numeric.
    const bool rightAligned =
        (left.data(Qt::TextAlignmentRole).toInt() | alignment.toInt()) & Qt::AlignRight;
    if (rightAligned) return numberOf(a) < numberOf(b);
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}
