/*
 * Writes the review tests' rows as SQL text. The constructor puts one estate, its address and one
 * consumption-point type into the Kvarn database. Counters, points with their counter links,
 * stored readings and month values also go to Kvarn. Device readings go to the Product database,
 * and StatusOf reads a reading's status back from there. Values are formatted straight into the
 * SQL: a double of -1 becomes null, a bool becomes 1 or 0, and a date becomes a quoted timestamp
 * with milliseconds.
 */
#include "tests/LokraAdmin/Review/ReviewData.h"

namespace {
// -1 serves as the marker for NULL, so a real value of -1 cannot be written. 17 significant digits
// let a double round-trip, so 0.1 is written as 0.10000000000000001.
QString number(double value) { return value == -1 ? QStringLiteral("null") : QString::number(value, 'g', 17); }
QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

// The three inserts share one Execute call, separated by semicolons. A second TReviewData on the
// same databases would write them again.
TReviewData::TReviewData(const TReviewTestDatabases& databases) : mDatabases(databases) {
    mDatabases.Kvarn().Execute(QStringLiteral(
        "insert into Estate(EstateCode,District,Block,EstateChar,AUnit,NickName,Active) "
        "values (1,'Trakt','1',':','5','Skolan',1);"
        "insert into EstateAddress(EstateCode,AddressCode,AddressName,AddressNumber,AddressLetter,Active) "
        "values (1,1,'Storgatan','5','B',1);"
        // Drawn from the key counter (the first key, 1), as the degree type loading the list adds is.
        "insert into ConsumptionPointType(ConsumptionPointTypeCode,Name,AUnit) values (GetNextKey(76),'El','kWh')"));
}

// Quotes the value as an SQL literal, so 20 April 2024 at midnight becomes '2024-04-20
// 00:00:00.000'.
QString TReviewData::Timestamp(const QDateTime& value) {
    return u'\'' + value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'\'';
}

// Every counter gets the name 'Mätare', the number 'M<code>', sign 1 and two decimals. The stop
// date is fixed when Stopped is set and null otherwise. CounterGroupOrder and Comment go between
// single quotes exactly as given.
void TReviewData::AddCounter(const TCounterRow& c) const {
    mDatabases.Kvarn().Execute(
        QStringLiteral("insert into Counter(CounterCode,Name,CounterNumber,Constant,ConsumptionReadings,"
                       "ReadingsBackwards,Sign,CounterGroupOrder,Comment,NumberOfDecimals,StopDate) "
                       "values (%1,'Mätare','M%1',%2,%3,%4,1,'%5','%6',2,%7)")
            .arg(c.CounterCode)
            .arg(number(c.Constant), flag(c.ConsumptionReadings), flag(c.ReadingsBackwards),
                 QString::fromUtf8(c.CounterGroupOrder), QString::fromUtf8(c.Comment),
                 c.Stopped ? QStringLiteral("'2023-06-30'") : QStringLiteral("null")));
}

// The point and its counter links go in one Execute call, one link row per counter code. An empty
// vector gives a point that serves no counter. The point sits at address 1, the one the
// constructor writes.
void TReviewData::AddConsumptionPoint(int pointCode, int typeCode, const std::vector<int>& counterCodes) const {
    QString sql = QStringLiteral("insert into ConsumptionPoint(ConsumptionPointCode,Name,ConsumptionPointNumber,"
                                 "AddressCode,ConsumptionPointTypeCode,Sign,Active) "
                                 "values (%1,'Punkt%1','P%1',1,%2,1,1);")
                      .arg(pointCode)
                      .arg(typeCode);
    for (int counter : counterCodes)
        sql += QStringLiteral("insert into ConsumptionPointCounter(ConsumptionPointCode,CounterCode) values (%1,%2);")
                   .arg(pointCode)
                   .arg(counter);
    mDatabases.Kvarn().Execute(sql);
}

// WrapAround and VirtualConsumption are always 0 for a stored reading.
void TReviewData::AddStoredReading(int counterCode, const QDateTime& date, double reading) const {
    mDatabases.Kvarn().Execute(
        QStringLiteral("insert into CounterReading(CounterCode,ReadingDate,Reading,WrapAround,VirtualConsumption) "
                       "values (%1,%2,%3,0,0)")
            .arg(counterCode)
            .arg(Timestamp(date), number(reading)));
}

// The placeholder %4 appears twice, so Consumption and NormalConsumption both get the given value,
// or both get null.
void TReviewData::AddMonthValue(int pointCode, const TMonthValueRow& value) const {
    mDatabases.Kvarn().Execute(
        QStringLiteral("insert into ConsumptionPointConsumptionMonthValue(ConsumptionPointCode,Year,Month,"
                       "Consumption,NormalConsumption) values (%1,%2,%3,%4,%4)")
            .arg(pointCode)
            .arg(value.Year)
            .arg(value.Month)
            .arg(number(value.NormalConsumption)));
}

// SyncDate is one day after ReadingDate. CounterNumber reuses %4 as 'M<counter>', the number
// AddCounter gives that counter. NewCounterNumber ('N<counter>') and NewCounterDate (three days
// before the reading) are filled only when NewCounter is set, and are null otherwise.
void TReviewData::AddReading(const TReadingRow& r) const {
    mDatabases.Product().Execute(
        QStringLiteral("insert into Reading(ReadingCode,SyncDate,StatusCode,CounterCode,ReadingDate,Reading,"
                       "WrapAround,NewCounter,NewCounterNumber,StopReading,StartReading,NewConstant,NewCounterDate,"
                       "WrapAroundBeforeChange,CounterNumber) "
                       "values (%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,0,'M%4')")
            .arg(r.ReadingCode)
            .arg(Timestamp(r.ReadingDate.addDays(1)))
            .arg(r.StatusCode)
            .arg(r.CounterCode)
            .arg(Timestamp(r.ReadingDate), number(r.Reading), flag(r.WrapAround), flag(r.NewCounter),
                 r.NewCounter ? QStringLiteral("'N%1'").arg(r.CounterCode) : QStringLiteral("null"),
                 number(r.StopReading), number(r.StartReading), number(r.NewConstant),
                 r.NewCounter ? Timestamp(r.ReadingDate.addDays(-3)) : QStringLiteral("null")));
}

// Reads from the Product database, where AddReading writes its rows.
int TReviewData::StatusOf(int readingCode) const {
    return mDatabases.Product().Value(QStringLiteral("select StatusCode from Reading where ReadingCode=%1").arg(readingCode))
        .toInt();
}
