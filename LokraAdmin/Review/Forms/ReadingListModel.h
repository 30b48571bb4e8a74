#pragma once
// The rows of the welcome dashboard's reading list: plain values taken from
// each reading's TReadingInfo when the list is loaded, so that a list of a
// hundred thousand readings holds no records, sorting re-queries nothing and
// a new warning level only repaints the flags.
#include "LokraAdmin/Review/ReadingList.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

class TReadingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        cEstate = rlcEstate, cAddress = rlcAddress, cConsumptionPoint = rlcConsumptionPoint, cCounter = rlcCounter,
        cReadingDate = rlcReadingDate, cSyncDate = rlcSyncDate, cConsumption = rlcConsumption,
        cLastConsumption = rlcLastConsumption, cDeviation = rlcDeviation, cStatus = rlcStatus,
        ColumnCount = rlcColumnCount
    };
    // Whether the row is flagged at the warning level (bool).
    static constexpr int DeviatingRole = Qt::UserRole + 1;

    explicit TReadingListModel(QObject* parent = nullptr);
    // The widest a column is sized to fit its contents, in pixels of the
    // designed font (13 pixels high); -1 for the columns whose width only
    // their contents bound.
    static int MaximumColumnWidth(int column);

    void SetRows(std::vector<TReadingListRow> rows);
    void SetWarnLevel(int percent);
    int WarnLevel() const { return mWarnLevel; }

    const TReadingListRow& Row(int row) const { return mRows[size_t(row)]; }
    // The row of a reading, -1 when it is not listed.
    int RowOfReading(int readingCode) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(const TReadingListRow& row, int column) const;

    std::vector<TReadingListRow> mRows;
    int mWarnLevel = 20;
};

// Sorts the list for a click on a column's header in the reading list's own
// order (TReadingListOrder), which the printed list follows.
class TReadingListSorter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TReadingListSorter(TReadingListModel* model);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    TReadingListModel* mModel;
    TReadingListOrder mOrder;
};
