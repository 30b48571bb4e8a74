/*
 * Generates the demo back-office content in a set of tables: the constructor registers each table
 * and its column order with the table set and keeps a handle to each, and Build then fills media
 * types and groups, attributes, regions and, for each of mModel.Scale units, organizations,
 * estates, buildings, addresses and consumption points. Points, counters and counter readers are
 * also recorded in mModel, which later steps read. Counter rows are not written by Build:
 * WriteCounters writes them from mModel.Counters, so it must run after Build, and counter fields
 * changed in the model in between end up in the rows. All random values come from the shared
 * mRandom, drawn in a fixed order of calls.
 */
#include "LokraAdmin/Tools/lokra-db/DemoBackOffice.h"

#include "LokraAdmin/Tools/lokra-db/DemoNames.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {
// Table-type codes used in ZelObject and attribute rows; the last three constants are the sizes of
// the three consecutive special ranges in the shuffled slot order of buildEstates (5 inactive, 20
// two-counter and 10 replaced-counter points).
constexpr int kOrganizationType = 56, kEstateType = 65, kBuildingType = 147, kPointType = 75;
constexpr int kTypeType = 76, kGroupType = 78;
constexpr int kInactivePoints = 5, kTwoCounterPoints = 20, kReplacedCounterPoints = 10;

// Appends an "s" unless the name already ends in one: "Linköping" becomes "Linköpings", "Borås"
// stays as it is.
QString genitive(const QString& town) { return town.endsWith(u's') ? town : town + u's'; }

// Area code and three random two-digit groups, e.g. "013-12 34 56".
QString phone(TLokraDemoRandom& random, const QString& areaCode) {
    return areaCode + u'-' + random.Digits(2) + u' ' + random.Digits(2) + u' ' + random.Digits(2);
}

// Lower-cases first, so "Ö" also becomes "o"; only å, ä, ö and é are folded, and spaces are
// removed: "Linköping Energi" gives "linkopingenergi". Other characters such as hyphens are kept.
QString mailName(QString text) {
    text = text.toLower();
    text.replace(u'å', u'a').replace(u'ä', u'a').replace(u'ö', u'o').replace(u'é', u'e');
    text.remove(u' ');
    return text;
}
}  // namespace

