/*
 * Maps the consumption-side records to their table columns: counters, counter readings,
 * consumption-point types with their groups and classes, consumption points and month values. Each
 * DescribeColumns lists the key columns first, each with its Old field, and then the remaining
 * columns. Clear overrides run TZelItem::Clear and then put back the defaults that differ from a
 * plain reset. ConfigureItem overrides turn on journal notes, and for consumption points also the
 * companion row and security. Display names come from the fields, plus the loaded type list and an
 * attribute for consumption points.
 */
#include "Zel/Records/DatabaseZelConsumption.h"

#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"

// --- TCounter ------------------------------------------------------------------------

void TCounter::DescribeColumns(TZelColumns& c) {
    // CounterCode is the only key column, and OldCounterCode is passed as the place for its former
    // value; every other column is a plain value.
    c.Key("CounterCode", CounterCode, &OldCounterCode)
        .Add("Name", Name)
        .Add("CounterNumber", CounterNumber)
        .Add("CounterNumber2", CounterNumber2)
        .Add("CounterNumber3", CounterNumber3)
        .Add("CounterReader", CounterReader)
        .Add("Constant", Constant)
        .Add("ConsumptionReadings", ConsumptionReadings)
        .Add("CorrectionCounter", CorrectionCounter)
        .Add("Sign", Sign)
        .Add("ReadingsBackwards", ReadingsBackwards)
        .Add("StartDate", StartDate)
        .Add("StopDate", StopDate)
        .Add("Comment", Comment)
        .Add("AutomaticCounter", AutomaticCounter)
        .Add("CounterGroupOrder", CounterGroupOrder)
        .Add("NumberOfDecimals", NumberOfDecimals)
        .Add("GeneratorConsumptionPointCode", GeneratorConsumptionPointCode)
        .Add("IsUTC", IsUTC)
        .Add("NonAdditive", NonAdditive)
        .Add("MultiplyBySizeFactor", MultiplyBySizeFactor)
        .Add("VirtualSizeCode", VirtualSizeCode)
        .Add("GeneratorSizeCode", GeneratorSizeCode);
}

// After the base reset, Constant, Sign and NumberOfDecimals are set back to the member initializer
// values, so a cleared counter matches a newly constructed one.
void TCounter::Clear() {
    TZelItem::Clear();
    Constant = 1.0;
    Sign = 1;
    NumberOfDecimals = 2;
}

void TCounter::ConfigureItem() {
    TZelItem::ConfigureItem();
    // Counters carry journal notes only; unlike TConsumptionPoint they set no companion-row or
    // security flag.
    mHasZelJournal = true;
}

QString TCounter::GetDisplayName() const {
    QString text;
    // With CounterGroupOrder "A1", CounterNumber "123", Name "Heat" and an empty Comment, the
    // result is "A1: 123 Heat ", keeping the trailing blank. With no group order the prefix is
    // skipped and the text starts "123 Heat".
    if (!CounterGroupOrder.isEmpty()) text = CounterGroupOrder + QStringLiteral(": ");
    return text + CounterNumber + u' ' + Name + u' ' + Comment;
}

// The five captions are, in order, singular, plural, new, change and delete; here singular and
// plural are the same Swedish word.
TZelItemCaptions TCounter::Captions() const {
    return {QStringLiteral("Räkneverk"), QStringLiteral("Räkneverk"), QStringLiteral("Nytt räkneverk"),
            QStringLiteral("Ändra räkneverk"), QStringLiteral("Ta bort räkneverk")};
}

// --- TCounterReading -------------------------------------------------------------------

void TCounterReading::DescribeColumns(TZelColumns& c) {
    // A reading is identified by two key columns, counter and reading time, and each has its own
    // Old field.
    c.Key("CounterCode", CounterCode, &OldCounterCode)
        .Key("ReadingDate", ReadingDate, &OldReadingDate)
        .Add("Reading", Reading)
        .Add("WrapAround", WrapAround)
        .Add("VirtualConsumption", VirtualConsumption);
}

// Only VirtualConsumption gets its explicit 0 back; Reading and the other fields keep whatever the
// base reset leaves.
void TCounterReading::Clear() {
    TZelItem::Clear();
    VirtualConsumption = 0;
}

TZelItemCaptions TCounterReading::Captions() const {
    return {QStringLiteral("Avläsning"), QStringLiteral("Avläsningar"), QStringLiteral("Ny avläsning"),
            QStringLiteral("Ändra avläsning"), QStringLiteral("Ta bort avläsning")};
}

// --- Type groups, type classes and types ------------------------------------------------

