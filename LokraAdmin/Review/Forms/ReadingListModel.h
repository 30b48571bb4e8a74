#pragma once
// The rows of the welcome dashboard's reading list: plain values taken from
// each reading's TReadingInfo when the list is loaded, so that a list of a
// hundred thousand readings holds no records, sorting re-queries nothing and
// a new warning level only repaints the flags.
#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <vector>

class TReadingInfo;

struct TReadingListRow {
    int ReadingCode = -1;
    int StatusCode = -1;
    QString EstateName;
    QString EstateAddressName;
    QString ConsumptionPointName;
    int ConsumptionPointTypeCode = -1;  // -1: the point is not known
    QString CounterName;
    QString ReadingDate;
    QString SyncDate;
    double CurrentConsumption = -1;
    double LastConsumption = -1;
    double Diff = 1;

    static TReadingListRow From(const TReadingInfo& info);
};

class TReadingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        cEstate,
        cAddress,
        cConsumptionPoint,
        cCounter,
        cReadingDate,
        cSyncDate,
        cConsumption,
        cLastConsumption,
        cDeviation,
        cStatus,
        ColumnCount
    };
    // The value a column sorts by: numbers as numbers, unknown figures first.
    static constexpr int SortRole = Qt::UserRole;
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
    QVariant sortValue(const TReadingListRow& row, int column) const;

    std::vector<TReadingListRow> mRows;
    int mWarnLevel = 20;
};

// The dashboard's reading codes: those with one of the statuses, and with
// onlyMyUsers only those synchronised under a user whose home node is userID.
// One statement; empty without statuses.
QList<int> DashboardReadingCodes(const QList<int>& statusCodes, bool onlyMyUsers, int userID);

// The rows of the readings, in the order given, through TReadingInfoLoader in
// batches, so that the records of only one batch are held at a time.
std::vector<TReadingListRow> LoadReadingListRows(const QList<int>& readingCodes);
