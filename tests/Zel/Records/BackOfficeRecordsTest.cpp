// Behaviour of the back-office and meter-reading records that needs no
// database: display names, list statements, empty values, captions and the
// names of reading statuses and synchronisation types.
#include "LokraAdmin/Records/DatabaseLokra.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/DatabaseZelConsumption.h"
#include "Zel/Records/DatabaseZelCountryParts.h"
#include "Zel/Records/DatabaseZelEstate.h"
#include "Zel/Records/DatabaseZelOrganization.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "tests/support/QtPrinters.h"

#include <functional>

#include <gtest/gtest.h>

namespace {
// Converts a UTF-8 literal to QString, so expected texts with å, ä and ö in this source compare
// equal to the QStrings the records build.
QString u8(const char* text) { return QString::fromUtf8(text); }
}  // namespace

// Each case builds a fresh record through its own factory and compares GetDisplayName, so no case
// sees the fields set by another. The estate cases show how the parts combine: District, then
// Block and EstateChar and AUnit run together as "1:5", then NickName in parentheses.
TEST(BackOfficeDisplayNames, Cases) {
    struct Case {
        const char* what;
        // Every lambda returns the unique_ptr of its own derived class, which converts to
        // unique_ptr<TZelItem>, so one table holds every record kind.
        std::function<std::unique_ptr<TZelItem>()> make;
        const char* expected;
    } cases[] = {
        {"estate with block", [] {
             auto e = TEstate::New();
             e->District = "Trakt"; e->Block = "1"; e->EstateChar = ":"; e->AUnit = "5"; e->NickName = "Skolan";
             return e; }, "Trakt 1:5 (Skolan)"},
        {"estate without estate char", [] {
             auto e = TEstate::New();
             e->District = "Trakt"; e->Block = "1"; e->AUnit = "5"; e->NickName = "Skolan";
             // With EstateChar empty the Block is dropped as well: the name is "Trakt 5", not
             // "Trakt 15" or "Trakt 1 5".
             return e; }, "Trakt 5 (Skolan)"},
        {"estate without nickname", [] {
             auto e = TEstate::New();
             e->District = u8("Kvarnängen"); e->Block = "3"; e->EstateChar = ":"; e->AUnit = "12";
             return e; }, "Kvarnängen 3:12"},
        {"building with one house number", [] {
             auto b = TBuilding::New();
             b->HouseNumber = "A"; b->Name = "Hus";
             return b; }, "A Hus"},
        {"building with second and third numbers only", [] {
             auto b = TBuilding::New();
             b->HouseNumber2 = "B"; b->HouseNumber3 = "C"; b->Name = "Hus";
             // An empty HouseNumber leaves no gap: the numbers that are present are joined by
             // single spaces ahead of the name.
             return b; }, "B C Hus"},
        {"building without numbers", [] {
             auto b = TBuilding::New();
             b->Name = "Panncentral";
             return b; }, "Panncentral"},
        {"address", [] {
             auto a = TEstateAddress::New();
             a->AddressName = u8("Storgatan"); a->AddressNumber = "12"; a->AddressLetter = "B";
             return a; }, "Storgatan 12B"},
        {"counter in a group", [] {
             auto c = TCounter::New();
             c->CounterGroupOrder = "2"; c->CounterNumber = "M-17"; c->Name = u8("Värme"); c->Comment = "källare";
             return c; }, "2: M-17 Värme källare"},
        {"counter without group", [] {
             auto c = TCounter::New();
             c->CounterNumber = "M-17"; c->Name = "El";
             // With no CounterGroupOrder there is no "n: " prefix, but the empty Comment still
             // leaves a space after the name, hence the trailing blank in "M-17 El ".
             return c; }, "M-17 El "},
        {"organization", [] {
             auto o = TOrganization::New();
             o->Name = "Anna"; o->LastName = u8("Ödman");
             return o; }, "Anna Ödman"},
        {"organization without last name", [] {
             auto o = TZelItemCounterReader::New();
             o->Name = u8("Avläsarna AB");
             // A counter-reader record uses the organization form of the name: with LastName
             // empty, no space is added after Name.
             return o; }, "Avläsarna AB"},
        {"region", [] {
             auto r = TZelRegion::New();
             r->Name = "Norr";
             return r; }, "Norr"},
        {"route", [] {
             auto r = TZelRoute::New();
             r->Name = "Runda 1";
             return r; }, "Runda 1"},
        {"route item", [] { return TZelRouteItem::New(); }, ""},
        {"reading", [] { return TReading::New(); }, ""},
        {"sync log", [] { return TSyncLog::New(); }, ""},
        {"counter reading", [] { return TCounterReading::New(); }, ""},
        {"estate name keeps the base text", [] { return TEstateName::New(); }, "GetDisplayName saknas för TEstateName"},
    };
    // c.what is streamed into the failure message, so a failing row names its case. Route item,
    // reading, sync log and counter reading give an empty name. TEstateName keeps the base class's
    // fallback text.
    for (const Case& c : cases) EXPECT_EQ(c.make()->GetDisplayName(), u8(c.expected)) << c.what;
}

