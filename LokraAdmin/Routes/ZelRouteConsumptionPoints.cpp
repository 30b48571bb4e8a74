/*
 * Keeps one route's points in memory in the administrator's order, together with a sorted snapshot
 * of (item, sequence number) pairs as they were loaded. Load fills the list, the snapshot and the
 * names with two queries. The move and mark methods change only the in-memory list, and Remove
 * drops rows together with their snapshot entries. Apply locks the route, compares the database
 * with the snapshot, and writes deletions and renumbering in one transaction. Rows are indices
 * into mPoints, so callers' selections must follow moves and removals.
 */
#include "LokraAdmin/Routes/ZelRouteConsumptionPoints.h"

#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "LokraAdmin/Routes/ZelRouteLock.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Report/ZelReportQuery.h"

#include <QSet>

#include <algorithm>

namespace {
void executeOrThrow(const QString& sql, const QString& what) {
    // Turns a false return from ExecuteSQL into an EZelError named after the operation, so Apply
    // stops before its commit.
    if (!ExecuteSQL(sql)) throw EZelError::Failed(what);
}
}  // namespace

QString TZelRouteConsumptionPoints::ChangedSinceLoadMessage() {
    return QStringLiteral(
        "Rutten har ändrats av en annan användare sedan den öppnades. "
        "Stäng rutten och öppna den igen för att se ändringarna.");
}

void TZelRouteConsumptionPoints::Clear() {
    mPoints.clear();
    mLoaded.clear();
    mDuplicateCount = 0;
}

void TZelRouteConsumptionPoints::Load(int zelRouteCode) {
    // Clearing first keeps a reload from mixing in the points, snapshot or duplicate count of the
    // previous route.
    Clear();
    mZelRouteCode = zelRouteCode;
    {
        // Each point with the name of one other route of the same organisation that holds it.
        auto query =
            OpenReportQuery(QStringLiteral("select i.RouteItemCode,i.SequenceNumber,"
                                           "(select coalesce(r.Name,'') from ZelRouteItem y join ZelRoute r on "
                                           "r.ZelRouteCode=y.ZelRouteCode where y.RouteItemCode=i.RouteItemCode and "
                                           "y.ZelRouteCode<>i.ZelRouteCode and r.OrganizationCode=x.OrganizationCode "
                                           "order by r.ZelRouteCode limit 1) "
                                           "from ZelRouteItem i join ZelRoute x on x.ZelRouteCode=i.ZelRouteCode "
                                           "where i.ZelRouteCode=%1 order by i.SequenceNumber,i.RouteItemCode")
                                .arg(zelRouteCode),
                            QStringLiteral("LoadConsumptionPoints"));
        for (; !query->EoF(); query->Next()) {
            auto point = std::make_unique<TZelRouteConsumptionPoint>(zelRouteCode, query->DatabaseField(1)->AsInteger(),
                                                                     query->DatabaseField(2)->AsInteger());
            // Column 3 is null only when no other route of the same organisation holds the item.
            // Because of coalesce, an unnamed route gives an empty name, and that still counts as
            // a duplicate.
            if (!query->DatabaseField(3)->IsNull()) {
                point->SetDuplicate(query->DatabaseField(3)->AsString());
                ++mDuplicateCount;
            }
            mLoaded.emplace_back(point->ZelRouteItem.RouteItemCode, point->ZelRouteItem.SequenceNumber);
            mPoints.push_back(std::move(point));
        }
    }
    // Sorted so the snapshot lines up with databaseItems, which orders by RouteItemCode.
    std::sort(mLoaded.begin(), mLoaded.end());
    std::vector<TZelRouteConsumptionPoint*> points;
    for (const auto& point : mPoints)
        points.push_back(point.get());
    TZelRouteConsumptionPoint::LoadKvarnInfo(points);
}

void TZelRouteConsumptionPoints::swapRows(int a, int b) {
    std::swap(mPoints[static_cast<std::size_t>(a)], mPoints[static_cast<std::size_t>(b)]);
}

int TZelRouteConsumptionPoints::MoveSelectedUp(std::set<int>& selected) {
    int first = -1;
    // The scan runs top-down, so a row that was just moved up leaves its old index unselected
    // before the next row is checked. For example, {1,2} becomes {0,1}: row 1 swaps to 0, then row
    // 2 sees row 1 free and swaps to 1.
    for (int i = 1; i < Count(); ++i) {
        // A run of selected rows at the top stays where it is.
        if (!selected.contains(i) || selected.contains(i - 1)) continue;
        swapRows(i, i - 1);
        selected.erase(i);
        selected.insert(i - 1);
        if (first == -1) first = i - 1;
    }
    return first;
}

int TZelRouteConsumptionPoints::MoveSelectedDown(std::set<int>& selected) {
    int first = -1;
    // The scan runs bottom-up for the same reason, and first is overwritten on each move, so it
    // ends as the topmost moved row. For example, {0,1} in four rows becomes {1,2} and returns 1.
    for (int i = Count() - 2; i >= 0; --i) {
        if (!selected.contains(i) || selected.contains(i + 1)) continue;
        swapRows(i, i + 1);
        selected.erase(i);
        selected.insert(i + 1);
        first = i + 1;
    }
    return first;
}