// Each kvarn.Add registers a table with its columns and returns the handle kept in the member;
// every later Add on a handle must pass values in exactly this column order.
TLokraDemoBackOffice::TLokraDemoBackOffice(TLokraDemoModel& model, TLokraDemoRandom& random, TLokraDemoTableSet& kvarn)
    : mModel(model),
      mRandom(random),
      mObjects(kvarn.Add("ZelObject", {"TableTypeCode", "TableCode", "TableSubCode", "OwnerUserID", "ACLNodeCode",
                                       "Description", "CreateDate"})),
      mRegions(kvarn.Add("ZelRegion", {"RegionCode", "ParentRegionCode", "RegionNumber", "Name", "CreateDate"})),
      mOrganizations(kvarn.Add(
          "Organization", {"OrganizationCode", "Name", "Address1", "ZipCode", "City", "Country", "Phone", "Contact",
                           "LastName", "OrganizationNumber", "MobilePhone", "MailAddress", "URLAddress",
                           "UseMailReports", "RegionCode", "SubRegionCode", "CreateDate", "TableSubCode"})),
      mEstates(kvarn.Add("Estate", {"EstateCode", "CountyCode", "MunicipalityCode", "District", "Block", "AUnit",
                                    "EstateChar", "NickName", "Active", "BuildDate", "StartDate"})),
      mAddresses(kvarn.Add("EstateAddress", {"EstateCode", "AddressCode", "AddressName", "AddressNumber",
                                             "AddressLetter", "ZipCode", "Active"})),
      mBuildings(kvarn.Add("Building", {"BuildingCode", "EstateCode", "Name", "BuildingNumber", "HouseNumber", "XCoord",
                                        "YCoord", "BuildDate", "Active"})),
      mTypeGroups(kvarn.Add("ConsumptionPointTypeGroup", {"ConsumptionPointTypeGroupCode", "Name", "AUnit"})),
      mTypeClasses(kvarn.Add("ConsumptionPointTypeClass", {"ConsumptionPointTypeClassCode", "Name", "AUnit"})),
      mTypes(kvarn.Add("ConsumptionPointType",
                       {"ConsumptionPointTypeCode", "Name", "AUnit", "ConsumptionPointTypeGroupCode",
                        "ConversionFactor", "SingleConsumptionPoint", "SumConsumptionPoint", "UseDegreeDayCorrection",
                        "ConsumptionPointTypeClassCode"})),
      mPoints(kvarn.Add("ConsumptionPoint", {"ConsumptionPointCode",
                                             "Name",
                                             "ConsumptionPointNumber",
                                             "AddressCode",
                                             "ConsumptionPointTypeCode",
                                             "SubConsumptionPoint",
                                             "SumConsumptionPoint",
                                             "SubSumConsumptionPoint",
                                             "StartDate",
                                             "StopDate",
                                             "Comment",
                                             "SysNumber",
                                             "CounterType",
                                             "Sign",
                                             "VirtualConsumptionPoint",
                                             "GeneratorConsumptionPoint",
                                             "DayPartPrecision",
                                             "NonAdditive",
                                             "ServicingBuildingCode",
                                             "PlacementBuildingCode",
                                             "Active",
                                             "VirtualUseCostsFromGenerator"})),
      mEstatePoints(kvarn.Add("EstateConsumptionPoint", {"EstateCode", "ConsumptionPointCode"})),
      mCounters(kvarn.Add(
          "Counter",
          {"CounterCode", "Name", "CounterNumber", "CounterNumber2", "CounterReader", "Constant", "ConsumptionReadings",
           "CorrectionCounter", "Sign", "ReadingsBackwards", "StartDate", "StopDate", "Comment", "AutomaticCounter",
           "CounterGroupOrder", "NumberOfDecimals", "IsUTC", "NonAdditive", "MultiplyBySizeFactor"})),
      mPointCounters(kvarn.Add("ConsumptionPointCounter", {"ConsumptionPointCode", "CounterCode"})),
      mAttributes(
          kvarn.Add("ZelAttribute", {"AttributeCode", "Name", "AttributeTypeCode", "DisplayName", "CreateDate"})),
      mAttributeTableTypes(
          kvarn.Add("ZelAttributeTableType", {"TableTypeCode", "AttributeCode", "Sequence", "Hidden"})),
      mIntegerAttributes(
          kvarn.Add("ZelAttributeValueInteger", {"TableTypeCode", "TableCode", "AttributeCode", "AttributeValue"})),
      mBooleanAttributes(
          kvarn.Add("ZelAttributeValueBoolean", {"TableTypeCode", "TableCode", "AttributeCode", "AttributeValue"})) {}

// Readers is sized to one list per unit before the loop because buildOrganizations appends to
// Readers[unit] and buildEstates of the same unit reads it.
void TLokraDemoBackOffice::Build() {
    buildTypes();
    buildRegions();
    mModel.Readers.resize(mModel.Scale);
    for (int unit = 0; unit < mModel.Scale; ++unit)
        buildUnit(unit);
}

// A negative subCode is stored as null; owner and ACL node are always 0, and the creation time is
// midnight UTC four years before Today.
void TLokraDemoBackOffice::addObject(int tableTypeCode, int code, int subCode, const QString& description) {
    const std::optional<int> sub = subCode >= 0 ? std::optional<int>(subCode) : std::nullopt;
    mObjects.Add(tableTypeCode, code, sub, 0, 0, description, mModel.Today.addYears(-4).startOfDay(Qt::UTC));
}