// Without a loaded type list every point shows " Name/number"; the number is
// shortened only in the two exact shapes.
TEST(BackOfficeDisplayNames, ConsumptionPointWithoutTypeList) {
    // The expectations hold only while no type list is loaded in this process. ASSERT stops the
    // test instead of comparing against names built with a list.
    ASSERT_EQ(ConsumptionPointTypeList(), nullptr);
    // Shortening cuts only an 18-digit number starting "735999", or that number with an "MMO"
    // prefix, to its last 12 digits: "MMO735999123456789012" becomes "123456789012". Seventeen
    // digits, another prefix such as "735998", or shorten == false leave the number as it is. An
    // empty number still gives the "/".
    struct Case {
        const char* number;
        bool shorten;
        const char* expected;
    } cases[] = {
        {"735999123456789012", false, " Huset/735999123456789012"},
        {"735999123456789012", true, " Huset/123456789012"},
        {"73599912345678901", true, " Huset/73599912345678901"},
        {"MMO735999123456789012", true, " Huset/123456789012"},
        {"MMO73599912345678901", true, " Huset/MMO73599912345678901"},
        {"735998123456789012", true, " Huset/735998123456789012"},
        {"", false, " Huset/"},
    };
    auto point = TConsumptionPoint::New();
    point->Name = "Huset";
    // A type code is set, yet with no type list loaded nothing of the type appears in any of the
    // expected names.
    point->ConsumptionPointTypeCode = 3;
    for (const Case& c : cases) {
        // The same point is reused, so only the number differs between cases.
        point->ConsumptionPointNumber = c.number;
        EXPECT_EQ(point->GetConsumptionPointDisplayName(c.shorten, false), c.expected) << c.number;
    }
    point->ConsumptionPointNumber = "735999123456789012";
    // GetDisplayName gives the unshortened form of the number.
    EXPECT_EQ(point->GetDisplayName(), " Huset/735999123456789012");
}

