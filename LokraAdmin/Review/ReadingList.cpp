/*
 * Turns readings into list rows and orders them. ReadingListCodes picks the reading codes by
 * status, optionally only those synchronised under users of one home node, in one statement.
 * LoadReadingListRows loads them through TReadingInfoLoader in batches of kLoadBatch and turns
 * each TReadingInfo into a TReadingListRow; the check thresholds are read once, and equal name
 * texts share one QSet entry. A row keeps its failed checks without the deviation, which ChecksAt
 * adds for a given warning level, so a sort by checks follows a changed level without reloading.
 * SortReadingListRows sorts with TReadingListOrder, where equal rows fall back to their reading
 * code.
 */
#include "LokraAdmin/Review/ReadingList.h"

#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelValues.h"
#include "Zel/Database/ZelQuery.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {
// Large enough that the dashboard of ten thousand readings is one batch
// (five statements), small enough that the records of one batch stay far
// below the memory the rows of a long list take.
constexpr qsizetype kLoadBatch = 12000;

// A value IsNullDate reports as none becomes a null QDate, which compares below every valid date,
// so rows without a date come first when sorting ascending.
QDate dateOf(const QDateTime& value) { return IsNullDate(value) ? QDate() : value.date(); }

// Unknown figures (-1) before every known one, also before negative ones.
double figure(double value) { return value == -1 ? -std::numeric_limits<double>::infinity() : value; }

// Three-way comparison built only on operator<, so it serves QDate, double and int alike; 0 sends
// Less on to the reading code.
template <class T>
int compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

// Stored checks never hold the deviation (From removes it), so this is the only place it is added,
// using Diff against the caller's level.
TReadingChecks TReadingListRow::ChecksAt(double warningLevelPercent) const {
    TReadingChecks checks = Checks;
    if (IsDeviating(Diff, warningLevelPercent)) checks.Add(TReadingCheck::Deviation);
    return checks;
}

TReadingListRow TReadingListRow::From(const TReadingInfo& info, const TReadingCheckRules& rules) {
    TReadingListRow row;
    row.ReadingCode = info.ReadingCode();
    row.StatusCode = info.Reading().StatusCode;
    // An invalid reading keeps the type code -1.
    if (info.Valid()) row.ConsumptionPointTypeCode = info.ConsumptionPointTypeCode();
    row.EstateName = info.EstateName();
    row.EstateAddressName = info.EstateAddressName();
    row.ConsumptionPointName = info.ConsumptionPointName();
    row.CounterName = info.CounterName();
    row.ReadingDate = dateOf(info.Reading().ReadingDate);
    row.SyncDate = dateOf(info.Reading().SyncDate);
    row.CurrentConsumption = info.CurrentConsumption();
    row.LastConsumption = info.LastConsumption();
    row.Diff = info.Diff();
    // Checks are computed with the rules' thresholds, but the deviation is dropped so that
    // ChecksAt can decide it again by the list's own warning level.
    row.Checks = info.Checks(rules);
    row.Checks.Remove(TReadingCheck::Deviation);
    return row;
}

QString ReadingListColumnTitle(int column) {
    static const QString titles[rlcColumnCount] = {
        QStringLiteral("Fastighet"),   QStringLiteral("Adress"),     QStringLiteral("Förbrukningspunkt"),
        QStringLiteral("Räkneverk"),   QStringLiteral("Avläst"),     QStringLiteral("Synkat"),
        QStringLiteral("Förbrukning"), QStringLiteral("Föregående"), QStringLiteral("Avvikelse"),
        QStringLiteral("Status"),      QStringLiteral("Kontroller")};
    // The titles must stay in TReadingListColumn order; a column outside 0 to rlcColumnCount-1
    // gives an empty title.
    return column >= 0 && column < rlcColumnCount ? titles[column] : QString();
}

TReadingListOrder::TReadingListOrder(double warningLevelPercent)
    : mCollator(QLocale()), mWarningLevel(warningLevelPercent) {
    // Numeric mode compares digit runs as numbers, which puts "Storgatan 5" before "Storgatan 12".
    mCollator.setNumericMode(true);
}

