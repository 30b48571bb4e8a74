// The back-office lists built at start-up, display names over them, the
// organization kinds, regions, locks and the names of stored codes, on a
// fresh pair of databases per suite.
#include "tests/Zel/Records/BackOfficeDatabase.h"

#include "Zel/Records/CurrentUserID.h"
#include "LokraAdmin/Records/DatabaseLokra.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/DatabaseZelEstate.h"
#include "Zel/Records/DatabaseZelCountryParts.h"
#include "Zel/Records/DatabaseZelOrganization.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Records/ZelItemList.h"

#include <set>

namespace {
// Literals are read explicitly as UTF-8, so Swedish letters in expected texts compare correctly
// with QString values.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Builds the class's item list and collects the first key part of each item. The set ignores
// order, so tests compare memberships only.
std::set<int> listedKeys(const TZelItemClass& itemClass) {
    std::set<int> keys;
    for (const auto& [key, item] : CreateZelItemList(itemClass)) keys.insert(item->GetPrimaryKeyPartAsInteger(0));
    return keys;
}

int countWhere(const QString& table, const QString& condition) {
    return GetSQLInteger(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + condition);
}

// Frees the process-wide lists whatever a test left behind.
struct TListsGuard {
    // The destructor also runs when an ASSERT ends a test early, so the lists built by one test
    // never leak into the next.
    ~TListsGuard() { FreeConsumptionLists(); }
};
}  // namespace

// --- Display names and type lookups on a small back office -----------------------------

class ConsumptionPointTypeLists : public TBackOfficeDatabaseTest {
protected:
    // Hides the base version, and gtest calls this one for this suite. The base setup runs first.
    // If it failed, seeding is skipped and each test's SetUp reports the stored error.
    static void SetUpTestSuite() {
        TBackOfficeDatabaseTest::SetUpTestSuite();
        if (!Ready()) return;
        // The inserts below go to the back-office database, which the header names as the
        // alternate connection.
        TZelAlternateConnection alternate;
        // Types 3 El, 10 Fjärrvärme, 9 Temperatur (the degree type: image 46); points with a
        // known type, without type, with a type that does not exist, and with a counter type number.
        for (const char* sql : {
                 "insert into ConsumptionPointTypeGroup values (1,'El','kWh',null),(2,'Temperatur','°',null)",
                 "insert into ConsumptionPointTypeClass values (1,'El','kWh',null)",
                 "insert into ConsumptionPointType values (3,'El','kWh',1,1,1,0,0,1),"
                 "(10,'Fjärrvärme','MWh',1,1,1,0,1,1),(9,'Temperatur','°',2,1,1,0,0,1)",
                 "insert into ConsumptionPoint(ConsumptionPointCode,Name,ConsumptionPointNumber,"
                 "ConsumptionPointTypeCode,SysNumber,CounterType) values "
                 "(1,'Huset','735999123456789012',3,null,0),(2,'Förrådet','17',null,null,0),"
                 "(3,'Garaget','MMO735999123456789012',99,null,0),(4,'Pannrum','A1',10,12,3),"
                 "(5,'Vind','A2',10,13,3)",
                 "insert into Counter(CounterCode,Name,CounterNumber,Comment,CounterGroupOrder,Constant,Sign,"
                 "NumberOfDecimals) values (1,'El','M-17','källare ''norr''',null,10,1,2)",
             }) {
            // A failed insert is reported, but seeding goes on so that the remaining rows still
            // exist.
            if (!ExecuteSQL(QString::fromUtf8(sql))) ADD_FAILURE() << sql;
        }
        // The attributes are registered before type 9's image index is set and saved, and freed
        // afterwards.
        RegisterConsumptionAttributes();
        auto degree = TConsumptionPointType::New();
        degree->ConsumptionPointTypeCode = 9;
        degree->SetAttributeValueAsInteger(QStringLiteral("ConsumptionPointTypeImageIndex"), 46);
        degree->SaveAttributeValues();
        FreeConsumptionAttributes();
    }
};

