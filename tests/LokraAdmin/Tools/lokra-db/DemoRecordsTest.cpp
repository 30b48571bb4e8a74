// The demo data through the program's own records and start-up lists, on
// both connections as the program opens them: every demo row is listed, and
// the start-up finds the degree type and the attributes without writing.
#include "tests/LokraAdmin/Tools/lokra-db/DemoDatabases.h"

#include "Zel/Records/CurrentUserID.h"
#include "LokraAdmin/Records/DatabaseLokra.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/DatabaseZelConsumption.h"
#include "Zel/Records/DatabaseZelEstate.h"
#include "Zel/Records/DatabaseZelOrganization.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Records/ZelItemList.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
class DemoRecords : public ::testing::Test {
protected:
    // Runs once for the suite. A null Product name means filling failed and was already reported,
    // so it returns with connected still false. The back-office connection is attempted only when
    // the product connection succeeded, because && short-circuits.
    static void SetUpTestSuite() {
        const TDemoDatabases& d = FilledDemoDatabases();
        if (d.Product.isNull()) return;
        const TInstallationParameters& logins = InstallationParameters();
        // Kept for the whole suite and released in TearDownTestSuite, after the alternate
        // connection is closed.
        backEnd = std::make_unique<TTestBackEnd>(ctODBCPrefetch);
        connected = MakeDatabaseConnection(d.ProductDsn(), logins.DatabaseLogin, logins.DatabasePassword) &&
                    MakeAlternateDatabaseConnection(d.KvarnDsn(), logins.KvarnLogin, logins.KvarnPassword);
    }
    static void TearDownTestSuite() {
        // backEnd is null when the databases were never filled, and then no connection was opened,
        // so nothing is closed.
        if (backEnd) CloseAlternateDatabaseConnection();
        backEnd.reset();
    }
    void SetUp() override {
        // A failed suite set-up fails each test here, instead of letting it run against no
        // connection.
        ASSERT_TRUE(connected);
        SetCurrentUserID(1);
        SetAllObjectsVisible(true);  // as the program does at start
    }

    static inline std::unique_ptr<TTestBackEnd> backEnd;
    static inline bool connected = false;
};

// For each record class, the count the database reports must be positive and must equal the number
// of items the program's own list builds. Rows without the parts the lists need would make the two
// differ.
TEST_F(DemoRecords, EveryDemoRowIsListed) {
    const struct {
        bool kvarn;
        // kvarn true selects the alternate (back-office) connection, false the product one.
        const TZelItemClass* itemClass;
        const char* count;
    } lists[] = {
        {true, &TConsumptionPoint::Class(), "select count(*) from ConsumptionPoint"},
        {true, &TEstate::Class(), "select count(*) from Estate"},
        {true, &TBuilding::Class(), "select count(*) from Building"},
        {true, &TCounter::Class(), "select count(*) from Counter"},
        {true, &TZelItemCounterReader::Class(), "select 3"},
        {true, &TZelItemCompany::Class(), "select 4"},
        {false, &TReading::Class(), "select count(*) from Reading"},
        {false, &TSyncLog::Class(), "select count(*) from SyncLog"},
        {false, &TZelRoute::Class(), "select count(*) from ZelRoute"},
    };
    for (const auto& l : lists) {
        SelectDatabaseConnection(l.kvarn);
        // "select 3" and "select 4" give fixed expected numbers for classes whose count is not
        // taken from a table.
        const int expected = GetSQLInteger(QString::fromUtf8(l.count));
        EXPECT_GT(expected, 0) << l.count;
        EXPECT_EQ(int(CreateZelItemList(*l.itemClass).size()), expected) << l.count;
        // Switched back to the product connection after each list, so the next list and the next
        // test start from it.
        SelectDatabaseConnection(false);
    }
}

TEST_F(DemoRecords, StartUpFindsTheDegreeTypeAndWritesNothing) {
    // Joins five counts with '/' into one text, so a single comparison catches a row added to or
    // removed from any of the five tables.
    const QString digest = QStringLiteral(
        "select (select count(*) from ZelAttribute)||'/'||(select count(*) from ZelAttributeTableType)||'/'||"
        "(select count(*) from ConsumptionPointType)||'/'||(select count(*) from ConsumptionPointTypeGroup)||'/'||"
        "(select count(*) from ConsumptionPointTypeClass)");
    const QString kvarn = FilledDemoDatabases().Kvarn;
    // Read as superuser over a separate connection, independent of the connections the program
    // uses.
    const QString before = DemoValue(kvarn, digest);
    LoadConsumptionLists();
    ASSERT_NE(ConsumptionPointTypeList(), nullptr);
    EXPECT_EQ(ConsumptionPointTypeList()->Count(), 6);
    EXPECT_EQ(ConsumptionPointTypeList()->GetConsumptionPointTypeDisplayName(DegreeConsumptionPointTypeCode()),
              QString::fromUtf8("Temperatur (°)"));
    EXPECT_EQ(ConsumptionPointTypeImageIndex(DegreeConsumptionPointTypeCode()), 46);
    // Freed before the second digest, so the comparison covers both loading and freeing.
    FreeConsumptionLists();
    EXPECT_EQ(DemoValue(kvarn, digest), before);
}
}  // namespace