// The program makes every object visible at start: the texts with "1=1".
TEST(BackOfficeRecords, ListStatements) {
    // The statement texts depend on this global setting. The test sets it itself rather than
    // relying on program start-up, so the results don't depend on the order tests run in.
    SetAllObjectsVisible(true);
    // Each case pairs the keys statement, which has key columns only, with the values statement.
    // The values statement adds a JournalCount subquery that counts ZelJournal rows with the
    // class's table type code, for example 75 for consumption points. Only the secured records,
    // ConsumptionPoint and Organization here, join their ZelObject row for owner, ACL node and
    // account type group. Route items have a two-column key and no journal count. TEstateName has
    // no keys statement and returns an error text instead.
    struct Case {
        std::function<std::unique_ptr<TZelItem>()> make;
        const char* keys;
        const char* values;
    } cases[] = {
        {[] { return TConsumptionPoint::New(); }, "select k.ConsumptionPointCode from ConsumptionPoint k where 1=1",
         "select k.ConsumptionPointCode,k.Name,k.ConsumptionPointNumber,k.ConsumptionPointNumber2,"
         "k.ConsumptionPointNumber3,k.AddressCode,k.ConsumptionPointTypeCode,k.SubConsumptionPoint,"
         "k.SumConsumptionPoint,k.SubSumConsumptionPoint,k.StartDate,k.StopDate,k.Comment,k.SysNumber,k.CounterType,"
         "k.Sign,k.VirtualConsumptionPoint,k.GeneratorConsumptionPoint,k.DayPartPrecision,k.DayPartsPerDay,"
         "k.NonAdditive,k.ServicingBuildingCode,k.PlacementBuildingCode,k.Active,"
         "k.LastRefreshOfEstateConsumptionPoint,k.LastRefreshOfWarmWaterPart,k.LastRefreshOfSignature,"
         "k.VirtualUseCostsFromGenerator,(select count(*) from ZelJournal j where j.TableTypeCode=75 and "
         "j.TableCode=k.ConsumptionPointCode) as JournalCount,o.OwnerUserID,o.ACLNodeCode,o.AccountTypeGroupCode "
         "from ConsumptionPoint k,ZelObject o where 1=1 and o.TableTypeCode=75 and "
         "o.TableCode=k.ConsumptionPointCode"},
        {[] { return TOrganization::New(); }, "select k.OrganizationCode from Organization k where 1=1",
         "select k.OrganizationCode,k.Name,k.Address1,k.Address2,k.ZipCode,k.City,k.Country,k.Phone,k.Fax,k.Contact,"
         "k.LastName,k.OrganizationNumber,k.OrganizationReferenceNumber,k.ParentOrganizationCode,k.Comment,k.Title,"
         "k.Department,k.StreetAddress,k.CareOf,k.MobilePhone,k.Pager,k.HomePhone,k.MailAddress,k.URLAddress,"
         "k.UseMailReports,k.RegionCode,k.SubRegionCode,k.CreateDate,k.CreateUserID,k.ModifyDate,k.ModifyUserID,"
         "k.ReportDate,k.ReportUserID,k.TableSubCode,(select count(*) from ZelJournal j where j.TableTypeCode=56 "
         "and j.TableCode=k.OrganizationCode) as JournalCount,o.OwnerUserID,o.ACLNodeCode,o.AccountTypeGroupCode "
         "from Organization k,ZelObject o where 1=1 and o.TableTypeCode=56 and o.TableCode=k.OrganizationCode"},
        {[] { return TZelRoute::New(); }, "select k.ZelRouteCode from ZelRoute k where 1=1",
         "select k.ZelRouteCode,k.OrganizationCode,k.DefaultRoute,k.Name,k.Comment,(select count(*) from ZelJournal j "
         "where j.TableTypeCode=120 and j.TableCode=k.ZelRouteCode) as JournalCount from ZelRoute k where 1=1"},
        {[] { return TZelRouteItem::New(); }, "select k.ZelRouteCode,k.RouteItemCode from ZelRouteItem k where 1=1",
         "select k.ZelRouteCode,k.RouteItemCode,k.SequenceNumber from ZelRouteItem k where 1=1"},
        {[] { return TReading::New(); }, "select k.ReadingCode from Reading k where 1=1",
         "select k.ReadingCode,k.SyncDate,k.StatusCode,k.CounterCode,k.ReadingDate,k.Reading,k.WrapAround,"
         "k.NewCounter,k.NewCounterNumber,k.NewCounterNumber2,k.NewCounterNumber3,k.NewConstant,"
         "k.WrapAroundBeforeChange,k.StopReading,k.StartReading,k.NewCounterDate,k.CounterNumber,k.InputDeviceKey,"
         "k.ExternalFileName,(select count(*) from ZelJournal j where j.TableTypeCode=106 and "
         "j.TableCode=k.ReadingCode) as JournalCount from Reading k where 1=1"},
        {[] { return TSyncLog::New(); }, "select k.SyncLogCode from SyncLog k where 1=1",
         "select k.SyncLogCode,k.SyncTypeCode,k.StartTime,k.UserID,k.StopTime,k.CounterReaderOrganizationCode,"
         "k.Comment,(select count(*) from ZelJournal j where j.TableTypeCode=107 and j.TableCode=k.SyncLogCode) as "
         "JournalCount from SyncLog k where 1=1"},
        {[] { return TEstateName::New(); }, "Internt fel: GetAllKeysSQL not implemented in TEstateName",
         "select k.EstateCode,k.Name,(select count(*) from ZelJournal j where j.TableTypeCode=166 and "
         "j.TableCode=k.EstateCode) as JournalCount from EstateName k where 1=1"},
    };
    for (const Case& c : cases) {
        auto item = c.make();
        EXPECT_EQ(item->GetAllKeysSQL(), c.keys);
        EXPECT_EQ(item->GetAllValuesSQL(), c.values);
    }
}