TEST_F(ConsumptionPointTypeLists, DisplayNamesOverTheLoadedTypes) {
    TListsGuard guard;
    LoadConsumptionLists();
    TZelAlternateConnection alternate;
    {
        // The counter type number of point 4; point 5 has none.
        auto point = TConsumptionPoint::New();
        // Point 4 gets counter type number 7 and point 5 gets none, giving the "12:7" and "13:"
        // prefixes expected below.
        point->ConsumptionPointCode = 4;
        point->Fetch();
        point->SetAttributeValueAsInteger(QStringLiteral("ConsumptionPointCounterTypeNumber"), 7);
        point->SaveAttributeValues();
    }
    // The expected texts show the format: an optional "SysNumber:counter type number" prefix, then
    // the type name with unit, the point name, a slash and the number. Shortening turns
    // 735999123456789012 and MMO735999123456789012 into their last 12 characters, 123456789012. An
    // unknown or missing type leaves an empty prefix before the space, and a point with no
    // SysNumber gets no prefix even when it is asked for.
    const struct {
        int point;
        bool shorten, withCounterTypeNumber;
        const char* expected;
    } cases[] = {
        {1, false, false, "El (kWh) Huset/735999123456789012"},
        {1, true, false, "El (kWh) Huset/123456789012"},
        {2, false, false, " Förrådet/17"},                    // no type
        {3, true, false, " Garaget/123456789012"},           // a type code the list does not know
        {4, false, true, "12:7 Fjärrvärme (MWh) Pannrum/A1"},
        {4, false, false, "Fjärrvärme (MWh) Pannrum/A1"},
        {5, false, true, "13: Fjärrvärme (MWh) Vind/A2"},     // no counter type number
        {1, false, true, "El (kWh) Huset/735999123456789012"},  // no SysNumber
    };
    for (const auto& c : cases) {
        auto point = TConsumptionPoint::New();
        point->ConsumptionPointCode = c.point;
        ASSERT_TRUE(point->Exists());
        point->Fetch();
        // The attribute values are loaded so that the counter type number is available to the
        // display name.
        point->LoadAttributeValues();
        EXPECT_EQ(point->GetConsumptionPointDisplayName(c.shorten, c.withCounterTypeNumber), u8(c.expected))
            << c.point;
    }

    auto counter = TCounter::New();
    counter->CounterCode = 1;
    ASSERT_TRUE(counter->Exists());
    counter->Fetch();
    // The doubled quotes in the insert are stored as single quotes, and the display name joins
    // number, name and comment with spaces.
    EXPECT_EQ(counter->GetDisplayName(), "M-17 El källare 'norr'");
    EXPECT_DOUBLE_EQ(counter->Constant, 10.0);
    // A counter that does not exist: no row, and a fetch leaves every column empty.
    auto missing = TCounter::New();
    missing->CounterCode = 404;
    EXPECT_FALSE(missing->Exists());
    // Fetching code 404 finds no row. The key is excluded from ColumnsNotNull, and every other
    // column must still read as NULL.
    missing->Fetch();
    EXPECT_EQ(ColumnsNotNull(*missing, false), QStringList());
    // Three empty parts joined by spaces give two spaces.
    EXPECT_EQ(missing->GetDisplayName(), "  ");
}