void TLokraDemoBackOffice::buildTypes() {
    // The pictures of electricity, district heating, district cooling, cold
    // and hot water (the program's image indexes 40-44).
    constexpr int kTypeImages[] = {40, 41, 42, 43, 44};
    // Groups and classes share codes and names; every media type has its own.
    const struct {
        int code;
        const char* name;
        const char* unit;
    } groups[] = {
        {1, "El", "kWh"}, {2, "Värme", "MWh"}, {3, "Kyla", "MWh"}, {4, "Vatten", "m³"}, {5, "Temperatur", "°"}};
    for (const auto& g : groups) {
        mTypeGroups.Add(g.code, g.name, g.unit);
        mTypeClasses.Add(g.code, g.name, g.unit);
    }
    // Type codes equal the media values from 1 up to Temperature; kTypeImages[media - 1] stays in
    // range only while the media before Temperature number at most five.
    for (int media = 1; media <= int(TLokraDemoMedia::Temperature); ++media) {
        const TLokraDemoMediaInfo& info = LokraDemoMediaInfo(TLokraDemoMedia(media));
        const bool temperature = info.Media == TLokraDemoMedia::Temperature;
        // Only district heating gets UseDegreeDayCorrection 1; each type is a single point with
        // conversion factor 1, and its class code is the same as its group code.
        mTypes.Add(media, info.Name, info.Unit, info.GroupCode, 1.0, 1, 0,
                   info.Media == TLokraDemoMedia::DistrictHeating ? 1 : 0, info.GroupCode);
        // Each type's picture ("ImageIndex för ikon"); 46 also marks the
        // degree-day type the program looks for at start.
        const int image = temperature ? 46 : kTypeImages[media - 1];
        mIntegerAttributes.Add(kTypeType, media, int(daTypeImageIndex), image);
    }
    // The product's attributes, as the program registers them at start.
    const struct {
        TLokraDemoAttribute code;
        int tableType;
        int type;  // 1 integer, 5 Boolean
        const char* name;
        const char* display;
    } attributes[] = {
        {daPointMajor, kPointType, 5, "ConsumptionPointMajor", "Större förbrukningspunkt"},
        {daPointMinor, kPointType, 1, "ConsumptionPointMinor", "Mindre förbrukningspunkt"},
        {daPointCheckListLevel, kPointType, 1, "ConsumptionPointCheckListLevel", "Avvikelse för kontroll-lista"},
        {daPointCheckListLevelMonth, kPointType, 1, "ConsumptionPointCheckListLevelMonth",
         "Månadsavvikelse för kontroll-lista"},
        {daPointCounterTypeNumber, kPointType, 1, "ConsumptionPointCounterTypeNumber", "Mätartypnummer"},
        {daTypeImageIndex, kTypeType, 1, "ConsumptionPointTypeImageIndex", "ImageIndex för ikon"},
        {daTypeCheckListLevel, kTypeType, 1, "ConsumptionPointTypeCheckListLevel", "Avvikelse för kontroll-lista"},
        {daTypeCheckListLevelMonth, kTypeType, 1, "ConsumptionPointTypeCheckListLevelMonth",
         "Månadsavvikelse för kontroll-lista"},
        {daGroupCheckListLevel, kGroupType, 1, "ConsumptionPointTypeGroupCheckListLevel",
         "Avvikelse för kontroll-lista"},
        {daGroupCheckListLevelMonth, kGroupType, 1, "ConsumptionPointTypeGroupCheckListLevelMonth",
         "Månadsavvikelse för kontroll-lista"},
    };
    // Sequence counts from 1 within each run of equal table types, so the point attributes get 1
    // to 5, the type attributes 1 to 3 and the group attributes 1 and 2; a table type appearing
    // again after another would restart at 1, so the list must keep each table type together.
    int sequence = 0, lastTableType = 0;
    for (const auto& a : attributes) {
        sequence = a.tableType == lastTableType ? sequence + 1 : 1;
        lastTableType = a.tableType;
        mAttributes.Add(int(a.code), a.name, a.type, a.display, mModel.Today.addYears(-4).startOfDay(Qt::UTC));
        mAttributeTableTypes.Add(a.tableType, int(a.code), sequence, 1);
    }
}

