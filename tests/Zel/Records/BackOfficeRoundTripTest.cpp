// Every record family of the back office and of the meter readings through
// its procedures and its list statement on a fresh database.
#include "tests/Zel/Records/BackOfficeDatabase.h"

#include "LokraAdmin/Records/DatabaseLokra.h"
#include "Zel/Records/DatabaseZelConsumption.h"
#include "Zel/Records/DatabaseZelCountryParts.h"
#include "Zel/Records/DatabaseZelEstate.h"
#include "Zel/Records/DatabaseZelOrganization.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/Records/ZelItemList.h"

#include <functional>
#include <optional>

namespace {
// Describes one record family for the round trip. backOffice decides whether an alternate
// connection is opened for it. requiredColumns is left null when an empty record needs nothing
// filled in.
struct TFamily {
    const TZelItemClass& itemClass;
    bool backOffice;  // lives on the alternate connection
    // Columns the table requires even of an otherwise empty record.
    std::function<void(TZelItem&)> requiredColumns = nullptr;
};

// Families run in this order, with seeds 100 apart. Route and route item are the only families
// that need columns filled on an otherwise empty record, namely OrganizationCode and
// SequenceNumber.
const TFamily kFamilies[] = {
    {TZelRegion::Class(), true},
    {TEstate::Class(), true},
    {TEstateAddress::Class(), true},
    {TBuilding::Class(), true},
    {TCounter::Class(), true},
    {TCounterReading::Class(), true},
    {TConsumptionPointTypeGroup::Class(), true},
    {TConsumptionPointTypeClass::Class(), true},
    {TConsumptionPointType::Class(), true},
    {TConsumptionPoint::Class(), true},
    {TConsumptionPointConsumptionMonthValue::Class(), true},
    {TOrganization::Class(), true},
    {TZelItemCompany::Class(), true},
    {TZelItemCounterReader::Class(), true},
    {TZelRoute::Class(), false, [](TZelItem& item) { static_cast<TZelRoute&>(item).OrganizationCode = 3; }},
    {TZelRouteItem::Class(), false, [](TZelItem& item) { static_cast<TZelRouteItem&>(item).SequenceNumber = 1; }},
    {TReading::Class(), false},
    {TSyncLog::Class(), false},
};

// New keys: from the key counter, or chosen (seeded) for tables without one.
void setNewKey(TZelItem& item, int seed) {
    // ASSERT inside this void helper returns only from the helper. The calling test goes on, with
    // the key still unset.
    if (item.ItemClass().HasKeyCounter()) {
        ASSERT_TRUE(item.GetNextPrimaryKey()) << item.GetTableName().toStdString();
        return;
    }
    // Without a key counter, a scratch record of the same class is filled from the seed, and only
    // its key parts are copied into item. The item's other columns keep their values.
    auto keys = item.ItemClass().Create();
    FillColumns(*keys, seed, true);
    CopyKeys(*keys, item);
}

// Secured records go through InsertComplete so that their ZelObject row exists. The others use a
// plain Insert.
void insert(TZelItem& item) {
    // A secured record gets its companion row and a node inheriting from node 0.
    if (item.HasZelObject()) item.InsertComplete(0, QString());
    else item.Insert();
}

// A fresh record with only the keys copied is fetched, so comparisons check what the database
// returns, not the in-memory object.
std::unique_ptr<TZelItem> fetchAgain(const TZelItem& source) {
    auto item = source.ItemClass().Create();
    CopyKeys(source, *item);
    item->Fetch();
    return item;
}

// nextCode is static, so ZelJournalCode values keep increasing across every call in the run and
// never collide. TableCode takes key part 0 as an integer. Every family with a journal has a
// one-part key, so that part identifies the row. The subject holds a quote and a non-ASCII letter
// and passes through QuotedSQLText.
void addJournalNotes(const TZelItem& item, int count) {
    static int nextCode = 1;
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(ExecuteSQLFormat(QStringLiteral("insert into ZelJournal(ZelJournalCode,TableTypeCode,TableCode,"
                                                    "OwnerUserID,Subject) values (%d,%d,%d,%d,%s)"),
                                     nextCode++, item.TableTypeCode(), item.GetPrimaryKeyPartAsInteger(0),
                                     TBackOfficeDatabaseTest::kUserID, QuotedSQLText(QStringLiteral("Mätare 'B'"))));
    }
}
}  // namespace

