#pragma once
// Estates, their addresses and buildings, and the read-only name lookups of
// the back-office database (Kvarn). Every class here lives on the alternate
// connection: the caller selects it (TZelAlternateConnection); the records do
// not switch themselves.
#include "Zel/Records/ZelPeriodItem.h"

class TEstate : public TZelPeriodItem {
    ZEL_ITEM_CLASS(TEstate, KeyCounter)
public:
    std::int32_t EstateCode = noValue;
    QString CountyCode;
    QString MunicipalityCode;
    QString ParishCode;
    QString District;
    QString Block;
    QString AUnit;
    QString EstateChar;
    QString LeaseSite;
    TZelCurrency RentLeaseSite = noValueCurrency;
    QDateTime NewLeaseDate;
    QString NickName;
    bool Active = true;
    QDateTime BuildDate;
    QDateTime ReBuildDate;
    QDateTime ValueDate;
    // StartDate, StopDate: the validity period (TZelPeriodItem).
    std::int32_t OldEstateCode = noValue;

    void Clear() override;
    // "District Block:AUnit" when EstateChar is ":", else "District AUnit";
    // " (NickName)" appended when there is one.
    QString GetDisplayName() const override;
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    // The rights filter while not all objects are visible.
    QString ListCondition() const override;
};

class TEstateAddress : public TZelItem {
    ZEL_ITEM_CLASS(TEstateAddress, KeyCounter)
public:
    std::int32_t EstateCode = noValue;
    std::int32_t AddressCode = noValue;
    QString AddressName;
    QString AddressNumber;
    QString AddressLetter;
    std::int32_t ZipCode = noValue;
    bool Active = true;
    std::int32_t OldAddressCode = noValue;

    void Clear() override;
    // AddressName + " " + AddressNumber + AddressLetter.
    QString GetDisplayName() const override;
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    QString NextKeyProcedureName() const override { return QStringLiteral("GetNextAddressCode"); }
};

class TBuilding : public TZelItem {
    ZEL_ITEM_CLASS(TBuilding, KeyCounter)
public:
    std::int32_t BuildingCode = noValue;
    std::int32_t EstateCode = noValue;
    QString Name;
    QString Comment;
    QString BuildingNumberPrefix;
    QString BuildingNumber;
    QString HouseNumber;
    double XCoord = noValueDouble;
    double YCoord = noValueDouble;
    QDateTime BuildDate;
    QDateTime ReBuildDate;
    QDateTime ValueDate;
    std::int32_t ParentBuildingCode = noValue;
    QString HouseNumber2;
    QString HouseNumber3;
    QDateTime SizeLockStopDate;
    std::int32_t BuildingTypeCode = noValue;
    bool Active = true;
    std::int32_t OldBuildingCode = noValue;

    void Clear() override;
    // Each house number followed by a blank (empty ones contribute nothing), then Name.
    QString GetDisplayName() const override;
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    // The rights filter while not all objects are visible.
    QString ListCondition() const override;
};

// Read-only lookups: fetch and existence test only; writing does nothing.
class TZelItemReadOnly : public TZelItem {
public:
    void Insert() override {}
    void Update() override {}
    void UpdateAll() override {}
    void Delete() override {}
    // No list of keys: these name rows are only ever fetched one by one.
    QString GetAllKeysSQL() const override;

protected:
    TZelItemReadOnly() = default;
};

// The designation of an estate, as the back office composes it.
class TEstateName : public TZelItemReadOnly {
    ZEL_ITEM_CLASS(TEstateName, Own)
public:
    std::int32_t EstateCode = noValue;
    QString Name;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// The name of one address of an estate.
class TEstateAddressName : public TZelItemReadOnly {
    ZEL_ITEM_CLASS(TEstateAddressName, Own)
public:
    std::int32_t EstateCode = noValue;
    std::int32_t AddressCode = noValue;
    QString Name;

protected:
    void DescribeColumns(TZelColumns& c) override;
};