// The three organization kinds share the Organization table. They differ only by a bit filter on
// the TableSubCode of their ZelObject row.
TEST(BackOfficeRecords, OrganizationKindsFilterOnTheirSubCodeBits) {
    SetAllObjectsVisible(true);
    // This is the baseline: the plain organization's values statement, with no sub-code filter
    // appended.
    const QString organizationValues = TOrganization::New()->GetAllValuesSQL();
    // The filter ANDs the companion row's TableSubCode with the class's bits and keeps rows where
    // any bit is shared. With subCode 2, a row with sub code 3 matches, since 3 & 2 = 2. With -1
    // every bit is set, so any positive sub code matches. The spacing inside the literal must
    // match the generated text character for character.
    auto condition = [](int subCode) {
        return QStringLiteral(" and ((select TableSubCode        from ZelObject l        where l.TableTypeCode=56"
                              "             and l.TableCode=k.OrganizationCode     ) & %1)>0")
            .arg(subCode);
    };
    struct Case {
        std::function<std::unique_ptr<TOrganization>()> make;
        int subCode;         // the class's bits, in the filter and a new record's TableSubCode
        int companionCode;   // what a new record writes into its companion row
    } cases[] = {
        {[] { return TZelItemOrganization::New(); }, -1, 0},
        {[] { return TZelItemCompany::New(); }, 1, 1},
        {[] { return TZelItemCounterReader::New(); }, 2, 2},
    };
    for (const Case& c : cases) {
        auto item = c.make();
        EXPECT_EQ(item->GetTableName(), "Organization");
        // The generic organization kind has -1 in TableSubCode but writes 0 into its companion
        // row. Companies and counter readers write their own bit.
        EXPECT_EQ(item->TableSubCode, c.subCode);
        EXPECT_EQ(item->ZelObjectTableSubCode(), c.companionCode);
        EXPECT_EQ(item->GetAllValuesSQL(), organizationValues + condition(c.subCode));
        // A row read with other bits does not change which rows the class lists.
        item->TableSubCode = 3;
        // The keys statement carries the same filter as the values statement, so both statements
        // select the same rows for a class.
        EXPECT_EQ(item->GetAllKeysSQL(),
                  QStringLiteral("select k.OrganizationCode from Organization k where 1=1") + condition(c.subCode));
    }
    // The plain class has the same -1/0 pair as TZelItemOrganization, yet its values statement,
    // the baseline above, has no filter.
    auto plain = TOrganization::New();
    EXPECT_EQ(plain->TableSubCode, -1);
    EXPECT_EQ(plain->ZelObjectTableSubCode(), 0);
}

// noValue, noValueCurrency, NullDate and -1.0 are the in-memory empty markers. EmptyValuesAsStored
// shows these markers stored as NULL, while 0 and false are real values.
TEST(BackOfficeRecords, NewRecordsStartWithTheirEmptyValues) {
    auto estate = TEstate::New();
    // A new estate starts on 1980-01-01 rather than on NullDate, and GetStartDate returns that
    // same date.
    EXPECT_EQ(estate->StartDate, ZelDateTime(1980, 1, 1));
    EXPECT_EQ(estate->StopDate, NullDate());
    EXPECT_EQ(estate->GetStartDate(), ZelDateTime(1980, 1, 1));
    EXPECT_TRUE(estate->Active);
    EXPECT_EQ(estate->RentLeaseSite, noValueCurrency);
    EXPECT_EQ(estate->EstateCode, noValue);

    auto counter = TCounter::New();
    // A counter starts with constant 1.0, sign 1 and two decimals. Only CounterReader and StopDate
    // start empty.
    EXPECT_DOUBLE_EQ(counter->Constant, 1.0);
    EXPECT_EQ(counter->Sign, 1);
    EXPECT_EQ(counter->NumberOfDecimals, 2);
    EXPECT_EQ(counter->CounterReader, noValue);
    EXPECT_EQ(counter->StopDate, NullDate());

    auto point = TConsumptionPoint::New();
    EXPECT_EQ(point->CounterType, 0);
    EXPECT_EQ(point->Sign, 1);
    EXPECT_TRUE(point->Active);
    EXPECT_EQ(point->DayPartsPerDay, noValue);
    EXPECT_EQ(point->LastRefreshOfSignature, NullDate());

    EXPECT_DOUBLE_EQ(TConsumptionPointType::New()->ConversionFactor, 1.0);
    EXPECT_EQ(TCounterReading::New()->VirtualConsumption, 0);
    EXPECT_TRUE(TEstateAddress::New()->Active);
    EXPECT_TRUE(TBuilding::New()->Active);
    // Building coordinates use -1.0 as empty, like WarmWaterPart and NewConstant below.
    EXPECT_DOUBLE_EQ(TBuilding::New()->XCoord, -1.0);

    auto month = TConsumptionPointConsumptionMonthValue::New();
    EXPECT_EQ(month->Budget, noValueCurrency);
    EXPECT_DOUBLE_EQ(month->WarmWaterPart, -1.0);

    auto reading = TReading::New();
    EXPECT_DOUBLE_EQ(reading->NewConstant, -1.0);
    EXPECT_EQ(reading->SyncDate, NullDate());
    // WrapAround starts false, which is a stored value and not an empty marker.
    EXPECT_FALSE(reading->WrapAround);
}

