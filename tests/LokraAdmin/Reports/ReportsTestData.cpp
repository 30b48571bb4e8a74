/*
 * Fills the two test databases the report tests read, each with one multi-statement SQL string.
 * Kvarn gets the organisation, estate, addresses, point type, points, counters, stored readings
 * and month values; Product gets the readings, routes, route items, users and synchronisation
 * logs. Most rows come from generate_series, so each value is derived from the row number n.
 */
#include "tests/LokraAdmin/Reports/ReportsTestData.h"

void WriteReportsTestData(const TReviewTestDatabases& databases) {
    // Point n lies at address 1+n%2, so odd points such as 7 are at address 2, the long street
    // name, and only point 7 gets an 18-digit number. Point 3 is left out of the estate. Stored
    // readings skip counters with n%10=9, leaving 54 of 60. Month values exist only for the even
    // points, point 10 having 50 for April 2023.
    databases.Kvarn().Execute(QStringLiteral(
        "insert into Organization(OrganizationCode,Name) values (5,'Avläsarna AB');"
        "insert into Estate(EstateCode,District,Block,EstateChar,AUnit,NickName,Active) "
        "values (1,'Trakt','1',':','5','Skolan',1);"
        "insert into EstateAddress(EstateCode,AddressCode,AddressName,AddressNumber,AddressLetter,Active) "
        "values (1,1,'Storgatan','5','B',1),(1,2,'Långa gatan vid den gamla kvarnen','12','',1);"
        "insert into ConsumptionPointType(ConsumptionPointTypeCode,Name,AUnit) values (GetNextKey(76),'El','kWh');"
        "insert into ConsumptionPoint(ConsumptionPointCode,Name,ConsumptionPointNumber,AddressCode,"
        "ConsumptionPointTypeCode,Sign,Active) "
        "select n,'Punkt'||n,case when n=7 then '735999123456789012' else 'P'||n end,1+n%2,1,1,1 "
        "from generate_series(1,60) n;"
        "insert into EstateConsumptionPoint(EstateCode,ConsumptionPointCode) "
        "select 1,n from generate_series(1,60) n where n<>3;"
        "insert into Counter(CounterCode,Name,CounterNumber,Constant,ConsumptionReadings,ReadingsBackwards,Sign,"
        "CounterGroupOrder,Comment,NumberOfDecimals) "
        "select n,'Mätare','M'||n,1,0,0,1,'','',2 from generate_series(1,60) n;"
        "insert into ConsumptionPointCounter(ConsumptionPointCode,CounterCode) select n,n from generate_series(1,60) n;"
        "insert into CounterReading(CounterCode,ReadingDate,Reading,WrapAround,VirtualConsumption) "
        "select n,'2024-03-20',1000,0,0 from generate_series(1,60) n where n%10<>9;"
        "insert into ConsumptionPointConsumptionMonthValue(ConsumptionPointCode,Year,Month,Consumption,"
        "NormalConsumption) select n,2023,4,40+n,40+n from generate_series(2,60,2) n"));
    // Reading n takes status (array[2,4,6,7,8])[1+n%5]: n=5 gives index 1, status 2, so status 2
    // falls on readings 5, 10, … 60, twelve in all. Route item n gets sequence 10*(91-n), so item
    // 1 gets 900 and item 90 gets 10, and ordering by sequence walks from 90 down to 1.
    databases.Product().Execute(QStringLiteral(
        "insert into Reading(ReadingCode,SyncDate,StatusCode,CounterCode,ReadingDate,Reading,WrapAround,NewCounter,"
        "WrapAroundBeforeChange,CounterNumber) "
        "select n,'2024-04-21 08:00',(array[2,4,6,7,8])[1+n%5],n,'2024-04-20 12:00',1000+n*2.49,0,0,0,'M'||n "
        "from generate_series(1,60) n;"
        "insert into ZelRoute(ZelRouteCode,OrganizationCode,DefaultRoute,Name,Comment) "
        "values (1,5,0,'Centrum','Morgonrundan; börja vid skolan'),(2,5,0,'Tom rutt','Inga punkter');"
        "insert into ZelRouteItem(ZelRouteCode,RouteItemCode,SequenceNumber) "
        "select 1,n,10*(91-n) from generate_series(1,90) n;"
        "insert into ZelUser(ZelUserID,LoginName,HomeNodeCode) values (901,'handdator1',77),(902,'handdator2',78);"
        "insert into SyncLog(SyncLogCode,SyncTypeCode,StartTime,UserID) "
        "values (1,1,'2024-04-21 08:00',901),(2,1,'2024-04-21 08:00',902);"
        "insert into SyncLogReading(SyncLogCode,ReadingCode) values (1,1),(1,6),(1,9),(2,2)"));
}
