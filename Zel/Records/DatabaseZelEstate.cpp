/*
 * Maps estates, estate addresses and buildings to their columns and gives them defaults, flags,
 * display names and captions. Estates and buildings get a companion row, security and journal
 * notes, and their lists are filtered by rights. Addresses get journal notes only. The read-only
 * name lookups describe key columns without Old fields, and their shared GetAllKeysSQL returns an
 * internal-error text naming the class instead of SQL.
 */
#include "Zel/Records/DatabaseZelEstate.h"

#include "Zel/Records/ACL/DatabaseZelACL.h"

// --- TEstate -------------------------------------------------------------------

void TEstate::DescribeColumns(TZelColumns& c) {
    c.Key("EstateCode", EstateCode, &OldEstateCode)
        .Add("CountyCode", CountyCode)
        .Add("MunicipalityCode", MunicipalityCode)
        .Add("ParishCode", ParishCode)
        .Add("District", District)
        .Add("Block", Block)
        .Add("AUnit", AUnit)
        .Add("EstateChar", EstateChar)
        .Add("LeaseSite", LeaseSite)
        .Add("RentLeaseSite", RentLeaseSite)
        .Add("NewLeaseDate", NewLeaseDate)
        .Add("NickName", NickName)
        .Add("Active", Active)
        .Add("BuildDate", BuildDate)
        .Add("ReBuildDate", ReBuildDate)
        .Add("ValueDate", ValueDate)
        .Add("StartDate", StartDate)
        .Add("StopDate", StopDate);
}

void TEstate::Clear() {
    TZelItem::Clear();
    Active = true;
    // A cleared estate is active and its StartDate is MinimumDateInput(), not an empty date.
    StartDate = MinimumDateInput();
}

void TEstate::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelObject = true;
    mHasSecurity = true;
    mHasZelJournal = true;
}

QString TEstate::GetDisplayName() const {
    // With EstateChar ":", District "Oak", Block "3" and AUnit "12", the name is "Oak 3:12"; with
    // any other EstateChar it is "Oak 12". A NickName "Mill" then adds " (Mill)".
    QString name = EstateChar == QStringLiteral(":") ? District + u' ' + Block + u':' + AUnit : District + u' ' + AUnit;
    if (!NickName.isEmpty()) name += QStringLiteral(" (") + NickName + u')';
    return name;
}

QString TEstate::ListCondition() const {
    return ZelRightsListCondition(mTableTypeCode, QStringLiteral("EstateCode"));
}

TZelItemCaptions TEstate::Captions() const {
    return {QStringLiteral("Fastighet"), QStringLiteral("Fastigheter"), QStringLiteral("Ny fastighet"),
            QStringLiteral("Ändra fastighet"), QStringLiteral("Ta bort fastighet")};
}

// --- TEstateAddress -------------------------------------------------------------

void TEstateAddress::DescribeColumns(TZelColumns& c) {
    // EstateCode is a plain column and only AddressCode is key, so an address is identified by
    // AddressCode alone and can move to another estate through an ordinary update.
    c.Add("EstateCode", EstateCode)
        .Key("AddressCode", AddressCode, &OldAddressCode)
        .Add("AddressName", AddressName)
        .Add("AddressNumber", AddressNumber)
        .Add("AddressLetter", AddressLetter)
        .Add("ZipCode", ZipCode)
        .Add("Active", Active);
}

void TEstateAddress::Clear() {
    TZelItem::Clear();
    Active = true;
}

void TEstateAddress::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

// "Main", "5" and "B" give "Main 5B"; the letter follows the number without a blank.
QString TEstateAddress::GetDisplayName() const { return AddressName + u' ' + AddressNumber + AddressLetter; }

TZelItemCaptions TEstateAddress::Captions() const {
    return {QStringLiteral("Adress"), QStringLiteral("Adresser"), QStringLiteral("Ny adress"),
            QStringLiteral("Ändra adress"), QStringLiteral("Ta bort adress")};
}

// --- TBuilding ------------------------------------------------------------------

void TBuilding::DescribeColumns(TZelColumns& c) {
    c.Key("BuildingCode", BuildingCode, &OldBuildingCode)
        .Add("EstateCode", EstateCode)
        .Add("Name", Name)
        .Add("Comment", Comment)
        .Add("BuildingNumberPrefix", BuildingNumberPrefix)
        .Add("BuildingNumber", BuildingNumber)
        .Add("HouseNumber", HouseNumber)
        .Add("XCoord", XCoord)
        .Add("YCoord", YCoord)
        .Add("BuildDate", BuildDate)
        .Add("ReBuildDate", ReBuildDate)
        .Add("ValueDate", ValueDate)
        .Add("ParentBuildingCode", ParentBuildingCode)
        .Add("HouseNumber2", HouseNumber2)
        .Add("HouseNumber3", HouseNumber3)
        .Add("SizeLockStopDate", SizeLockStopDate)
        .Add("BuildingTypeCode", BuildingTypeCode)
        .Add("Active", Active);
}

void TBuilding::Clear() {
    TZelItem::Clear();
    Active = true;
}

void TBuilding::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelObject = true;
    mHasSecurity = true;
    mHasZelJournal = true;
}

QString TBuilding::GetDisplayName() const {
    // Each number with its blank, leading blanks removed: an empty number leaves no gap.
    QString name;
    // With HouseNumber empty, HouseNumber2 "12", HouseNumber3 empty and Name "Hall", the parts are
    // " ", "12 " and " ". The empty ones lose their only blank, giving "12 Hall".
    for (const QString* number : {&HouseNumber, &HouseNumber2, &HouseNumber3}) {
        const QString part = *number + u' ';
        qsizetype first = 0;
        while (first < part.size() && part.at(first).isSpace()) ++first;
        name += part.mid(first);
    }
    return name + Name;
}

QString TBuilding::ListCondition() const {
    return ZelRightsListCondition(mTableTypeCode, QStringLiteral("BuildingCode"));
}

TZelItemCaptions TBuilding::Captions() const {
    return {QStringLiteral("Byggnad"), QStringLiteral("Byggnader"), QStringLiteral("Ny byggnad"),
            QStringLiteral("Ändra byggnad"), QStringLiteral("Ta bort byggnad")};
}

// --- Name lookups -------------------------------------------------------------------

QString TZelItemReadOnly::GetAllKeysSQL() const {
    // The text names the concrete class through ItemClass(), so the message shows which lookup was
    // asked for all keys.
    return QStringLiteral("Internt fel: GetAllKeysSQL not implemented in ") + ItemClass().ClassName();
}

// The key has no Old field, because a read-only lookup never changes its key.
void TEstateName::DescribeColumns(TZelColumns& c) { c.Key("EstateCode", EstateCode).Add("Name", Name); }

void TEstateName::ConfigureItem() {
    // Journal notes are switched on here even though the item is read-only.
    TZelItemReadOnly::ConfigureItem();
    // Journal notes of estate names are filed under their own table type (from the registry).
    mHasZelJournal = true;
}

void TEstateAddressName::DescribeColumns(TZelColumns& c) {
    // An address name is identified by two key columns, estate and address.
    c.Key("EstateCode", EstateCode).Key("AddressCode", AddressCode).Add("Name", Name);
}