// In every case here, a class with table type code -1 also has no journal and a key of two or
// three parts. Every class with a code has a one-part key and a journal.
TEST(BackOfficeRecords, ClassFacts) {
    struct Case {
        std::function<std::unique_ptr<TZelItem>()> make;
        int tableTypeCode;  // of its companion rows, journal notes, attributes and locks
        const char* table;
        int keyParts;
        bool object;
        bool journal;
        const char* caption;
        const char* plural;
        const char* newCaption;
    } cases[] = {
        {[] { return TZelRegion::New(); }, 81, "ZelRegion", 1, false, true, "Region", "Regioner", "Ny region"},
        {[] { return TEstate::New(); }, 65, "Estate", 1, true, true, "Fastighet", "Fastigheter", "Ny fastighet"},
        {[] { return TEstateAddress::New(); }, 66, "EstateAddress", 1, false, true, "Adress", "Adresser", "Ny adress"},
        {[] { return TBuilding::New(); }, 147, "Building", 1, true, true, "Byggnad", "Byggnader", "Ny byggnad"},
        {[] { return TEstateName::New(); }, 166, "EstateName", 1, false, true, "Objekt", "Objekt", "Nytt objekt"},
        {[] { return TEstateAddressName::New(); }, -1, "EstateAddressName", 2, false, false, "Objekt", "Objekt",
         "Nytt objekt"},
        {[] { return TCounter::New(); }, 74, "Counter", 1, false, true, "Räkneverk", "Räkneverk", "Nytt räkneverk"},
        {[] { return TCounterReading::New(); }, -1, "CounterReading", 2, false, false, "Avläsning", "Avläsningar",
         "Ny avläsning"},
        {[] { return TConsumptionPointTypeGroup::New(); }, 78, "ConsumptionPointTypeGroup", 1, false, true,
         "Mediatypgrupp", "Mediatypgrupper", "Ny mediatypgrupp"},
        {[] { return TConsumptionPointTypeClass::New(); }, 77, "ConsumptionPointTypeClass", 1, false, true, "Mediasort",
         "Mediasorter", "Ny mediasort"},
        {[] { return TConsumptionPointType::New(); }, 76, "ConsumptionPointType", 1, false, true, "Förbrukningspunkttyp",
         "Förbrukningspunkttyper", "Ny förbrukningspunkttyp"},
        {[] { return TConsumptionPoint::New(); }, 75, "ConsumptionPoint", 1, true, true, "Förbrukningspunkt",
         "Förbrukningspunkter", "Ny förbrukningspunkt"},
        {[] { return TConsumptionPointConsumptionMonthValue::New(); }, -1, "ConsumptionPointConsumptionMonthValue", 3,
         false, false, "Objekt", "Objekt", "Nytt objekt"},
        {[] { return TOrganization::New(); }, 56, "Organization", 1, true, true, "Organisation", "Organisationer",
         "Ny organisation"},
        {[] { return TZelItemCompany::New(); }, 56, "Organization", 1, true, true, "Företag", "Företag", "Nytt företag"},
        {[] { return TZelItemCounterReader::New(); }, 56, "Organization", 1, true, true, "Avläsare", "Avläsare",
         "Ny avläsare"},
        {[] { return TZelRoute::New(); }, 120, "ZelRoute", 1, false, true, "Rutt", "Rutter", "Ny rutt"},
        {[] { return TZelRouteItem::New(); }, -1, "ZelRouteItem", 2, false, false, "Ruttobjekt", "Ruttobjekt",
         "Nytt ruttobjekt"},
        {[] { return TReading::New(); }, 106, "Reading", 1, false, true, "Avläsning", "Avläsningar", "Ny avläsning"},
        {[] { return TSyncLog::New(); }, 107, "SyncLog", 1, false, true, "Synklog", "Synklog", "Ny synklog"},
    };
    for (const Case& c : cases) {
        auto item = c.make();
        const QString table = u8(c.table);
        EXPECT_EQ(item->GetTableName(), table);
        EXPECT_EQ(item->TableTypeCode(), c.tableTypeCode) << c.table;
        // The class object must report the same code as an instance, because code that holds only
        // the class, such as list filling, uses it.
        EXPECT_EQ(item->ItemClass().TableTypeCode(), c.tableTypeCode) << c.table;
        EXPECT_EQ(item->GetNumberOfKeyParts(), c.keyParts) << c.table;
        EXPECT_EQ(item->HasZelObject(), c.object) << c.table;
        // HasSecurity is checked against the same column as HasZelObject: in each class here,
        // security comes with the companion row.
        EXPECT_EQ(item->HasSecurity(), c.object) << c.table;
        EXPECT_EQ(item->HasZelJournal(), c.journal) << c.table;
        EXPECT_EQ(item->GetCaption(), u8(c.caption));
        EXPECT_EQ(item->GetCaptionPlural(), u8(c.plural));
        EXPECT_EQ(item->GetNewCaption(), u8(c.newCaption));
        // For every class here the hint for a new record is the same text as its new-record
        // caption.
        EXPECT_EQ(item->GetNewHint(), u8(c.newCaption));
        EXPECT_EQ(item->GetPrintCaption(), "Skriv ut");
    }
}

