/*
 * Builds a pen form's lines in three steps. The counter reader's route items come from the product
 * database, the point names come through LoadConsumptionPointNames, and the active counters with
 * their newest readings come from the back office. Each point is then expanded into one line per
 * counter, with its route and name fields copied into each line.
 */
#include "LokraAdmin/Reports/PenFormPoints.h"

#include "LokraAdmin/Reports/RouteConsumptionPointNames.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Core/ZelValues.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Report/ZelReportQuery.h"

#include <QHash>

namespace {
// One active counter of a point; LastReading is -1 and LastReadingDate is invalid when the counter
// has no stored reading.
struct TCounterLine {
    QString CounterNumber;
    double Constant;
    int NumberOfDecimals;
    double LastReading;
    QDate LastReadingDate;
};

// The active counters the counter reader reads on each point, each with its
// newest stored reading, by point (back office).
QHash<int, QList<TCounterLine>> countersOf(const QList<int>& consumptionPointCodes,
                                           int counterReaderOrganizationCode) {
    QHash<int, QList<TCounterLine>> counters;
    // Held for the whole function, so the counter query runs on the back-office connection.
    const TZelAlternateConnection backOffice;
    auto query = OpenReportQuery(
        QStringLiteral("select pc.ConsumptionPointCode,c.CounterNumber,c.Constant,c.NumberOfDecimals,"
                       "r.ReadingDate,r.Reading "
                       "from ConsumptionPointCounter pc join Counter c on c.CounterCode=pc.CounterCode "
                       "left join lateral (select cr.ReadingDate,cr.Reading from CounterReading cr "
                       "where cr.CounterCode=c.CounterCode order by cr.ReadingDate desc limit 1) r on true "
                       "where pc.ConsumptionPointCode=any(%1) and c.CounterReader=%2 and c.StopDate is null "
                       "order by pc.ConsumptionPointCode,c.CounterGroupOrder,c.CounterNumber,c.CounterCode")
            .arg(IntegerArraySQL(consumptionPointCodes))
            .arg(counterReaderOrganizationCode),
        QStringLiteral("LoadPenFormPoints"));
    for (; !query->EoF(); query->Next()) {
        // Fields count from 1 in select order. The lateral join leaves ReadingDate null when the
        // counter was never read, and that decides both reading fields.
        const bool read = !query->DatabaseField(5)->IsNull();
        // Rows arrive ordered by point, then by counter group order and number, so appending keeps
        // each point's counters in that order.
        counters[query->DatabaseField(1)->AsInteger()].append(
                        {query->DatabaseField(2)->AsString(), query->DatabaseField(3)->AsFloat(),
                         query->DatabaseField(4)->AsInteger(), read ? query->DatabaseField(6)->AsFloat() : -1,
                         read ? query->DatabaseField(5)->AsDate().date() : QDate()});
    }
    return counters;
}
}  // namespace

// Moving to the first of the month before adding a month avoids day clamping; any day in December
// gives the first of January of the next year.
QDate PenFormPeriodStart(const QDate& date) { return QDate(date.year(), date.month(), 1).addMonths(1); }

std::vector<TPenFormPoint> LoadPenFormPoints(int counterReaderOrganizationCode) {
    std::vector<TPenFormPoint> points;
    {
        // Scoped so the route query is closed before the name and counter statements run.
        auto query = OpenReportQuery(
            QStringLiteral("select r.ZelRouteCode,r.Name,i.RouteItemCode,i.SequenceNumber "
                           "from ZelRoute r join ZelRouteItem i on i.ZelRouteCode=r.ZelRouteCode "
                           "where r.OrganizationCode=%1 "
                           "order by r.Name,r.ZelRouteCode,i.SequenceNumber,i.RouteItemCode")
                .arg(counterReaderOrganizationCode),
            QStringLiteral("LoadPenFormPoints"));
        for (; !query->EoF(); query->Next()) {
            TPenFormPoint point;
            point.ZelRouteCode = query->DatabaseField(1)->AsInteger();
            point.RouteName = query->DatabaseField(2)->AsString();
            // A route item's code is the consumption point's code.
            point.ConsumptionPointCode = query->DatabaseField(3)->AsInteger();
            point.SequenceNumber = query->DatabaseField(4)->AsInteger();
            points.push_back(std::move(point));
        }
    }
    // With no routes or items, no back-office statement runs.
    if (points.empty()) return points;

    // Sized up front so the pointers taken below stay valid. Each entry starts with "<Saknas>"
    // names and type -1, which remain when the back office lacks the point.
    std::vector<TRouteConsumptionPointNames> names(points.size());
    std::vector<TRouteConsumptionPointNames*> pointers;
    QList<int> codes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        names[i] = {points[i].ConsumptionPointCode, points[i].SequenceNumber, MissingNameText(), MissingNameText(),
                    MissingNameText(), -1};
        pointers.push_back(&names[i]);
        // A point on several routes appears more than once; both lookups handle duplicate codes.
        codes << points[i].ConsumptionPointCode;
    }
    LoadConsumptionPointNames(pointers);
    const QHash<int, QList<TCounterLine>> counters = countersOf(codes, counterReaderOrganizationCode);

    std::vector<TPenFormPoint> lines;
    lines.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        TPenFormPoint& point = points[i];
        point.EstateName = names[i].EstateDisplayName;
        point.AddressName = names[i].AddressDisplayName;
        point.ConsumptionPointName = names[i].ConsumptionPointDisplayName;
        const QList<TCounterLine> read = counters.value(point.ConsumptionPointCode);
        // A point with no counter of this reader still gets one line, with an empty counter
        // number.
        if (read.isEmpty()) lines.push_back(point);
        for (const TCounterLine& counter : read) {
            TPenFormPoint line = point;
            line.CounterNumber = counter.CounterNumber;
            line.Constant = counter.Constant;
            // A negative decimal count from the database becomes 0.
            line.NumberOfDecimals = std::max(counter.NumberOfDecimals, 0);
            line.LastReading = counter.LastReading;
            line.LastReadingDate = counter.LastReadingDate;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}