TEST_F(ConsumptionPointTypeLists, TypeLookups) {
    TListsGuard guard;
    LoadConsumptionLists();
    const TConsumptionPointTypes* types = ConsumptionPointTypeList();
    ASSERT_NE(types, nullptr);
    // The three types seeded for this suite.
    EXPECT_EQ(types->Count(), 3);
    EXPECT_EQ(DegreeConsumptionPointTypeCode(), 9);
    // Ordered by the code's text: "10", "3", "9".
    const struct {
        int code, index;
    } cases[] = {{10, 0}, {3, 1}, {9, 2}, {99, -1}, {-1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetConsumptionPointTypeIndex(c.code), c.index) << c.code;
        EXPECT_EQ(types->GetConsumptionPointTypeExists(c.code), c.index != -1) << c.code;
        if (c.index != -1) {
            EXPECT_EQ(GetConsumptionPointTypeWithIndex(c.index).ConsumptionPointTypeCode, c.code);
        }
    }
    EXPECT_EQ(types->GetConsumptionPointTypeDisplayName(10), u8("Fjärrvärme (MWh)"));
    EXPECT_EQ(types->GetConsumptionPointType(3).Name, "El");
    // An unknown code throws EZelError whose message names the code. Reaching ADD_FAILURE means
    // nothing was thrown.
    try {
        types->GetConsumptionPointType(99);
        ADD_FAILURE() << "an unknown type was found";
    } catch (const EZelError& e) {
        EXPECT_EQ(e.Message(), "Okänd ConsumptionPointTypeCode (99)");
    }
    // Type 9 has the image index saved in the suite setup. Type 3 has none and gives -1.
    EXPECT_EQ(ConsumptionPointTypeImageIndex(9), 46);
    EXPECT_EQ(ConsumptionPointTypeImageIndex(3), -1);
    EXPECT_EQ(ConsumptionPointTypeClasses().size(), 1u);
    EXPECT_EQ(ConsumptionPointTypeGroups().size(), 2u);

    // After the lists are freed, each lookup must fall back to its empty answer: null, -1 or an
    // empty list.
    FreeConsumptionLists();
    EXPECT_EQ(ConsumptionPointTypeList(), nullptr);
    EXPECT_EQ(DegreeConsumptionPointTypeCode(), -1);
    EXPECT_EQ(GetConsumptionPointTypeIndex(3), -1);
    EXPECT_TRUE(ConsumptionPointTypeGroups().empty());
}

// --- The degree type and the product's attributes ------------------------------------------

class DegreeType : public TBackOfficeDatabaseTest {};

TEST_F(DegreeType, AttributesAreRegisteredOnce) {
    TZelAlternateConnection alternate;
    RegisterConsumptionAttributes();
    // One text that combines the row count and the sum of Hidden. "10/10" means ten rows, all
    // hidden.
    const QString digest = QStringLiteral("select count(*)||'/'||sum(Hidden) from ZelAttributeTableType");
    EXPECT_EQ(GetSQLText(digest), "10/10");
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelAttribute"), 10);
    EXPECT_EQ(GetSQLText("select DisplayName from ZelAttribute where Name='ConsumptionPointCounterTypeNumber'"),
              u8("Mätartypnummer"));
    // Registering again after a free must not add rows: the counts stay at ten.
    FreeConsumptionAttributes();
    RegisterConsumptionAttributes();
    EXPECT_EQ(GetSQLText(digest), "10/10");
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelAttribute"), 10);
    FreeConsumptionAttributes();
}