// Two top regions with a null parent and three subregions: codes 3 and 4 under region 1, code 5
// under region 2, matching the subregion choice in buildOrganizations.
void TLokraDemoBackOffice::buildRegions() {
    const QDateTime created = mModel.Today.addYears(-6).startOfDay(Qt::UTC);
    mRegions.Add(1, Null, "1", "Region Öst", created);
    mRegions.Add(2, Null, "2", "Region Väst", created);
    mRegions.Add(3, 1, "11", "Östergötland", created);
    mRegions.Add(4, 1, "12", "Uppland", created);
    mRegions.Add(5, 2, "21", "Västra Götaland", created);
}

void TLokraDemoBackOffice::buildUnit(int unit) {
    buildOrganizations(unit);
    buildEstates(unit);
}

void TLokraDemoBackOffice::buildOrganizations(int unit) {
    const TLokraDemoMunicipality& town = LokraDemoNames::Municipality(unit);
    const QString city = QString::fromUtf8(town.Name);
    const QString domain = mailName(city) + QStringLiteral(".se");
    const QString first = mRandom.Pick(LokraDemoNames::FirstNames());
    const QString last = mRandom.Pick(LokraDemoNames::LastNames());
    const QString first2 = mRandom.Pick(LokraDemoNames::FirstNames());
    const QString last2 = mRandom.Pick(LokraDemoNames::LastNames());
    // Three counter readers (one of them also a company), three companies, and one of neither kind.
    const struct {
        QString name;
        QString lastName;
        int subCode;
        QString contact;
    } organizations[] = {
        {first, last, 2, QString()},
        {QStringLiteral("Mätarservice i %1 AB").arg(city), QString(), 2, first2 + u' ' + last2},
        {QStringLiteral("%1 Energi AB").arg(city), QString(), 3, QStringLiteral("Kundtjänst")},
        {QStringLiteral("Bostadsbolaget i %1 AB").arg(city), QString(), 1, QStringLiteral("Förvaltningen")},
        {QStringLiteral("%1 kommun").arg(genitive(city)), QString(), 1, QStringLiteral("Lokalförsörjningen")},
        {QStringLiteral("Fastighets AB %1").arg(mRandom.Pick(LokraDemoNames::LastNames())), QString(), 1, QString()},
        {QStringLiteral("%1 villaägareförening").arg(genitive(city)), QString(), 0, QString()},
    };
    // Even units go to region 1 and odd units to region 2; even units alternate subregions by unit
    // % 4 / 2, so units 0 and 4 get 3 and unit 2 gets 4, while odd units always get 5.
    const int region = unit % 2 == 0 ? 1 : 2;
    const int subRegion = region == 1 ? 3 + unit % 4 / 2 : 5;
    for (const auto& o : organizations) {
        // The code counter runs across all units, so organization codes are unique over the whole
        // build.
        const int code = mNextOrganization++;
        const QString street = mRandom.Pick(LokraDemoNames::Streets()) + u' ' + QString::number(mRandom.Int(1, 60));
        const int zip = town.ZipBase + mRandom.Int(0, 40);
        // Formats a five-digit zip as "NNN NN" with the tail zero-padded: 58105 becomes "581 05".
        const QString zipText = QString::number(zip / 100) + u' ' + QString::number(zip % 100).rightJustified(2, u'0');
        // Only entries with a last name are persons; they get a mobile number and no web address,
        // companies the opposite.
        const bool person = !o.lastName.isEmpty();
        // A company's own domain from its name without the company form: "linkopingenergi.se".
        QStringList words = o.name.split(u' ');
        words.removeAll(QStringLiteral("AB"));
        words.removeAll(QStringLiteral("i"));
        const QString mail =
            person ? mailName(o.name + u'.' + o.lastName) + u'@' + domain
                   : QStringLiteral("info@") + mailName(words.mid(0, 2).join(QString())) + QStringLiteral(".se");
        mOrganizations.Add(
            code, o.name, street, zipText, city, "Sverige", phone(mRandom, town.AreaCode), o.contact, o.lastName,
            QStringLiteral("556%1-%2").arg(mRandom.Digits(3), mRandom.Digits(4)),
            person ? QStringLiteral("070-") + mRandom.Digits(3) + u' ' + mRandom.Digits(2) + u' ' + mRandom.Digits(2)
                   : QString(),
            mail, person ? QString() : QStringLiteral("https://www.") + mail.section(u'@', 1), 0, region, subRegion,
            mModel.Today.addYears(-4).startOfDay(Qt::UTC), o.subCode);
        // trimmed() drops the trailing space left when lastName is empty.
        addObject(kOrganizationType, code, o.subCode, (o.name + u' ' + o.lastName).trimmed());
        // Bit 2 of the subcode marks a counter reader, so subcodes 2 and 3 are recorded;
        // buildEstates assigns estates only to these.
        if (o.subCode & 2) mModel.Readers[unit].push_back({code, o.subCode, o.name, o.lastName});
    }
}

