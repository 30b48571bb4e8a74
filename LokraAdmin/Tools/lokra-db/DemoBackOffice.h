#pragma once
// The back office's side of the demo: regions, organisations (three counter
// readers per unit), estates with addresses and buildings, the media types
// with the product's attributes, consumption points and their counters.
// Counters are written later (WriteCounters), after the reading plan has
// given some of them their special traits.
#include "LokraAdmin/Tools/lokra-db/DemoModel.h"
#include "LokraAdmin/Tools/lokra-db/DemoRandom.h"
#include "LokraAdmin/Tools/lokra-db/DemoTableSet.h"

class TLokraDemoBackOffice {
public:
    TLokraDemoBackOffice(TLokraDemoModel& model, TLokraDemoRandom& random, TLokraDemoTableSet& kvarn);
    void Build();
    void WriteCounters();

    static constexpr int kPointsPerUnit = 300;
    static constexpr int kEstatesPerUnit = 40;

private:
    void buildTypes();
    void buildRegions();
    void buildUnit(int unit);
    void buildOrganizations(int unit);
    void buildEstates(int unit);
    void buildPoint(int unit, TLokraDemoMedia media, int address, int reader);
    void addCounter(int point, const QDate& stopDate, double share, const QString& groupOrder);
    QString pointNumber(TLokraDemoMedia media);
    void addObject(int tableTypeCode, int code, int subCode, const QString& description);

    TLokraDemoModel& mModel;
    TLokraDemoRandom& mRandom;
    TLokraDemoTable& mObjects;
    TLokraDemoTable& mRegions;
    TLokraDemoTable& mOrganizations;
    TLokraDemoTable& mEstates;
    TLokraDemoTable& mAddresses;
    TLokraDemoTable& mBuildings;
    TLokraDemoTable& mTypeGroups;
    TLokraDemoTable& mTypeClasses;
    TLokraDemoTable& mTypes;
    TLokraDemoTable& mPoints;
    TLokraDemoTable& mEstatePoints;
    TLokraDemoTable& mCounters;
    TLokraDemoTable& mPointCounters;
    TLokraDemoTable& mAttributes;
    TLokraDemoTable& mAttributeTableTypes;
    TLokraDemoTable& mIntegerAttributes;
    TLokraDemoTable& mBooleanAttributes;
    int mNextOrganization = 1, mNextEstate = 1, mNextAddress = 1, mNextBuilding = 1;
};

// Codes of the attributes the demo seeds (the program registers them by name).
enum TLokraDemoAttribute {
    daPointMajor = 1,
    daPointMinor,
    daPointCheckListLevel,
    daPointCheckListLevelMonth,
    daPointCounterTypeNumber,
    daTypeImageIndex,
    daTypeCheckListLevel,
    daTypeCheckListLevelMonth,
    daGroupCheckListLevel,
    daGroupCheckListLevelMonth,
};