std::vector<int> TZelRouteConsumptionPoints::MarkNotRead(int counterReaderOrganizationCode) {
    QList<int> codes;
    for (const auto& point : mPoints)
        codes << point->ZelRouteItem.RouteItemCode;
    QSet<int> read;
    // An empty route runs no query and returns no rows.
    if (!codes.isEmpty()) {
        // The alternate connection object is held for the whole block while the query is opened
        // and read.
        const TZelAlternateConnection backOffice;
        auto query = OpenReportQuery(
            QStringLiteral("select distinct p.ConsumptionPointCode from ConsumptionPointCounter p,Counter c "
                           "where p.CounterCode=c.CounterCode and p.ConsumptionPointCode=any(%1) and "
                           "c.CounterReader=%2")
                .arg(IntegerArraySQL(codes))
                .arg(counterReaderOrganizationCode),
            QStringLiteral("MarkForDeleteIfNotRead"));
        for (; !query->EoF(); query->Next())
            read.insert(query->DatabaseField(1)->AsInteger());
    }
    std::vector<int> marked;
    for (int row = 0; row < Count(); ++row) {
        TZelRouteConsumptionPoint& point = At(row);
        // A point is marked when the organisation reads none of its counters. Points that were
        // already marked stay marked and are reported too.
        if (!read.contains(point.ZelRouteItem.RouteItemCode)) point.SetMarkForDelete(true);
        if (point.MarkForDelete()) marked.push_back(row);
    }
    return marked;
}

std::vector<int> TZelRouteConsumptionPoints::MarkDuplicates() {
    std::vector<int> marked;
    for (int row = 0; row < Count(); ++row) {
        TZelRouteConsumptionPoint& point = At(row);
        // Rows that are already marked are skipped, so the result holds only the rows this call
        // marked.
        if (point.MarkForDelete()) continue;
        point.MarkForDeleteIfHasDuplicates();
        if (point.MarkForDelete()) marked.push_back(row);
    }
    return marked;
}

TZelRouteConsumptionPoints::TSnapshot TZelRouteConsumptionPoints::databaseItems() const {
    TSnapshot items;
    auto query = OpenReportQuery(QStringLiteral("select RouteItemCode,SequenceNumber from ZelRouteItem "
                                                "where ZelRouteCode=%1 order by RouteItemCode")
                                     .arg(mZelRouteCode),
                                 QStringLiteral("ApplyConsumptionPoints"));
    for (; !query->EoF(); query->Next())
        items.emplace_back(query->DatabaseField(1)->AsInteger(), query->DatabaseField(2)->AsInteger());
    return items;
}

void TZelRouteConsumptionPoints::Apply() {
    const QString what = QStringLiteral("ApplyConsumptionPoints");
    TZelTransaction transaction;
    LockZelRoutes({mZelRouteCode});
    // The lock is taken before the comparison, so no other locker can change the route's items
    // between this check and the writes.
    if (databaseItems() != mLoaded) throw EZelError(ChangedSinceLoadMessage());
    QList<int> removed, renumbered, numbers;
    // Example: A (1), B (2, marked) and C (3) delete B and renumber only C, to 2; numbers that
    // already match are not written.
    int sequenceNumber = 0;
    for (const auto& point : mPoints) {
        const TZelRouteItem& item = point->ZelRouteItem;
        if (point->MarkForDelete()) {
            removed << item.RouteItemCode;
        } else if (item.SequenceNumber != ++sequenceNumber) {
            renumbered << item.RouteItemCode;
            numbers << sequenceNumber;
        }
    }
    if (!removed.isEmpty())
        executeOrThrow(QStringLiteral("delete from ZelRouteItem where ZelRouteCode=%1 and RouteItemCode=any(%2)")
                           .arg(mZelRouteCode)
                           .arg(IntegerArraySQL(removed)),
                       what);
    // unnest pairs the two arrays by position, so renumbered and numbers must keep the same length
    // and order.
    if (!renumbered.isEmpty())
        executeOrThrow(QStringLiteral("update ZelRouteItem i set SequenceNumber=v.SequenceNumber "
                                      "from unnest(%1,%2) as v(RouteItemCode,SequenceNumber) "
                                      "where i.ZelRouteCode=%3 and i.RouteItemCode=v.RouteItemCode")
                           .arg(IntegerArraySQL(renumbered), IntegerArraySQL(numbers))
                           .arg(mZelRouteCode),
                       what);
    transaction.CommitOrThrow(what);
}

void TZelRouteConsumptionPoints::Remove(const std::set<int>& rows) {
    // Going from the highest row down keeps the lower row indices valid while erasing; rows out of
    // range are ignored.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (*row < 0 || *row >= Count()) continue;
        const int code = At(*row).ZelRouteItem.RouteItemCode;
        // The route no longer holds it: a later Apply does not count it as changed by someone else.
        std::erase_if(mLoaded, [code](const auto& item) { return item.first == code; });
        mPoints.erase(mPoints.begin() + *row);
    }
}
