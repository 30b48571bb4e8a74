#pragma once
// What the demo generator knows about the rows it has made, shared by its
// steps: the back office's organisations, points and counters, the product's
// devices and the readings planned for them. Rows themselves go straight
// into the tables (TLokraDemoTable); only what a later step refers to is kept.
#include "LokraAdmin/Tools/lokra-db/DemoTable.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

// The media of the consumption-point types, in type-code order from 1.
enum class TLokraDemoMedia { El = 1, DistrictHeating, DistrictCooling, ColdWater, HotWater, Temperature };

struct TLokraDemoMediaInfo {
    TLokraDemoMedia Media;
    const char* Name;   // type name
    const char* Unit;   // AUnit
    int GroupCode;      // ConsumptionPointTypeGroup
    double BaseMin, BaseMax;  // a point's normal monthly consumption
    int DecimalsMin, DecimalsMax;
    double Season[12];  // share of a normal month, January first
};
const TLokraDemoMediaInfo& LokraDemoMediaInfo(TLokraDemoMedia media);
int LokraDemoTypeCode(TLokraDemoMedia media);
// Decimals of the month values of a media: whole kWh, MWh to the kWh, m³ to 100 litres.
int LokraDemoMonthDecimals(TLokraDemoMedia media);
double LokraDemoRound(double value, int decimals);

// The demo's first unit of everything: one municipality's points, counters,
// counter readers, routes, devices and readings; the scale repeats it.
struct TLokraDemoOrganization {
    int Code = 0;
    int SubCode = 0;  // 1 company, 2 counter reader, 3 both
    QString Name;
    QString LastName;
};

struct TLokraDemoPoint {
    int Code = 0;
    int Unit = 0;
    TLokraDemoMedia Media = TLokraDemoMedia::El;
    int AddressCode = 0;
    int ReaderCode = 0;  // the counter reader of its counters
    bool Active = true;
    double Base = 0;  // normal monthly consumption
    std::vector<int> Counters;  // indexes into the counters
    // A month whose comparable value is missing or has no normal consumption.
    QDate MissingMonth;
    QDate NullNormalMonth;

    // The normal consumption of a month (1..12), as the month values carry it.
    double Normal(int month) const;
};

struct TLokraDemoCounter {
    int Code = 0;
    int Point = 0;  // index into the points
    QString Name;
    QString Number;
    QString Number2;
    QString GroupOrder;
    QString Comment;
    QDate StartDate;
    QDate StopDate;  // invalid while active
    double Constant = 1;
    int Decimals = 0;
    bool Active() const { return !StopDate.isValid(); }
    bool Backwards = false;
    bool ConsumptionReadings = false;
    double Share = 1;     // of the point's consumption
    bool Planned = false;  // carries a planned reading
    // The newest stored reading; the history ends there.
    QDateTime LastDate;
    double LastValue = -1;
    // A register of five digits that passes 99999 before the planned reading.
    bool WrapsBeforeReading = false;
};

// The special cases of reading review that every unit shows.
enum class TLokraDemoCase {
    Normal,
    Deviating,
    WrapAround,
    CounterChange,
    Backwards,
    ConsumptionReadings,
    SameDay,
    Day14,
    Day15,
    MissingComparable,
    NullComparable,
    TwoCounters,
    Exactly20,
    Exactly21,
    UnknownCounter,
};

struct TLokraDemoReading {
    int Code = 0;
    int Unit = 0;
    int Status = 0;
    TLokraDemoCase Case = TLokraDemoCase::Normal;
    int Counter = -1;  // index; -1 for the unknown counter
    int CounterCode = 0;
    QDateTime ReadingDate;
    QDateTime SyncDate;
    double Consumption = 0;  // over the interval, in the point's unit
    double Value = -1;
    bool WrapAround = false;
    bool NewCounter = false;
    QString NewCounterNumber, NewCounterNumber2, NewCounterNumber3;
    double NewConstant = -1, StopReading = -1, StartReading = -1;
    QDateTime NewCounterDate;
    int Device = -1;  // index into the devices
};

struct TLokraDemoDevice {
    int UserID = 0;
    int Unit = 0;
    bool Pen = false;
    QString LoginName;
    QString Key;  // what its readings carry as InputDeviceKey
    int ReaderCode = 0;
};

struct TLokraDemoModel {
    int Scale = 1;
    QDate Today;  // the day the data set is made for
    std::vector<std::vector<TLokraDemoOrganization>> Readers;  // per unit
    std::vector<TLokraDemoPoint> Points;
    std::vector<TLokraDemoCounter> Counters;
    std::vector<TLokraDemoReading> Readings;
    std::vector<TLokraDemoDevice> Devices;
    std::vector<int> Administrators;  // user ids: the account first
};