class BackOfficeRoundTrip : public TBackOfficeDatabaseTest {};

TEST_F(BackOfficeRoundTrip, EveryFamilyThroughItsProceduresAndItsList) {
    int seed = 1;
    for (const TFamily& family : kFamilies) {
        SCOPED_TRACE(family.itemClass.ClassName().toStdString());
        std::optional<TZelAlternateConnection> alternate;
        // The alternate connection lives in the optional until the end of this loop pass, so every
        // step of a back-office family uses it. It is gone before the next family starts.
        if (family.backOffice) alternate.emplace();

        // Insert with a distinct value in every column, read back by Fetch.
        auto item = family.itemClass.Create();
        FillColumns(*item, seed, false);
        setNewKey(*item, seed);
        insert(*item);
        EXPECT_TRUE(item->Exists());
        // An empty list from ColumnDifferences means every column read back equals the written
        // one.
        EXPECT_EQ(ColumnDifferences(*item, *fetchAgain(*item)), QStringList());
        EXPECT_EQ(StoredDifferences(*item), QStringList());

        // The list statement reads the same row, with its journal count and companion row.
        if (item->HasZelJournal()) addJournalNotes(*item, 2);
        TZelItemList list;
        // KeyCondition limits the list to this row, so exactly one entry is expected.
        FillZelItemList(list, family.itemClass, KeyCondition(*item));
        ASSERT_EQ(list.size(), 1u);
        const TZelItem& listed = *list.begin()->second;
        EXPECT_EQ(list.begin()->first, item->ListKey());
        EXPECT_EQ(ColumnDifferences(*item, listed), QStringList());
        // The count is 2 from the notes added above for journal families, and 0 for families
        // without a journal.
        EXPECT_EQ(listed.ZelJournalCount(), item->HasZelJournal() ? 2 : 0);
        if (item->HasZelObject()) {
            EXPECT_EQ(listed.CachedOwnerUserID(), kUserID);
            EXPECT_NE(listed.CachedACLNodeCode(), noValue);
            // No account type group was given to InsertComplete, so the cached group stays
            // noValue.
            EXPECT_EQ(listed.CachedZelAccountTypeGroupCode(), noValue);
        }

        // Update every other column.
        FillColumns(*item, seed + 1, false);
        // The companion row is updated before the record itself, in the same order as in
        // CommonRecordsDatabaseTest.
        item->UpdateCurrentZelObject();
        item->Update();
        EXPECT_EQ(ColumnDifferences(*item, *fetchAgain(*item)), QStringList());
        EXPECT_EQ(StoredDifferences(*item), QStringList());

        // Move the row to new keys.
        auto oldKeys = family.itemClass.Create();
        CopyKeys(*item, *oldKeys);
        // SaveKey records the current keys before new ones are set. After UpdateAll the row is
        // found only under the new keys.
        item->SaveKey();
        // Seed + 50 gives keys different from those drawn with the original seed.
        setNewKey(*item, seed + 50);
        item->UpdateAll();
        EXPECT_FALSE(oldKeys->Exists());
        EXPECT_TRUE(item->Exists());
        EXPECT_EQ(ColumnDifferences(*item, *fetchAgain(*item)), QStringList());

        // Delete; a fetch of the missing row reads NULL into every column.
        item->DeleteCurrentZelObject();
        item->Delete();
        EXPECT_FALSE(item->Exists());
        // Fetch of a missing row reads NULL into every column, so ColumnsNotNull finds none.
        EXPECT_EQ(ColumnsNotNull(*fetchAgain(*item), false), QStringList());

        // A new record's empty values travel as NULL and come back as they were.
        auto empty = family.itemClass.Create();
        // Seed + 70 keeps the empty record's keys apart from the moved row's.
        setNewKey(*empty, seed + 70);
        if (family.requiredColumns) family.requiredColumns(*empty);
        insert(*empty);
        EXPECT_EQ(ColumnDifferences(*empty, *fetchAgain(*empty)), QStringList());
        // A step of 100 keeps each family's seeds (seed, +1, +50, +70) from overlapping the next
        // family's.
        seed += 100;
    }
}