TEST_F(DegreeType, CreatedOnceAllOrNothing) {
    TListsGuard guard;
    TZelAlternateConnection alternate;
    RegisterConsumptionAttributes();
    // A lower-case "temperatur" with the degree image is not the degree type.
    MustExecute("insert into ConsumptionPointType(ConsumptionPointTypeCode,Name,AUnit) values (500,'temperatur','°')");
    {
        auto lower = TConsumptionPointType::New();
        lower->ConsumptionPointTypeCode = 500;
        lower->SetAttributeValueAsInteger(QStringLiteral("ConsumptionPointTypeImageIndex"), 46);
        lower->SaveAttributeValues();
    }
    const QString temperature = QStringLiteral("Name='Temperatur'");

    // A failure half-way, at the type or at its image attribute, leaves nothing behind.
    MustExecute("create function FailInsert() returns trigger language plpgsql as "
                "$$ begin raise exception 'not today'; end $$");
    const struct {
        const char* table;
        const char* when;
    } failures[] = {{"ConsumptionPointType", "new.Name = 'Temperatur'"},
                    {"ZelAttributeValueInteger", "new.AttributeValue = 46 and new.TableCode <> 500"}};
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.table);
        MustExecute(QStringLiteral("create trigger FailInsert before insert on %1 for each row when (%2) "
                                   "execute function FailInsert()")
                        .arg(QLatin1String(failure.table), QLatin1String(failure.when)));
        {
            TZelHideSQLErrors hide;
            // The failing load must throw. The loop then checks that no 'Temperatur' group, class
            // or type row is left behind.
            EXPECT_THROW(LoadConsumptionPointTypes(), EZelError);
        }
        for (const char* table : {"ConsumptionPointTypeGroup", "ConsumptionPointTypeClass", "ConsumptionPointType"})
            EXPECT_EQ(countWhere(QString::fromLatin1(table), temperature), 0) << table;
        // The trigger is dropped so that the next case and the final load run without it.
        MustExecute(QStringLiteral("drop trigger FailInsert on %1").arg(QLatin1String(failure.table)));
    }

    LoadConsumptionPointTypes();
    for (const char* table : {"ConsumptionPointTypeGroup", "ConsumptionPointTypeClass", "ConsumptionPointType"})
        EXPECT_EQ(countWhere(QString::fromLatin1(table), temperature), 1) << table;
    const int degree = DegreeConsumptionPointTypeCode();
    ASSERT_NE(degree, -1);
    // The decoy 500 was not taken as the degree type.
    EXPECT_NE(degree, 500);
    const TConsumptionPointType& type = ConsumptionPointTypeList()->GetConsumptionPointType(degree);
    EXPECT_EQ(type.AUnit, u8("°"));
    EXPECT_TRUE(type.SingleConsumptionPoint);
    EXPECT_FALSE(type.UseDegreeDayCorrection);
    EXPECT_EQ(type.GetAttributeValueAsInteger(QStringLiteral("ConsumptionPointTypeImageIndex")), 46);
    EXPECT_EQ(ConsumptionPointTypeImageIndex(degree), 46);
    // Two types: the decoy and the newly created degree type.
    EXPECT_EQ(ConsumptionPointTypeList()->Count(), 2);
    // The group and class lists were rebuilt with the new rows.
    EXPECT_EQ(ConsumptionPointTypeGroups().size(), 1u);
    EXPECT_EQ(ConsumptionPointTypeClasses().size(), 1u);

    // A second load must find the existing degree type: the code stays the same and no second row
    // appears.
    LoadConsumptionPointTypes();
    EXPECT_EQ(DegreeConsumptionPointTypeCode(), degree);
    EXPECT_EQ(countWhere(QStringLiteral("ConsumptionPointType"), temperature), 1);
    EXPECT_EQ(countWhere(QStringLiteral("ConsumptionPointTypeGroup"), temperature), 1);
}

// --- Organizations, companies and counter readers --------------------------------------------

class OrganizationKinds : public TBackOfficeDatabaseTest {};

TEST_F(OrganizationKinds, ListedByTheirSubCodeBits) {
    TZelAlternateConnection alternate;
    std::map<int, int> codeBySubCode;  // companion sub code -> organization code
    // The sub codes act as bits: the expected lists show that 1 marks a company and 2 a counter
    // reader. 3 is both, and 0 is neither.
    for (int subCode : {0, 1, 2, 3}) {
        auto organization = TOrganization::New();
        ASSERT_TRUE(organization->GetNextPrimaryKey());
        organization->Name = QStringLiteral("Org %1 'Ö'").arg(subCode);
        organization->SetZelObjectTableSubCode(subCode);
        organization->InsertComplete(0, QString());
        // codeBySubCode maps each sub code to the organization code it received.
        codeBySubCode[subCode] = organization->OrganizationCode;
    }
    auto reader = TZelItemCounterReader::New();
    ASSERT_TRUE(reader->GetNextPrimaryKey());
    reader->Name = u8("Avläsare Åsa");
    // Inserted through the counter reader class, the reader gets sub code 2.
    reader->InsertComplete(0, QString());

    const auto codes = [&](std::initializer_list<int> subCodes, bool withReader) {
        std::set<int> result;
        for (int subCode : subCodes) result.insert(codeBySubCode[subCode]);
        if (withReader) result.insert(reader->OrganizationCode);
        return result;
    };
    // The plain organization list holds every row. TZelItemOrganization leaves out sub code 0, the
    // company list keeps bit 1, and the reader list keeps bit 2.
    EXPECT_EQ(listedKeys(TOrganization::Class()), codes({0, 1, 2, 3}, true));
    EXPECT_EQ(listedKeys(TZelItemOrganization::Class()), codes({1, 2, 3}, true));
    EXPECT_EQ(listedKeys(TZelItemCompany::Class()), codes({1, 3}, false));
    EXPECT_EQ(listedKeys(TZelItemCounterReader::Class()), codes({2, 3}, true));

    // The new counter reader carries 2 in its column and in its companion row.
    auto again = TZelItemCounterReader::New();
    again->OrganizationCode = reader->OrganizationCode;
    again->Fetch();
    EXPECT_EQ(again->TableSubCode, 2);
    // The in-memory sub code is cleared, so the 2 that FetchTableSubCode returns must come from
    // the database.
    again->SetZelObjectTableSubCode(0);
    again->FetchTableSubCode();
    EXPECT_EQ(again->ZelObjectTableSubCode(), 2);
    EXPECT_EQ(again->GetDisplayName(), u8("Avläsare Åsa"));
}

