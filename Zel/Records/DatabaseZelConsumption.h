#pragma once
// Counters, counter readings, consumption points, their types, type classes
// and type groups, and month values of the back-office database (Kvarn).
// Every class here lives on the alternate connection: the caller selects it
// (TZelAlternateConnection); the records do not switch themselves.
#include "Zel/Records/ZelPeriodItem.h"

class TCounter : public TZelPeriodItem {
    ZEL_ITEM_CLASS(TCounter, KeyCounter)
public:
    std::int32_t CounterCode = noValue;
    QString Name;
    QString CounterNumber;
    QString CounterNumber2;
    QString CounterNumber3;
    std::int32_t CounterReader = noValue;  // the counter-reader organization
    double Constant = 1.0;
    bool ConsumptionReadings = false;
    bool CorrectionCounter = false;
    std::int32_t Sign = 1;
    bool ReadingsBackwards = false;
    // StartDate, StopDate: the validity period (TZelPeriodItem).
    QString Comment;
    bool AutomaticCounter = false;
    QString CounterGroupOrder;
    std::int32_t NumberOfDecimals = 2;
    std::int32_t GeneratorConsumptionPointCode = noValue;
    bool IsUTC = false;
    bool NonAdditive = false;
    bool MultiplyBySizeFactor = false;
    std::int32_t VirtualSizeCode = noValue;
    std::int32_t GeneratorSizeCode = noValue;
    std::int32_t OldCounterCode = noValue;

    void Clear() override;
    // "CounterGroupOrder: " when there is one, then CounterNumber + " " + Name + " " + Comment.
    QString GetDisplayName() const override;
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// One stored reading of a counter, keyed by counter and reading time.
class TCounterReading : public TZelItem {
    ZEL_ITEM_CLASS(TCounterReading, Own)
public:
    std::int32_t CounterCode = noValue;
    QDateTime ReadingDate;
    double Reading = noValueDouble;
    bool WrapAround = false;
    std::int32_t VirtualConsumption = 0;
    std::int32_t OldCounterCode = noValue;
    QDateTime OldReadingDate;

    void Clear() override;
    QString GetDisplayName() const override { return QString(); }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
};

// What type groups and type classes share: a name, a unit and a comment after the key.
class TConsumptionPointTypeGrouping : public TZelItem {
public:
    QString Name;
    QString AUnit;
    QString Comment;

    QString GetDisplayName() const override { return Name; }

protected:
    TConsumptionPointTypeGrouping() = default;
    void describeGrouping(TZelColumns& c, const char* keyName, std::int32_t& key, std::int32_t& oldKey);
    void ConfigureItem() override;
};

class TConsumptionPointTypeGroup : public TConsumptionPointTypeGrouping {
    ZEL_ITEM_CLASS(TConsumptionPointTypeGroup, KeyCounter)
public:
    std::int32_t ConsumptionPointTypeGroupCode = noValue;
    std::int32_t OldConsumptionPointTypeGroupCode = noValue;

    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override {
        describeGrouping(c, "ConsumptionPointTypeGroupCode", ConsumptionPointTypeGroupCode,
                         OldConsumptionPointTypeGroupCode);
    }
};

class TConsumptionPointTypeClass : public TConsumptionPointTypeGrouping {
    ZEL_ITEM_CLASS(TConsumptionPointTypeClass, KeyCounter)
public:
    std::int32_t ConsumptionPointTypeClassCode = noValue;
    std::int32_t OldConsumptionPointTypeClassCode = noValue;

    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override {
        describeGrouping(c, "ConsumptionPointTypeClassCode", ConsumptionPointTypeClassCode,
                         OldConsumptionPointTypeClassCode);
    }
};

class TConsumptionPointType : public TZelItem {
    ZEL_ITEM_CLASS(TConsumptionPointType, KeyCounter)
public:
    std::int32_t ConsumptionPointTypeCode = noValue;
    QString Name;
    QString AUnit;
    std::int32_t ConsumptionPointTypeGroupCode = noValue;
    double ConversionFactor = 1.0;
    bool SingleConsumptionPoint = false;
    bool SumConsumptionPoint = false;
    bool UseDegreeDayCorrection = false;
    std::int32_t ConsumptionPointTypeClassCode = noValue;
    std::int32_t OldConsumptionPointTypeCode = noValue;

