/*
 * Holds the reading list as a table of plain rows. SetRows replaces the whole vector inside a
 * model reset. data derives each cell's text, alignment and picture from the row, and derives the
 * deviation flag from the row's Diff and the current warning level. SetWarnLevel only signals a
 * change for the deviation column. TReadingListSorter sorts through a proxy: it compares the
 * underlying rows with TReadingListOrder for the clicked column, not the displayed texts.
 */
#include "LokraAdmin/Review/Forms/ReadingListModel.h"

#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"


namespace {
// Indexes into the shared image list that ZelImageIcon draws from.
constexpr int kImageEstate = 2;
constexpr int kImageAddress = 49;
constexpr int kImageCounter = 116;
constexpr int kImageDeviating = 90;
// A consumption point whose type has no picture of its own.
constexpr int kImageConsumptionPoint = 45;

// A negative index gives an empty icon, so a status without a picture shows none.
QIcon icon(int index) { return index < 0 ? QIcon() : ZelImageIcon(index); }

// The picture of the point's type ("ConsumptionPointTypeImageIndex"); none for an unknown point.
QIcon consumptionPointIcon(int typeCode) {
    // A negative type code marks an unknown point and gets no picture. A known type whose own
    // image index is negative falls back to kImageConsumptionPoint.
    if (typeCode < 0) return QIcon();
    const int image = ConsumptionPointTypeImageIndex(typeCode);
    return icon(image < 0 ? kImageConsumptionPoint : image);
}
}  // namespace

TReadingListModel::TReadingListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The two date columns share a limit, and so do the two consumption columns. Any other column
// answers -1.
int TReadingListModel::MaximumColumnWidth(int column) {
    switch (column) {
    case cReadingDate:
    case cSyncDate: return 75;
    case cConsumption:
    case cLastConsumption: return 80;
    case cDeviation: return 70;
    default: return -1;
    }
}

// A reset rather than row inserts, so views drop their selection and query every row again. The
// vector is taken by value and moved in, not copied.
void TReadingListModel::SetRows(std::vector<TReadingListRow> rows) {
    beginResetModel();
    mRows = std::move(rows);
    endResetModel();
}

void TReadingListModel::SetWarnLevel(int percent) {
    // An unchanged level causes no repaint.
    if (percent == mWarnLevel) return;
    mWarnLevel = percent;
    // The guard on an empty list keeps index(rowCount() - 1, …) from addressing row -1.
    if (!mRows.empty()) emit dataChanged(index(0, cDeviation), index(rowCount() - 1, cDeviation));
}

// A linear scan that returns the first row with the code.
int TReadingListModel::RowOfReading(int readingCode) const {
    for (size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i].ReadingCode == readingCode) return int(i);
    return -1;
}

// The table is flat: a valid parent has no children.
int TReadingListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(mRows.size()); }

int TReadingListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TReadingListModel::text(const TReadingListRow& row, int column) const {
    switch (column) {
    case cEstate: return row.EstateName;
    case cAddress: return row.EstateAddressName;
    case cConsumptionPoint: return row.ConsumptionPointName;
    case cCounter: return row.CounterName;
    case cReadingDate: return FormatDate(row.ReadingDate);
    case cSyncDate: return FormatDate(row.SyncDate);
    case cConsumption: return FormatNumber(row.CurrentConsumption, 2);
    case cLastConsumption: return FormatNumber(row.LastConsumption, 2);
    case cDeviation: return FormatDeviation(row.Diff);
    case cStatus: return ReadingStatusName(row.StatusCode);
    default: return QString();
    }
}

QVariant TReadingListModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes beyond the current rows, such as ones held from before a reset.
    if (!index.isValid() || index.row() >= rowCount()) return QVariant();
    const TReadingListRow& row = mRows[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return text(row, column);
    // Answered for every column, from the row's Diff and the level in effect now.
    case DeviatingRole: return IsDeviating(row.Diff, mWarnLevel);
    case Qt::TextAlignmentRole:
        // The three numeric columns are right-aligned so their digits line up. Every cell is
        // centred vertically.
        return QVariant::fromValue((column == cConsumption || column == cLastConsumption || column == cDeviation
                                        ? Qt::AlignRight
                                        : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    case Qt::DecorationRole:
        switch (column) {
        case cEstate: return icon(kImageEstate);
        case cAddress: return icon(kImageAddress);
        case cConsumptionPoint: return consumptionPointIcon(row.ConsumptionPointTypeCode);
        case cCounter: return icon(kImageCounter);
        // The flag picture appears only when the row deviates beyond the warning level.
        case cDeviation: return IsDeviating(row.Diff, mWarnLevel) ? icon(kImageDeviating) : QVariant();
        case cStatus: return icon(ReadingStatusImageIndex(row.StatusCode));
        default: return QVariant();
        }
    default: return QVariant();
    }
}

QVariant TReadingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display texts are given, so rows have no vertical header labels.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    return ReadingListColumnTitle(section);
}

// Parented to the model, so the sorter is deleted together with it.
TReadingListSorter::TReadingListSorter(TReadingListModel* model) : QSortFilterProxyModel(model), mModel(model) {
    setSourceModel(model);
}

bool TReadingListSorter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Qt passes source indexes to lessThan, so left.row() and right.row() address the model's own
    // rows.
    return mOrder.Less(mModel->Row(left.row()), mModel->Row(right.row()), left.column());
}