// --- The rights filter --------------------------------------------------------------------------

class RightsFilter : public TBackOfficeDatabaseTest {};

// While not every object is visible, the secured back-office lists keep the
// rows the current user owns (or has an entry for).
TEST_F(RightsFilter, SecuredListsKeepTheUsersOwnRows) {
    // Each class gets one row owned by kUserID and one owned by kUserID + 1. Both are listed while
    // all objects are visible, and only kUserID's row is listed once visibility is off.
    TZelAlternateConnection alternate;
    const TZelItemClass* classes[] = {&TEstate::Class(), &TBuilding::Class(), &TConsumptionPoint::Class(),
                                      &TOrganization::Class(), &TZelItemCounterReader::Class()};
    for (const TZelItemClass* itemClass : classes) {
        SCOPED_TRACE(itemClass->ClassName().toStdString());
        std::set<int> mine, others;
        for (int owner : {kUserID, kUserID + 1}) {
            // The current user at insert time becomes the row's owner.
            SetCurrentUserID(owner);
            auto item = itemClass->Create();
            ASSERT_TRUE(item->GetNextPrimaryKey());
            item->InsertComplete(0, QString());
            (owner == kUserID ? mine : others).insert(item->GetPrimaryKeyPartAsInteger(0));
        }
        // The lists are read as kUserID, the owner of the rows in mine.
        SetCurrentUserID(kUserID);
        std::set<int> all = mine;
        all.insert(others.begin(), others.end());
        EXPECT_EQ(listedKeys(*itemClass), all);
        SetAllObjectsVisible(false);
        EXPECT_EQ(listedKeys(*itemClass), mine);
        // Visibility is restored before the next class, as SetUp sets it for each test.
        SetAllObjectsVisible(true);
        // Clean up for the next class sharing the organization table.
        ExecuteSQLFormat(QStringLiteral("delete from %s"), itemClass->TableName());
    }
}

// --- Regions ------------------------------------------------------------------------------------

class Regions : public TBackOfficeDatabaseTest {};

TEST_F(Regions, WithAndWithoutParent) {
    TZelAlternateConnection alternate;
    // Regions 2 and 3 belong to 1, region 5 belongs to 4, and regions 1 and 4 have no parent. The
    // doubled quotes store Luleå 'C'.
    MustExecute(u8("insert into ZelRegion(RegionCode,ParentRegionCode,Name) values "
                   "(1,null,'Norr'),(2,1,'Umeå'),(3,1,'Luleå ''C'''),(4,null,'Söder'),(5,4,'Malmö')"));
    // Reads the remaining rows as "field 1:field 6". The expected lists show these fields to be
    // the region code and the name.
    const auto rows = [](TZelProcedure& procedure) {
        QStringList result;
        for (; !procedure.EoF(); procedure.Next())
            result << procedure.DatabaseField(1)->AsString() + u':' + procedure.DatabaseField(6)->AsString();
        return result;
    };
    TGetZelRegionsWithParent withParent;
    withParent.Execute(1);
    EXPECT_EQ(rows(withParent), QStringList({u8("2:Umeå"), u8("3:Luleå 'C'")}));
    // Region 3 has no children, so the procedure returns no rows.
    withParent.Execute(3);
    EXPECT_EQ(rows(withParent), QStringList());
    TGetZelRegionsWithNoParent topRegions;
    topRegions.Execute();
    EXPECT_EQ(rows(topRegions), QStringList({u8("1:Norr"), u8("4:Söder")}));
}

