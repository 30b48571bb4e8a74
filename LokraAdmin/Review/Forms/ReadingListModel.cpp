#include "LokraAdmin/Review/Forms/ReadingListModel.h"

#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"

#include <QSet>
#include <QStringList>

namespace {
// Large enough that the dashboard of ten thousand readings is one batch
// (five statements), small enough that the records of one batch stay far
// below the memory the rows of a long list take.
constexpr qsizetype kLoadBatch = 12000;

constexpr int kImageEstate = 2;
constexpr int kImageAddress = 49;
constexpr int kImageCounter = 116;
constexpr int kImageDeviating = 90;
// A consumption point whose type has no picture of its own.
constexpr int kImageConsumptionPoint = 45;

QIcon icon(int index) { return index < 0 ? QIcon() : ZelImageIcon(index); }

// The picture of the point's type ("ConsumptionPointTypeImageIndex"); none for an unknown point.
QIcon consumptionPointIcon(int typeCode) {
    if (typeCode < 0) return QIcon();
    const int image = ConsumptionPointTypeImageIndex(typeCode);
    return icon(image < 0 ? kImageConsumptionPoint : image);
}
}  // namespace

TReadingListRow TReadingListRow::From(const TReadingInfo& info) {
    TReadingListRow row;
    row.ReadingCode = info.ReadingCode();
    row.StatusCode = info.Reading().StatusCode;
    row.EstateName = info.EstateName();
    row.EstateAddressName = info.EstateAddressName();
    row.ConsumptionPointName = info.ConsumptionPointName();
    if (info.Valid()) row.ConsumptionPointTypeCode = info.ConsumptionPointTypeCode();
    row.CounterName = info.CounterName();
    row.ReadingDate = info.ReadingDate();
    row.SyncDate = info.SyncDate();
    row.CurrentConsumption = info.CurrentConsumption();
    row.LastConsumption = info.LastConsumption();
    row.Diff = info.Diff();
    return row;
}

TReadingListModel::TReadingListModel(QObject* parent) : QAbstractTableModel(parent) {}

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

void TReadingListModel::SetRows(std::vector<TReadingListRow> rows) {
    beginResetModel();
    mRows = std::move(rows);
    endResetModel();
}

void TReadingListModel::SetWarnLevel(int percent) {
    if (percent == mWarnLevel) return;
    mWarnLevel = percent;
    if (!mRows.empty()) emit dataChanged(index(0, cDeviation), index(rowCount() - 1, cDeviation));
}

int TReadingListModel::RowOfReading(int readingCode) const {
    for (size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i].ReadingCode == readingCode) return int(i);
    return -1;
}

int TReadingListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(mRows.size()); }

int TReadingListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TReadingListModel::text(const TReadingListRow& row, int column) const {
    switch (column) {
    case cEstate: return row.EstateName;
    case cAddress: return row.EstateAddressName;
    case cConsumptionPoint: return row.ConsumptionPointName;
    case cCounter: return row.CounterName;
    case cReadingDate: return row.ReadingDate;
    case cSyncDate: return row.SyncDate;
    case cConsumption: return FormatNumber(row.CurrentConsumption, 2);
    case cLastConsumption: return FormatNumber(row.LastConsumption, 2);
    case cDeviation: return FormatDeviation(row.Diff);
    case cStatus: return ReadingStatusName(row.StatusCode);
    default: return QString();
    }
}

QVariant TReadingListModel::sortValue(const TReadingListRow& row, int column) const {
    switch (column) {
    case cConsumption: return row.CurrentConsumption;
    case cLastConsumption: return row.LastConsumption;
    case cDeviation: return row.Diff;
    case cStatus: return row.StatusCode;
    default: return text(row, column);
    }
}

QVariant TReadingListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return QVariant();
    const TReadingListRow& row = mRows[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return text(row, column);
    case SortRole: return sortValue(row, column);
    case DeviatingRole: return IsDeviating(row.Diff, mWarnLevel);
    case Qt::TextAlignmentRole:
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
        case cDeviation: return IsDeviating(row.Diff, mWarnLevel) ? icon(kImageDeviating) : QVariant();
        case cStatus: return icon(ReadingStatusImageIndex(row.StatusCode));
        default: return QVariant();
        }
    default: return QVariant();
    }
}

QVariant TReadingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    static const QStringList captions{
        QStringLiteral("Fastighet"),   QStringLiteral("Adress"),     QStringLiteral("Förbrukningspunkt"),
        QStringLiteral("Räkneverk"),   QStringLiteral("Avläst"),     QStringLiteral("Synkat"),
        QStringLiteral("Förbrukning"), QStringLiteral("Föregående"), QStringLiteral("Avvikelse"),
        QStringLiteral("Status")};
    return captions.value(section);
}

QList<int> DashboardReadingCodes(const QList<int>& statusCodes, bool onlyMyUsers, int userID) {
    QList<int> codes;
    if (statusCodes.isEmpty()) return codes;
    QString sql =
        QStringLiteral("select ReadingCode from Reading where StatusCode=any(%1)").arg(IntegerArraySQL(statusCodes));
    if (onlyMyUsers)
        sql += QStringLiteral(
                   " and ReadingCode in (select a.ReadingCode from SyncLogReading a,SyncLog b,ZelUser c "
                   "where a.SyncLogCode=b.SyncLogCode and b.UserID=c.ZelUserID and c.HomeNodeCode=%1)")
                   .arg(userID);
    auto query = OpenQuery(sql);
    for (; !query->EoF(); query->Next())
        codes << query->DatabaseField(1)->AsInteger();
    return codes;
}

std::vector<TReadingListRow> LoadReadingListRows(const QList<int>& readingCodes) {
    std::vector<TReadingListRow> rows;
    rows.reserve(size_t(readingCodes.size()));
    // Many rows name the same estate, address and point: they share one copy of each name.
    QSet<QString> names;
    const auto shared = [&names](QString& text) { text = *names.insert(text); };
    for (qsizetype from = 0; from < readingCodes.size(); from += kLoadBatch) {
        const auto infos = TReadingInfoLoader::Load(readingCodes.mid(from, kLoadBatch));
        for (const auto& info : infos) {
            rows.push_back(TReadingListRow::From(*info));
            TReadingListRow& row = rows.back();
            for (QString* text : {&row.EstateName, &row.EstateAddressName, &row.ConsumptionPointName, &row.CounterName,
                                  &row.ReadingDate, &row.SyncDate})
                shared(*text);
        }
    }
    return rows;
}
