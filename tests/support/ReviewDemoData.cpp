#include "tests/support/ReviewDemoData.h"

TReviewDemoScale TReviewDemoScale::Of(int scale) {
    return {10 * scale, 20 * scale, 48 * scale, 60 * scale, 220 * scale};
}

void WriteReviewDemoData(const TReviewTestDatabases& databases, const TReviewDemoScale& s) {
    const auto fill = [&s](const char* sql) {
        return QString::fromUtf8(sql)
            .replace(QStringLiteral(":estates"), QString::number(s.Estates))
            .replace(QStringLiteral(":addresses"), QString::number(s.Addresses))
            .replace(QStringLiteral(":points"), QString::number(s.Points))
            .replace(QStringLiteral(":counters"), QString::number(s.Counters))
            .replace(QStringLiteral(":readings"), QString::number(s.Readings));
    };
    databases.Kvarn().Execute(fill(R"SQL(
-- Types 1 to 3, drawn from the key counter as the degree type loading the list adds is.
insert into ConsumptionPointType(ConsumptionPointTypeCode,Name,AUnit)
  select GetNextKey(76),n,u from (values ('El','kWh'),('Fjärrvärme','MWh'),('Vatten','m3')) t(n,u);
insert into Estate(EstateCode,District,Block,EstateChar,AUnit,NickName,Active)
  select g,'Trakt'||(g%37),(g%9)::text,case when g%3=0 then ':' else '' end,(g%17)::text,
         case when g%5=0 then 'Hus '||g end,1
  from generate_series(1,:estates) g;
insert into EstateAddress(EstateCode,AddressCode,AddressName,AddressNumber,AddressLetter,Active)
  select 1+(g-1)/2,g,'Gatan '||(g%50),(g%90)::text,case when g%4=0 then 'B' else '' end,1
  from generate_series(1,:addresses) g;
-- Point 7, 14, ... of a type the list does not know; every 41st without an address.
insert into ConsumptionPoint(ConsumptionPointCode,Name,ConsumptionPointNumber,AddressCode,ConsumptionPointTypeCode,
                             Sign,Active)
  select g,'Punkt '||g,'735999'||lpad(g::text,12,'0'),case when g%41=0 then null else 1+g%:addresses end,
         case when g%7=0 then 9 else 1+g%3 end,case when g%31=0 then -1 else 1 end,1
  from generate_series(1,:points) g;
-- Constants, consumption-reading and backwards counters, stopped ones.
insert into Counter(CounterCode,Name,CounterNumber,Constant,ConsumptionReadings,ReadingsBackwards,Sign,
                    CounterGroupOrder,Comment,NumberOfDecimals,StopDate)
  select g,'Mätare '||g,'M'||g,case when g%7=0 then 10 else 1 end,case when g%11=0 then 1 else 0 end,
         case when g%13=0 then 1 else 0 end,1,case when g%5=0 then 'G'||(g%3) end,'',2,
         case when g%17=0 then timestamp '2023-06-30' end
  from generate_series(1,:counters) g;
-- Counters spread over the points, so some points have two; every 43rd counter has none.
insert into ConsumptionPointCounter(ConsumptionPointCode,CounterCode)
  select 1+(g-1)*:points/:counters,g from generate_series(1,:counters) g where g%43<>0;
-- Monthly stored readings from 2021 on, the day varying by counter; every 19th counter has none.
insert into CounterReading(CounterCode,ReadingDate,Reading,WrapAround,VirtualConsumption)
  select c,timestamp '2021-01-01'+m*interval '1 month'+(c%20)*interval '1 day',
         case when c%13=0 then 99999-m*(40+c%30) else (1000+m*(40+c%30)+c)%99999 end,0,0
  from generate_series(1,:counters) c,generate_series(0,38) m where c%19<>0;
-- Month values with gaps and empty normal consumptions; every 37th point has none.
insert into ConsumptionPointConsumptionMonthValue(ConsumptionPointCode,Year,Month,Consumption,NormalConsumption)
  select p,2021+m/12,1+m%12,400+(p%100)*3+m,case when (p+m)%23=0 then null else 500+(p%100)*3+m end
  from generate_series(1,:points) p,generate_series(0,40) m where (p*7+m)%29<>0 and p%37<>0;
analyze Estate,EstateAddress,ConsumptionPoint,Counter,ConsumptionPointCounter,CounterReading,
        ConsumptionPointConsumptionMonthValue;
)SQL"));
    databases.Product().Execute(fill(R"SQL(
-- Readings in every status from early 2024 on; every 97th of a counter Kvarn does not know,
-- every 53rd a counter change, every 29th wrapped around.
insert into Reading(ReadingCode,SyncDate,StatusCode,CounterCode,ReadingDate,Reading,WrapAround,NewCounter,
                    NewCounterNumber,StopReading,StartReading,NewConstant,NewCounterDate,WrapAroundBeforeChange,
                    CounterNumber)
  select g,timestamp '2024-06-01'+(g%150)*interval '1 day',1+g%12,
         case when g%97=0 then 900000+g else 1+g%:counters end,
         timestamp '2024-03-01'+(g%100)*interval '1 day'+(g%24)*interval '1 hour',
         case when g%29=0 then 50+g%40 else 2600+g%500 end,(g%29=0)::int,(g%53=0)::int,
         case when g%53=0 then 'N'||g end,case when g%53=0 then 2700 end,case when g%53=0 then 0 end,
         case when g%53=0 then 1 end,case when g%53=0 then timestamp '2024-02-15' end,0,'M'||g
  from generate_series(1,:readings) g;
analyze Reading;
)SQL"));
}
