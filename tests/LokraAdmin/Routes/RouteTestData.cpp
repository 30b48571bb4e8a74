#include "tests/LokraAdmin/Routes/RouteTestData.h"

#include <QStringList>

void WriteRouteTestData(const TProductTestDatabases& databases) {
    databases.Kvarn().Execute(QStringLiteral(
        "insert into Organization(OrganizationCode,Name,LastName) values "
        "(5,'Avläsarna','AB'),(6,'Andra avläsare',''),(7,'Företaget','');"
        "insert into ZelObject(TableTypeCode,TableCode,TableSubCode,OwnerUserID) values "
        "(56,5,2,1),(56,6,2,1),(56,7,1,1);"
        "insert into Estate(EstateCode,District,Block,EstateChar,AUnit,NickName,Active) "
        "values (1,'Trakt','1',':','5','Skolan',1);"
        "insert into EstateAddress(EstateCode,AddressCode,AddressName,AddressNumber,AddressLetter,Active) "
        "values (1,1,'Storgatan','5','B',1);"
        "insert into ConsumptionPointType(ConsumptionPointTypeCode,Name,AUnit) values (GetNextKey(76),'El','kWh');"
        "insert into ConsumptionPoint(ConsumptionPointCode,Name,ConsumptionPointNumber,AddressCode,"
        "ConsumptionPointTypeCode,Sign,Active) "
        "select n,'Punkt'||n,'P'||n,1,(select min(ConsumptionPointTypeCode) from ConsumptionPointType),1,1 "
        "from generate_series(1,1200) n;"
        "insert into EstateConsumptionPoint(EstateCode,ConsumptionPointCode) "
        "select 1,n from generate_series(1,1200) n where n<>3;"
        "insert into Counter(CounterCode,Name,CounterNumber,Constant,ConsumptionReadings,ReadingsBackwards,Sign,"
        "CounterGroupOrder,Comment,NumberOfDecimals,CounterReader) "
        "select n,'Mätare','M'||n,1,0,0,1,'','',2,case when n in (4,8) then 6 else 5 end "
        "from generate_series(1,1200) n;"
        "insert into ConsumptionPointCounter(ConsumptionPointCode,CounterCode) "
        "select n,n from generate_series(1,1200) n"));
}

int AddTestRoute(const TProductTestDatabases& databases, int organizationCode, const QList<int>& points,
                 const QList<int>& sequenceNumbers, const QString& name, bool defaultRoute) {
    static int next = 1000;
    const int code = ++next;
    const QString routeName = name.isEmpty() ? QStringLiteral("Rutt %1").arg(code) : name;
    QStringList items;
    for (int i = 0; i < points.size(); ++i)
        items << QStringLiteral("(%1,%2,%3)").arg(code).arg(points[i]).arg(sequenceNumbers.value(i, i + 1));
    QString sql = QStringLiteral(
                      "insert into ZelRoute(ZelRouteCode,OrganizationCode,DefaultRoute,Name) "
                      "values (%1,%2,%3,'%4');")
                      .arg(code)
                      .arg(organizationCode)
                      .arg(defaultRoute ? 1 : 0)
                      .arg(routeName);
    if (!items.isEmpty())
        sql += QStringLiteral("insert into ZelRouteItem(ZelRouteCode,RouteItemCode,SequenceNumber) values ") +
               items.join(u',');
    databases.Execute(sql);
    return code;
}

std::vector<std::pair<int, int>> RouteItems(const TProductTestDatabases& databases, int zelRouteCode) {
    const QString text = databases.Value(
        QStringLiteral("select coalesce(string_agg(RouteItemCode||':'||SequenceNumber,' ' "
                       "order by SequenceNumber,RouteItemCode),'') from ZelRouteItem where ZelRouteCode=%1")
            .arg(zelRouteCode));
    std::vector<std::pair<int, int>> items;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts))
        items.emplace_back(item.section(u':', 0, 0).toInt(), item.section(u':', 1, 1).toInt());
    return items;
}