void TConsumptionPointTypeGrouping::describeGrouping(TZelColumns& c, const char* keyName, std::int32_t& key,
                                                     std::int32_t& oldKey) {
    // Type groups and type classes share this column list. Each derived DescribeColumns passes its
    // own key column name and key fields, and Name, AUnit and Comment always follow the key.
    c.Key(keyName, key, &oldKey).Add("Name", Name).Add("AUnit", AUnit).Add("Comment", Comment);
}

// Set here once, so both type groups and type classes carry journal notes.
void TConsumptionPointTypeGrouping::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TConsumptionPointTypeGroup::Captions() const {
    return {QStringLiteral("Mediatypgrupp"), QStringLiteral("Mediatypgrupper"), QStringLiteral("Ny mediatypgrupp"),
            QStringLiteral("Ändra mediatypgrupp"), QStringLiteral("Ta bort mediatypgrupp")};
}

TZelItemCaptions TConsumptionPointTypeClass::Captions() const {
    return {QStringLiteral("Mediasort"), QStringLiteral("Mediasorter"), QStringLiteral("Ny mediasort"),
            QStringLiteral("Ändra mediasort"), QStringLiteral("Ta bort mediasort")};
}

void TConsumptionPointType::DescribeColumns(TZelColumns& c) {
    c.Key("ConsumptionPointTypeCode", ConsumptionPointTypeCode, &OldConsumptionPointTypeCode)
        .Add("Name", Name)
        .Add("AUnit", AUnit)
        .Add("ConsumptionPointTypeGroupCode", ConsumptionPointTypeGroupCode)
        .Add("ConversionFactor", ConversionFactor)
        .Add("SingleConsumptionPoint", SingleConsumptionPoint)
        .Add("SumConsumptionPoint", SumConsumptionPoint)
        .Add("UseDegreeDayCorrection", UseDegreeDayCorrection)
        .Add("ConsumptionPointTypeClassCode", ConsumptionPointTypeClassCode);
}

// ConversionFactor goes back to 1.0 after the base reset, so a cleared type does not lose its
// neutral factor.
void TConsumptionPointType::Clear() {
    TZelItem::Clear();
    ConversionFactor = 1.0;
}

void TConsumptionPointType::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TConsumptionPointType::Captions() const {
    return {QStringLiteral("Förbrukningspunkttyp"), QStringLiteral("Förbrukningspunkttyper"),
            QStringLiteral("Ny förbrukningspunkttyp"), QStringLiteral("Ändra förbrukningspunkttyp"),
            QStringLiteral("Ta bort förbrukningspunkttyp")};
}

// --- TConsumptionPoint ---------------------------------------------------------------------

void TConsumptionPoint::DescribeColumns(TZelColumns& c) {
    c.Key("ConsumptionPointCode", ConsumptionPointCode, &OldConsumptionPointCode)
        .Add("Name", Name)
        .Add("ConsumptionPointNumber", ConsumptionPointNumber)
        .Add("ConsumptionPointNumber2", ConsumptionPointNumber2)
        .Add("ConsumptionPointNumber3", ConsumptionPointNumber3)
        .Add("AddressCode", AddressCode)
        .Add("ConsumptionPointTypeCode", ConsumptionPointTypeCode)
        .Add("SubConsumptionPoint", SubConsumptionPoint)
        .Add("SumConsumptionPoint", SumConsumptionPoint)
        .Add("SubSumConsumptionPoint", SubSumConsumptionPoint)
        .Add("StartDate", StartDate)
        .Add("StopDate", StopDate)
        .Add("Comment", Comment)
        .Add("SysNumber", SysNumber)
        .Add("CounterType", CounterType)
        .Add("Sign", Sign)
        .Add("VirtualConsumptionPoint", VirtualConsumptionPoint)
        .Add("GeneratorConsumptionPoint", GeneratorConsumptionPoint)
        .Add("DayPartPrecision", DayPartPrecision)
        .Add("DayPartsPerDay", DayPartsPerDay)
        .Add("NonAdditive", NonAdditive)
        .Add("ServicingBuildingCode", ServicingBuildingCode)
        .Add("PlacementBuildingCode", PlacementBuildingCode)
        .Add("Active", Active)
        .Add("LastRefreshOfEstateConsumptionPoint", LastRefreshOfEstateConsumptionPoint)
        .Add("LastRefreshOfWarmWaterPart", LastRefreshOfWarmWaterPart)
        .Add("LastRefreshOfSignature", LastRefreshOfSignature)
        .Add("VirtualUseCostsFromGenerator", VirtualUseCostsFromGenerator);
}

// Restores CounterType 0, Sign 1 and Active true. A cleared point is therefore active, and its
// CounterType is not noValue.
void TConsumptionPoint::Clear() {
    TZelItem::Clear();
    CounterType = 0;
    Sign = 1;
    Active = true;
}