// --- Locks and the names of stored codes in the product database ------------------------------

class MeterReadingRows : public TBackOfficeDatabaseTest {};

TEST_F(MeterReadingRows, LocksAreTakenForTheCurrentUser) {
    // These items use the product database: no alternate connection is opened here.
    std::vector<std::unique_ptr<TZelItem>> items;
    items.push_back(TZelRoute::New());
    items.push_back(TReading::New());
    items.push_back(TSyncLog::New());
    for (auto& item : items) {
        SCOPED_TRACE(item->GetTableName().toStdString());
        ASSERT_TRUE(item->GetNextPrimaryKey());
        // The lock row is found by the item's table type code and its first key part.
        const QString lockRow = Format(QStringLiteral("TableTypeCode=%d and TableCode=%d"), item->TableTypeCode(),
                                       item->GetPrimaryKeyPartAsInteger(0));
        SetCurrentUserID(kUserID);
        EXPECT_TRUE(item->GetLock());
        EXPECT_EQ(GetSQLInteger(QStringLiteral("select UserID from ZelLock where ") + lockRow), kUserID);
        SetCurrentUserID(kUserID + 1);
        // A lock held by another user is refused.
        EXPECT_FALSE(item->GetLock());
        SetCurrentUserID(kUserID);
        EXPECT_TRUE(item->ReleaseLock());
        // Releasing by the owner must delete the lock row.
        EXPECT_EQ(countWhere(QStringLiteral("ZelLock"), lockRow), 0);
    }
    // Route items are never locked.
    const int locks = GetSQLInteger("select count(*) from ZelLock");
    auto routeItem = TZelRouteItem::New();
    routeItem->ZelRouteCode = 1;
    routeItem->RouteItemCode = 2;
    // GetLock reports success for a route item but must add no row to ZelLock.
    EXPECT_TRUE(routeItem->GetLock());
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelLock"), locks);
}

TEST_F(MeterReadingRows, StoredCodesShowTheirNamesOrAFallback) {
    // Codes 1 and 8 have names. Code 16 is unknown, and the NULL code reads as -1, as the expected
    // fallback "(-1)" shows.
    MustExecute("insert into Reading(ReadingCode,StatusCode) values (1,1),(2,8),(3,16),(4,null)");
    // Types 0 and 13 have names, while -1 and 14 get the fallback text with their number.
    MustExecute("insert into SyncLog(SyncLogCode,SyncTypeCode) values (1,0),(2,13),(3,-1),(4,14)");
    std::map<int, QString> statusNames;
    for (const auto& [key, item] : CreateZelItemList(TReading::Class()))
        statusNames[item->GetPrimaryKeyPartAsInteger(0)] = static_cast<const TReading&>(*item).StatusName();
    EXPECT_EQ(statusNames, (std::map<int, QString>{{1, u8("Sparad")},
                                                   {2, u8("Godkänd och sparad")},
                                                   {3, u8("Okänd status (16)")},
                                                   {4, u8("Okänd status (-1)")}}));
    std::map<int, QString> typeNames;
    for (const auto& [key, item] : CreateZelItemList(TSyncLog::Class()))
        typeNames[item->GetPrimaryKeyPartAsInteger(0)] = static_cast<const TSyncLog&>(*item).SyncTypeName();
    EXPECT_EQ(typeNames, (std::map<int, QString>{{1, u8("Synka räkneverk")},
                                                 {2, u8("Används ej")},
                                                 {3, u8("Okänd synktyp (-1)")},
                                                 {4, u8("Okänd synktyp (14)")}}));
}