// Each case gives -1, 0 or 1; an unknown column gives 0 for every pair and so orders purely by
// reading code.
bool TReadingListOrder::Less(const TReadingListRow& a, const TReadingListRow& b, int column) const {
    int order = 0;
    switch (column) {
    case rlcEstate: order = mCollator.compare(a.EstateName, b.EstateName); break;
    case rlcAddress: order = mCollator.compare(a.EstateAddressName, b.EstateAddressName); break;
    case rlcConsumptionPoint: order = mCollator.compare(a.ConsumptionPointName, b.ConsumptionPointName); break;
    case rlcCounter: order = mCollator.compare(a.CounterName, b.CounterName); break;
    case rlcReadingDate: order = compare(a.ReadingDate, b.ReadingDate); break;
    case rlcSyncDate: order = compare(a.SyncDate, b.SyncDate); break;
    case rlcConsumption: order = compare(figure(a.CurrentConsumption), figure(b.CurrentConsumption)); break;
    case rlcLastConsumption: order = compare(figure(a.LastConsumption), figure(b.LastConsumption)); break;
    case rlcDeviation: order = compare(a.Diff, b.Diff); break;
    case rlcStatus: order = compare(a.StatusCode, b.StatusCode); break;
    // Counted at the current warning level on each comparison, so a row flagged for deviation
    // counts one check more.
    case rlcChecks: order = compare(a.ChecksAt(mWarningLevel).Count(), b.ChecksAt(mWarningLevel).Count()); break;
    default: break;
    }
    return order != 0 ? order < 0 : a.ReadingCode < b.ReadingCode;
}

void SortReadingListRows(std::vector<TReadingListRow>& rows, int column, bool descending, double warningLevelPercent) {
    // Any column outside the enum, including -1, leaves the rows untouched.
    if (column < 0 || column >= rlcColumnCount) return;
    const TReadingListOrder order(warningLevelPercent);
    // Total (the reading code decides ties), so descending is exactly ascending reversed.
    std::sort(rows.begin(), rows.end(), [&](const TReadingListRow& a, const TReadingListRow& b) {
        // Descending swaps the arguments instead of negating the result, which keeps a strict
        // ordering and reverses the reading-code ties as well.
        return descending ? order.Less(b, a, column) : order.Less(a, b, column);
    });
}

QList<int> ReadingListCodes(const QList<int>& statusCodes, int onlyUsersOfHomeNode) {
    QList<int> codes;
    // No statuses means no query and an empty list.
    if (statusCodes.isEmpty()) return codes;
    QString sql =
        QStringLiteral("select ReadingCode from Reading where StatusCode=any(%1)").arg(IntegerArraySQL(statusCodes));
    // -1 turns the home-node filter off; otherwise a reading qualifies when one of its sync log
    // entries belongs to a user with that home node.
    if (onlyUsersOfHomeNode != -1)
        sql += QStringLiteral(
                   " and ReadingCode in (select a.ReadingCode from SyncLogReading a,SyncLog b,ZelUser c "
                   "where a.SyncLogCode=b.SyncLogCode and b.UserID=c.ZelUserID and c.HomeNodeCode=%1)")
                   .arg(onlyUsersOfHomeNode);
    sql += QStringLiteral(" order by ReadingCode");
    TZelQuery query;
    // A refused statement throws instead of returning a partial list.
    if (!query.ExecuteSQL(sql)) throw EZelError::Failed(QStringLiteral("ReadingListCodes"));
    for (; !query.EoF(); query.Next())
        codes << query.DatabaseField(1)->AsInteger();
    return codes;
}

std::vector<TReadingListRow> LoadReadingListRows(const QList<int>& readingCodes) {
    std::vector<TReadingListRow> rows;
    rows.reserve(size_t(readingCodes.size()));
    // Many rows name the same estate, address and point: they share one copy of each name.
    QSet<QString> names;
    // Read once for the whole list, whatever the number of batches.
    const TReadingCheckRules rules = ReadingCheckRulesFromSettings(kDefaultWarningLevelPercent);
    // insert hands back the stored equal string when one is already there, so the row's text
    // becomes a copy of it and shares its data.
    const auto shared = [&names](QString& text) { text = *names.insert(text); };
    // For 25,000 codes the batches are 0–11,999, 12,000–23,999 and 24,000–24,999; mid shortens the
    // last one.
    for (qsizetype from = 0; from < readingCodes.size(); from += kLoadBatch) {
        // The records of a batch are released when infos goes out of scope at the end of the
        // iteration, before the next batch is loaded.
        const auto infos = TReadingInfoLoader::Load(readingCodes.mid(from, kLoadBatch));
        for (const auto& info : infos) {
            rows.push_back(TReadingListRow::From(*info, rules));
            TReadingListRow& row = rows.back();
            for (QString* text : {&row.EstateName, &row.EstateAddressName, &row.ConsumptionPointName, &row.CounterName})
                shared(*text);
        }
    }
    return rows;
}
