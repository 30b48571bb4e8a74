#pragma once
// Sorts a report-style list by the column whose header the user clicks: a
// proxy between the list's row model and its view, so sorting never asks
// the database again. A second click on the same column flips the order; a
// click on another column keeps the direction. Right-aligned columns
// (numbers, per cents) compare as numbers with "%" removed (an empty text
// is -1); the others compare their texts ordinally, case-sensitively.
#include <QSortFilterProxyModel>

class QTreeView;

class TZelListViewSorter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // Puts itself between view and its model; sorts by defaultColumn (-1:
    // none), descending when defaultReverseOrder.
    TZelListViewSorter(QTreeView* view, int defaultColumn, bool defaultReverseOrder);

    // Sorting by column: flips the order when it is the current column.
    void SortByColumn(int column);
    // Sorts again by the current column, in the same direction.
    void ReSort();
    int CurrentSortColumn() const { return mCurrentSortColumn; }
    bool ReverseSortOrder() const { return mReverseSortOrder; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int mCurrentSortColumn = -1;
    bool mReverseSortOrder = false;
};