TEST(BackOfficeRecords, KeyPartsOfCompositeKeys) {
    auto item = TZelRouteItem::New();
    // Key part names come back in key order: the route first, then the item.
    EXPECT_EQ(item->GetPrimaryKeyPartName(0), "ZelRouteCode");
    EXPECT_EQ(item->GetPrimaryKeyPartName(1), "RouteItemCode");
    item->ZelRouteCode = 4;
    item->RouteItemCode = 77;
    // Route items draw no keys and are never locked: no database is asked (there is none here).
    EXPECT_TRUE(item->GetNextPrimaryKey());
    EXPECT_TRUE(item->GetLock());
    EXPECT_TRUE(item->ReleaseLock());
    EXPECT_EQ(item->ZelRouteCode, 4);
    EXPECT_EQ(item->RouteItemCode, 77);

    auto reading = TCounterReading::New();
    // A counter reading's key is an integer followed by a date-time. Writing part 1 sets
    // ReadingDate, with the seconds kept.
    EXPECT_EQ(reading->GetPrimaryKeyPartType(0), ZelFieldTypeInteger);
    EXPECT_EQ(reading->GetPrimaryKeyPartType(1), ZelFieldTypeDateTime);
    reading->SetPrimaryKeyPart(1, ZelDateTime(2024, 3, 31, 23, 59, 58));
    EXPECT_EQ(reading->ReadingDate, ZelDateTime(2024, 3, 31, 23, 59, 58));

    auto month = TConsumptionPointConsumptionMonthValue::New();
    EXPECT_EQ(month->GetPrimaryKeyPartName(1), "Year");
    EXPECT_EQ(month->GetPrimaryKeyPartName(2), "Month");
    // The month value has three key parts, so index 3 is past the end and gives an empty name
    // rather than failing.
    EXPECT_EQ(month->GetPrimaryKeyPartName(3), "");
}

// Each code is tried both as a reading status and as a sync type. A code without a name gives
// "Okänd status (n)" or "Okänd synktyp (n)" with the code in it, as for -1, 14 and 16.
TEST(MeterReadingNames, StatusAndSyncTypeNames) {
    struct Case {
        int code;
        const char* status;
        const char* syncType;
    } cases[] = {
        {-1, "Okänd status (-1)", "Okänd synktyp (-1)"},
        {0, "Okänd status (0)", "Synka räkneverk"},
        {1, "Sparad", "Synka avläsningar"},
        {4, "Behöver allmän information", "Logga in"},
        {8, "Godkänd och sparad", "Synka avläsning"},
        {12, "Mätarbytesblankett", "Blankettregistrering"},
        {13, "Okänd status (13)", "Används ej"},
        {14, "Okänd status (14)", "Okänd synktyp (14)"},
        {16, "Okänd status (16)", "Okänd synktyp (16)"},
    };
    // One reading and one log entry are reused across cases, so the name depends only on the code
    // field. The free SyncTypeName must agree with the member function.
    auto reading = TReading::New();
    auto entry = TSyncLog::New();
    for (const Case& c : cases) {
        reading->StatusCode = c.code;
        entry->SyncTypeCode = c.code;
        EXPECT_EQ(reading->StatusName(), u8(c.status));
        EXPECT_EQ(entry->SyncTypeName(), u8(c.syncType));
        EXPECT_EQ(SyncTypeName(c.code), u8(c.syncType));
    }
}