void TLokraDemoBackOffice::buildEstates(int unit) {
    const TLokraDemoMunicipality& town = LokraDemoNames::Municipality(unit);
    const std::vector<TLokraDemoOrganization>& readers = mModel.Readers[unit];
    // Which metered points are special: inactive, with two active counters, with a replaced counter.
    std::vector<int> slotOrder(kPointsPerUnit - 10);
    for (int i = 0; i < int(slotOrder.size()); ++i)
        slotOrder[i] = i + 10;
    for (int i = int(slotOrder.size()) - 1; i > 0; --i)
        std::swap(slotOrder[i], slotOrder[mRandom.Int(0, i)]);
    // True when slot lies in slotOrder[from, from + count); the three ranges do not overlap, so a
    // slot is special in at most one way.
    const auto special = [&](int slot, int from, int count) {
        return std::find(slotOrder.begin() + from, slotOrder.begin() + from + count, slot) !=
               slotOrder.begin() + from + count;
    };
    QSet<QString> designations;
    int slot = 0;
    const QStringList& districts = LokraDemoNames::Districts();
    for (int e = 0; e < kEstatesPerUnit; ++e) {
        const int estate = mNextEstate++;
        // Splits the estates into consecutive blocks per reader: with three readers and, say, 12
        // estates, estates 0–3 get reader 0, 4–7 reader 1 and 8–11 reader 2. It needs
        // Readers[unit] to be non-empty.
        const int reader = readers[e * int(readers.size()) / kEstatesPerUnit].Code;
        const QString district = districts[(e + unit * 7) % districts.size()];
        QString block, aunit, designation;
        // About 85 % of the designations take the form "District block:unit" and the rest
        // "District unit"; the loop redraws until the designation is new within this unit, since
        // the set is local to the call.
        const bool colon = !mRandom.Chance(0.15);
        do {
            block = QString::number(mRandom.Int(1, 30));
            aunit = QString::number(mRandom.Int(1, 40));
            designation = district + u' ' + (colon ? block + u':' + aunit : aunit);
        } while (designations.contains(designation));
        designations.insert(designation);
        // Every fourth estate, starting with e = 1, gets a nickname, rotated by unit.
        const QString nickName =
            e % 4 == 1 ? LokraDemoNames::NickNames()[(e / 4 + unit) % LokraDemoNames::NickNames().size()] : QString();
        const QDate built(mRandom.Int(1925, 2015), mRandom.Int(1, 12), 1);
        // Block and the ":" character are stored only in the colon form; every estate starts on
        // 1980-01-01.
        mEstates.Add(estate, town.CountyCode, town.MunicipalityCode, district, colon ? block : QString(), aunit,
                     colon ? QStringLiteral(":") : QString(), nickName, 1, built.startOfDay(Qt::UTC),
                     QDate(1980, 1, 1).startOfDay(Qt::UTC));
        addObject(kEstateType, estate, -1,
                  nickName.isEmpty() ? designation : designation + QStringLiteral(" (") + nickName + u')');

        std::vector<int> buildings;
        // Estates with e % 4 == 0 get two buildings, lettered A and B; the others get only A.
        const int buildingCount = e % 4 == 0 ? 2 : 1;
        for (int b = 0; b < buildingCount; ++b) {
            const int building = mNextBuilding++;
            buildings.push_back(building);
            // The building number is the building code padded to three digits; the coordinates lie
            // within ±4000 of the town's own coordinates.
            mBuildings.Add(building, estate, mRandom.Pick(LokraDemoNames::BuildingNames()),
                           QString::number(building).rightJustified(3, u'0'), QString(QChar(u'A' + b)),
                           double(town.East + mRandom.Int(-4000, 4000)), double(town.North + mRandom.Int(-4000, 4000)),
                           built.startOfDay(Qt::UTC), 1);
            addObject(kBuildingType, building, -1, QString(QChar(u'A' + b)) + u' ' + QStringLiteral("Hus"));
        }

        // The first half of the estates get two addresses, the rest one.
        const int addressCount = e < kEstatesPerUnit / 2 ? 2 : 1;
        for (int a = 0; a < addressCount; ++a) {
            const int address = mNextAddress++;
            mAddresses.Add(estate, address, mRandom.Pick(LokraDemoNames::Streets()),
                           QString::number(mRandom.Int(1, 99)),
                           mRandom.Chance(0.2) ? QString(QChar(u'A' + mRandom.Int(0, 3))) : QString(),
                           town.ZipBase + mRandom.Int(0, 60), 1);
            // Five points an address: electricity, heating and cold water, and two more.
            const TLokraDemoMedia extras[] = {TLokraDemoMedia::El, TLokraDemoMedia::El, TLokraDemoMedia::HotWater,
                                              TLokraDemoMedia::HotWater, TLokraDemoMedia::DistrictCooling};
            // The two extra picks favour electricity and hot water (each 2 in 5) over district
            // cooling (1 in 5); the first address of each unit trades its fifth point for the one
            // temperature point.
            TLokraDemoMedia media[] = {TLokraDemoMedia::El, TLokraDemoMedia::DistrictHeating,
                                       TLokraDemoMedia::ColdWater, mRandom.Pick(extras), mRandom.Pick(extras)};
            if (e == 0 && a == 0) media[4] = TLokraDemoMedia::Temperature;
            for (const TLokraDemoMedia m : media) {
                // Address a is placed in building a modulo the count: with two buildings, address
                // 0 goes to A and address 1 to B; with one building, both go to A.
                const int building = buildings[a % buildings.size()];
                buildPoint(unit, m, address, reader);
                // This reference into Points stays valid through the addCounter calls below, which
                // only append to Counters.
                TLokraDemoPoint& point = mModel.Points.back();
                const int pointIndex = int(mModel.Points.size()) - 1;
                if (m != TLokraDemoMedia::Temperature) {
                    // Drawn for every non-temperature point before the special checks, so the
                    // order of random draws does not depend on the point's kind.
                    const QDate start(2000 + mRandom.Int(0, 15), mRandom.Int(1, 12), 1);
                    // An inactive point has a single counter stopped 120 to 700 days before Today.
                    if (special(slot, 0, kInactivePoints)) {
                        point.Active = false;
                        addCounter(pointIndex, mModel.Today.addDays(-mRandom.Int(120, 700)), 1, QString());
                    } else if (special(slot, kInactivePoints, kTwoCounterPoints)) {
                        addCounter(pointIndex, QDate(), 0.5, QStringLiteral("1"));
                        addCounter(pointIndex, QDate(), 0.5, QStringLiteral("2"));
                    } else if (special(slot, kInactivePoints + kTwoCounterPoints, kReplacedCounterPoints)) {
                        addCounter(pointIndex, mModel.Today.addDays(-mRandom.Int(400, 1100)), 1, QString());
                        addCounter(pointIndex, QDate(), 1, QString());
                        mModel.Counters.back().StartDate = mModel.Counters[mModel.Counters.size() - 2].StopDate;
                    } else {
                        addCounter(pointIndex, QDate(), 1, QString());
                    }
                    for (int counter : point.Counters)
                        if (!mModel.Counters[counter].StartDate.isValid()) mModel.Counters[counter].StartDate = start;
                }
                // An inactive point stops when its only counter stops; active points get an
                // invalid date.
                const QDate stop = point.Active ? QDate() : mModel.Counters[point.Counters.front()].StopDate;
                const TLokraDemoMediaInfo& info = LokraDemoMediaInfo(m);
                const QString name = mRandom.Pick(LokraDemoNames::PointNames(int(m)));
                // Every point starts on 2000-01-01; about 10 % get a comment and 30 % a system
                // number from 1 to 99, the others null; servicing and placement building are the
                // same.
                mPoints.Add(point.Code, name, pointNumber(m), address, LokraDemoTypeCode(m), 0, 0, 0,
                            QDate(2000, 1, 1).startOfDay(Qt::UTC), stop.startOfDay(Qt::UTC),
                            mRandom.Chance(0.1) ? mRandom.Pick(LokraDemoNames::CounterComments()) : QString(),
                            mRandom.Chance(0.3) ? std::optional<int>(mRandom.Int(1, 99)) : std::nullopt, 0, 1, 0, 0, 0,
                            0, building, building, point.Active ? 1 : 0, 0);
                mEstatePoints.Add(estate, point.Code);
                addObject(kPointType, point.Code, -1,
                          QString::fromUtf8(info.Name) + QStringLiteral(" (") + QString::fromUtf8(info.Unit) +
                              QStringLiteral(") ") + name);
                // Random point attributes: about 7 % get check-list level 30, 15 % a counter-type
                // number from 1 to 9, and 3 % the major flag.
                if (mRandom.Chance(0.07))
                    mIntegerAttributes.Add(kPointType, point.Code, int(daPointCheckListLevel), 30);
                if (mRandom.Chance(0.15))
                    mIntegerAttributes.Add(kPointType, point.Code, int(daPointCounterTypeNumber), mRandom.Int(1, 9));
                if (mRandom.Chance(0.03)) mBooleanAttributes.Add(kPointType, point.Code, int(daPointMajor), 1);
                // Only non-temperature points advance the slot, so the temperature point is never
                // special and the slots line up with slotOrder.
                if (m != TLokraDemoMedia::Temperature) ++slot;
            }
        }
    }
}