void TConsumptionPoint::ConfigureItem() {
    TZelItem::ConfigureItem();
    // A consumption point is the only class here with a companion object row and security, which
    // ListCondition relies on to filter by rights.
    mHasZelObject = true;
    mHasSecurity = true;
    mHasZelJournal = true;
}

QString TConsumptionPoint::GetConsumptionPointDisplayName(bool shortenNumber, bool withCounterTypeNumber) const {
    QString number = ConsumptionPointNumber;
    if (shortenNumber) {
        // "735999123456789012" has 18 characters and becomes "123456789012".
        // "MMO735999123456789012" has 21 characters and also becomes "123456789012". A number of
        // any other length is kept whole, even if it has one of these prefixes.
        if (number.size() == 18 && number.startsWith(QStringLiteral("735999"))) number = number.mid(6);
        else if (number.size() == 21 && number.startsWith(QStringLiteral("MMO735999"))) number = number.mid(9);
    }
    // The leading blank lets the type's display name be put straight in front.
    QString name = u' ' + Name + u'/' + number;
    // When there is no loaded type list, or the list does not know ConsumptionPointTypeCode, no
    // type prefix is added.
    const TConsumptionPointTypes* types = ConsumptionPointTypeList();
    if (types && types->GetConsumptionPointTypeExists(ConsumptionPointTypeCode))
        name = types->GetConsumptionPointTypeDisplayName(ConsumptionPointTypeCode) + name;
    // The counter-type prefix needs both SysNumber and CounterType to be set. Clear leaves
    // CounterType at 0, so the check fails only when CounterType is explicitly noValue.
    if (withCounterTypeNumber && SysNumber != noValue && CounterType != noValue) {
        // The number comes from the loaded attribute, not from CounterType. An attribute of
        // noValue gives an empty part after the colon.
        const int typeNumber = GetAttributeValueAsInteger(QStringLiteral("ConsumptionPointCounterTypeNumber"));
        const QString s = QString::number(SysNumber);
        const QString c = typeNumber == noValue ? QString() : QString::number(typeNumber);
        // With SysNumber 7 and type number 3, the result is "7:3 " followed by the name. With no
        // attribute it is "7: " followed by the name.
        if (!s.isEmpty() || !c.isEmpty()) name = s + u':' + c + u' ' + name;
    }
    return name;
}

QString TConsumptionPoint::ListCondition() const {
    // Filters the list through ZelRightsListCondition, using this item's table type and the key
    // column ConsumptionPointCode.
    return ZelRightsListCondition(mTableTypeCode, QStringLiteral("ConsumptionPointCode"));
}

TZelItemCaptions TConsumptionPoint::Captions() const {
    return {QStringLiteral("Förbrukningspunkt"), QStringLiteral("Förbrukningspunkter"),
            QStringLiteral("Ny förbrukningspunkt"), QStringLiteral("Ändra förbrukningspunkt"),
            QStringLiteral("Ta bort förbrukningspunkt")};
}

// --- TConsumptionPointConsumptionMonthValue ---------------------------------------------------

void TConsumptionPointConsumptionMonthValue::DescribeColumns(TZelColumns& c) {
    // A month value is identified by three key columns (point, year and month), each with its Old
    // field, so moving a row to another month changes the key.
    c.Key("ConsumptionPointCode", ConsumptionPointCode, &OldConsumptionPointCode)
        .Key("Year", Year, &OldYear)
        .Key("Month", Month, &OldMonth)
        .Add("Consumption", Consumption)
        .Add("NormalConsumption", NormalConsumption)
        .Add("VirtualConsumption", VirtualConsumption)
        .Add("Cost", Cost)
        .Add("NormalCost", NormalCost)
        .Add("EnergyTax", EnergyTax)
        .Add("NormalEnergyTax", NormalEnergyTax)
        .Add("ConstantCost", ConstantCost)
        .Add("SizeCost1", SizeCost1)
        .Add("SizeCost2", SizeCost2)
        .Add("VAT", VAT)
        .Add("NormalVAT", NormalVAT)
        .Add("CommonUnitConsumption", CommonUnitConsumption)
        .Add("CommonUnitNormalConsumption", CommonUnitNormalConsumption)
        .Add("Budget", Budget)
        .Add("PrimaryEnergyConsumption", PrimaryEnergyConsumption)
        .Add("NormalPrimaryEnergyConsumption", NormalPrimaryEnergyConsumption)
        .Add("CommonUnitPrimaryEnergyConsumption", CommonUnitPrimaryEnergyConsumption)
        .Add("CommonUnitNormalPrimaryEnergyConsumption", CommonUnitNormalPrimaryEnergyConsumption)
        .Add("WarmWaterPart", WarmWaterPart);
}