    void Clear() override;
    QString GetDisplayName() const override { return Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

class TConsumptionPoint : public TZelPeriodItem {
    ZEL_ITEM_CLASS(TConsumptionPoint, KeyCounter)
public:
    std::int32_t ConsumptionPointCode = noValue;
    QString Name;
    QString ConsumptionPointNumber;
    QString ConsumptionPointNumber2;
    QString ConsumptionPointNumber3;
    std::int32_t AddressCode = noValue;
    std::int32_t ConsumptionPointTypeCode = noValue;
    bool SubConsumptionPoint = false;
    bool SumConsumptionPoint = false;
    bool SubSumConsumptionPoint = false;
    // StartDate, StopDate: the validity period (TZelPeriodItem).
    QString Comment;
    std::int32_t SysNumber = noValue;
    std::int32_t CounterType = 0;
    std::int32_t Sign = 1;
    bool VirtualConsumptionPoint = false;
    bool GeneratorConsumptionPoint = false;
    bool DayPartPrecision = false;
    std::int32_t DayPartsPerDay = noValue;
    bool NonAdditive = false;
    std::int32_t ServicingBuildingCode = noValue;
    std::int32_t PlacementBuildingCode = noValue;
    bool Active = true;
    QDateTime LastRefreshOfEstateConsumptionPoint;
    QDateTime LastRefreshOfWarmWaterPart;
    QDateTime LastRefreshOfSignature;
    bool VirtualUseCostsFromGenerator = false;
    std::int32_t OldConsumptionPointCode = noValue;

    void Clear() override;
    // "<type> (<unit>) <Name>/<number>", or " <Name>/<number>" when the loaded
    // consumption-point type list does not know the type.
    QString GetDisplayName() const override { return GetConsumptionPointDisplayName(false, false); }
    // shortenNumber: an 18-character number beginning "735999" loses those six
    // characters, a 21-character one beginning "MMO735999" those nine.
    // withCounterTypeNumber: prefixes "SysNumber:counter type number " (from
    // the loaded attribute) when the point has a SysNumber and a CounterType.
    QString GetConsumptionPointDisplayName(bool shortenNumber, bool withCounterTypeNumber) const;
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    // The rights filter while not all objects are visible.
    QString ListCondition() const override;
};

// The consumption and costs of one consumption point in one month.
class TConsumptionPointConsumptionMonthValue : public TZelItem {
    ZEL_ITEM_CLASS(TConsumptionPointConsumptionMonthValue, Own)
public:
    std::int32_t ConsumptionPointCode = noValue;
    std::int32_t Year = noValue;
    std::int32_t Month = noValue;
    double Consumption = noValueDouble;
    double NormalConsumption = noValueDouble;
    std::int32_t VirtualConsumption = noValue;
    TZelCurrency Cost = noValueCurrency;
    TZelCurrency NormalCost = noValueCurrency;
    TZelCurrency EnergyTax = noValueCurrency;
    TZelCurrency NormalEnergyTax = noValueCurrency;
    TZelCurrency ConstantCost = noValueCurrency;
    TZelCurrency SizeCost1 = noValueCurrency;
    TZelCurrency SizeCost2 = noValueCurrency;
    TZelCurrency VAT = noValueCurrency;
    TZelCurrency NormalVAT = noValueCurrency;
    double CommonUnitConsumption = noValueDouble;
    double CommonUnitNormalConsumption = noValueDouble;
    TZelCurrency Budget = noValueCurrency;
    double PrimaryEnergyConsumption = noValueDouble;
    double NormalPrimaryEnergyConsumption = noValueDouble;
    double CommonUnitPrimaryEnergyConsumption = noValueDouble;
    double CommonUnitNormalPrimaryEnergyConsumption = noValueDouble;
    double WarmWaterPart = noValueDouble;
    std::int32_t OldConsumptionPointCode = noValue;
    std::int32_t OldYear = noValue;
    std::int32_t OldMonth = noValue;

protected:
    void DescribeColumns(TZelColumns& c) override;
};