void TLokraDemoBackOffice::buildPoint(int unit, TLokraDemoMedia media, int address, int reader) {
    TLokraDemoPoint point;
    // Codes are the 1-based position, so a point's index in mModel.Points is its code minus 1.
    point.Code = int(mModel.Points.size()) + 1;
    point.Unit = unit;
    point.Media = media;
    point.AddressCode = address;
    point.ReaderCode = reader;
    const TLokraDemoMediaInfo& info = LokraDemoMediaInfo(media);
    // Log-uniform: many small points, a few large ones.
    point.Base = info.BaseMin > 0 ? info.BaseMin * std::pow(info.BaseMax / info.BaseMin, mRandom.Real()) : 0;
    mModel.Points.push_back(point);
}

QString TLokraDemoBackOffice::pointNumber(TLokraDemoMedia media) {
    switch (media) {
    case TLokraDemoMedia::El: {
        // Grid-owner facility ids: mostly 18 characters, some in the older 17-character or "MMO" form.
        const double kind = mRandom.Real();
        // About 5 % get 17 characters, 5 % the "MMO" prefix with 12 more digits, and the rest 18
        // characters.
        if (kind < 0.05) return QStringLiteral("735999") + mRandom.Digits(11);
        if (kind < 0.1) return QStringLiteral("MMO735999") + mRandom.Digits(12);
        return QStringLiteral("735999") + mRandom.Digits(12);
    }
    case TLokraDemoMedia::DistrictHeating:
    case TLokraDemoMedia::DistrictCooling: return QStringLiteral("FV-") + mRandom.Digits(6);
    case TLokraDemoMedia::ColdWater:
    case TLokraDemoMedia::HotWater: return QStringLiteral("VA-") + mRandom.Digits(7);
    case TLokraDemoMedia::Temperature: return QStringLiteral("T-") + mRandom.Digits(4);
    }
    // Reached only for a media value outside the cases above.
    return QString();
}