// Shows how the empty markers are written: which become NULL and which stay as values.
TEST_F(BackOfficeRoundTrip, EmptyValuesAsStored) {
    auto reading = TReading::New();
    ASSERT_TRUE(reading->GetNextPrimaryKey());
    reading->StatusCode = 6;
    // Reading 0.0 is a real value, stored as 0 rather than NULL.
    reading->Reading = 0.0;
    // The quote is doubled in the SQL check ('O''Brien Ärlig'), so a match shows the text was
    // stored unchanged.
    reading->NewCounterNumber = QStringLiteral("O'Brien Ärlig");
    reading->Insert();
    // -1, -1.0 and NullDate are NULL; 0 and false are values, and an empty text
    // travels as an empty text.
    EXPECT_EQ(GetSQLIntegerFormat(QStringLiteral("select count(*) from Reading where ReadingCode=%d and "
                                                 "NewConstant is null and CounterCode is null and SyncDate is null "
                                                 "and NewCounterNumber2='' and Reading=0 and WrapAround=0 and "
                                                 "NewCounterNumber='O''Brien Ärlig'"),
                                  reading->ReadingCode),
              1);

    // Month values are a back-office family, so this insert needs the alternate connection.
    TZelAlternateConnection alternate;
    auto month = TConsumptionPointConsumptionMonthValue::New();
    month->ConsumptionPointCode = 5;
    month->Year = 2024;
    month->Month = 2;
    // The integer carries four implied decimals: 123456789 / 10000 = 12345.6789. VAT is never set
    // and stays NULL.
    month->Cost = 123456789;  // 12345.6789
    month->Insert();
    EXPECT_EQ(GetSQLTextFormat(QStringLiteral("select Cost::text||'/'||coalesce(VAT::text,'null') from "
                                              "ConsumptionPointConsumptionMonthValue where ConsumptionPointCode=5")),
              "12345.6789/null");
}

// TEstateName and TEstateAddressName read names built by the database. Writes through them change
// nothing.
TEST_F(BackOfficeRoundTrip, ReadOnlyNameLookups) {
    TZelAlternateConnection alternate;
    auto estate = TEstate::New();
    ASSERT_TRUE(estate->GetNextPrimaryKey());
    estate->District = QStringLiteral("Kvarnängen");
    estate->Block = QStringLiteral("1");
    estate->EstateChar = QStringLiteral(":");
    estate->AUnit = QStringLiteral("5");
    estate->NickName = QStringLiteral("Skolan 'Norra'");
    // The estate is secured, so it is inserted with its companion row.
    estate->InsertComplete(0, QString());
    auto address = TEstateAddress::New();
    ASSERT_TRUE(address->GetNextPrimaryKey());
    address->EstateCode = estate->EstateCode;
    address->AddressName = QStringLiteral("Åvägen");
    address->AddressNumber = QStringLiteral("5");
    address->AddressLetter = QStringLiteral("B");
    address->Insert();

    auto estateName = TEstateName::New();
    estateName->EstateCode = estate->EstateCode;
    ASSERT_TRUE(estateName->Exists());
    estateName->Fetch();
    // The name built by the database must equal the display name built in memory, including the
    // quotes in the nickname.
    EXPECT_EQ(estateName->Name, estate->GetDisplayName());
    EXPECT_EQ(estateName->Name, "Kvarnängen 1:5 (Skolan 'Norra')");

    auto addressName = TEstateAddressName::New();
    addressName->EstateCode = estate->EstateCode;
    addressName->AddressCode = address->AddressCode;
    addressName->Fetch();
    EXPECT_EQ(addressName->Name, address->GetDisplayName());

    // Writing a name lookup does nothing.
    auto other = TEstateName::New();
    // Adding 1000 gives an estate code with no row, so an Insert that did anything would make it
    // exist.
    other->EstateCode = estate->EstateCode + 1000;
    other->Name = QStringLiteral("Ny");
    other->Insert();
    other->Update();
    EXPECT_FALSE(other->Exists());
    // Delete through the lookup leaves the estate in place.
    estateName->Delete();
    EXPECT_TRUE(estateName->Exists());
}