void TLokraDemoBackOffice::addCounter(int point, const QDate& stopDate, double share, const QString& groupOrder) {
    TLokraDemoPoint& p = mModel.Points[point];
    const TLokraDemoMediaInfo& info = LokraDemoMediaInfo(p.Media);
    TLokraDemoCounter counter;
    // Codes are the 1-based position in Counters, and the index stored in p.Counters (the size
    // before push_back) is therefore the code minus 1.
    counter.Code = int(mModel.Counters.size()) + 1;
    counter.Point = point;
    counter.StopDate = stopDate;
    counter.Share = share;
    counter.GroupOrder = groupOrder;
    counter.Decimals = mRandom.Int(info.DecimalsMin, info.DecimalsMax);
    // About one electricity counter in ten gets constant 10.
    counter.Constant = p.Media == TLokraDemoMedia::El && mRandom.Chance(0.1) ? 10 : 1;
    // "E" for electricity, "K" for media ordered up to district cooling in the enum, "V" for the
    // rest.
    const char prefix = p.Media == TLokraDemoMedia::El ? 'E' : p.Media <= TLokraDemoMedia::DistrictCooling ? 'K' : 'V';
    counter.Number = QChar::fromLatin1(prefix) + mRandom.Digits(8);
    if (mRandom.Chance(0.1)) counter.Number2 = QStringLiteral("Plomb ") + mRandom.Digits(5);
    // Grouped counters are "Mätare" followed by their order; an ungrouped counter with a stop date
    // on an active point (the replaced one) is "Gammal mätare", and any other ungrouped counter,
    // including the counter of an inactive point, is "Huvudmätare".
    counter.Name = groupOrder.isEmpty() ? (stopDate.isValid() && p.Active ? QStringLiteral("Gammal mätare")
                                                                          : QStringLiteral("Huvudmätare"))
                                        : QStringLiteral("Mätare ") + groupOrder;
    if (mRandom.Chance(0.15)) counter.Comment = mRandom.Pick(LokraDemoNames::CounterComments());
    p.Counters.push_back(int(mModel.Counters.size()));
    mModel.Counters.push_back(counter);
}

void TLokraDemoBackOffice::WriteCounters() {
    for (const TLokraDemoCounter& c : mModel.Counters) {
        const TLokraDemoPoint& p = mModel.Points[c.Point];
        // The reader comes from the counter's point; ConsumptionReadings and Backwards are
        // whatever the model records hold when this runs, as this file never sets them. Correction
        // counter, automatic counter and IsUTC are 0, and Sign is 1.
        mCounters.Add(c.Code, c.Name, c.Number, c.Number2, p.ReaderCode, c.Constant, c.ConsumptionReadings, 0, 1,
                      c.Backwards, c.StartDate.startOfDay(Qt::UTC), c.StopDate.startOfDay(Qt::UTC), c.Comment, 0,
                      c.GroupOrder, c.Decimals, 0, 0, 0);
        // The link row uses the point's code, not its index.
        mPointCounters.Add(p.Code, c.Code);
    }
}
