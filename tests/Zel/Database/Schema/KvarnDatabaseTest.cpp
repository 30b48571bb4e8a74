// The back-office database through the program's ODBC back end, connected as
// the back-office login.
#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Each test opens its own TSchemaConnection to the back-office database as the back-office login.
// The optional lets SetUp build it only after asserting the database exists, and a failed connect
// stops the test with the connection's errors.
class KvarnDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(KvarnDatabase().isNull());
        connection.emplace(KvarnDatabase(), TestLogins().KvarnLogin, TestLogins().KvarnPassword);
        ASSERT_TRUE(connection->Connected()) << connection->Errors().toStdString();
    }
    std::optional<TSchemaConnection> connection;
};
}  // namespace

// The union must come back empty: it lists every public table, view, sequence and function whose
// owner is not the database owner. consumptionpoint must belong to the system login, and the
// back-office login must fail to drop a table. That error is hidden so it does not reach the log.
TEST_F(KvarnDatabaseTest, OwnedByTheDatabaseOwnerThoughASuperuserInstalledIt) {
    // A subquery naming the current database's owner, pasted into both halves of the union.
    const QString owner = QStringLiteral("(select pg_get_userbyid(datdba) from pg_database where datname = current_database())");
    EXPECT_EQ(SqlRows("select c.relname from pg_class c where c.relnamespace = 'public'::regnamespace "
                      "and c.relkind in ('r', 'v', 'S') and pg_get_userbyid(c.relowner) <> " + owner +
                      " union all select p.proname from pg_proc p where p.pronamespace = 'public'::regnamespace "
                      "and pg_get_userbyid(p.proowner) <> " + owner),
              QList<QStringList>());
    EXPECT_EQ(SqlValue("select pg_get_userbyid(relowner) from pg_class where relname = 'consumptionpoint'"),
              TestLogins().SystemLogin);
    // The back-office login uses the tables; it does not own them.
    TZelHideSQLErrors quiet;
    EXPECT_FALSE(ExecuteSQL("drop table Counter"));
}

TEST_F(KvarnDatabaseTest, EstateAndAddressNames) {
    // The four rows cover a separator present, null or empty, and a nickname present, null or
    // empty.
    ASSERT_TRUE(ExecuteSQL("insert into Estate (EstateCode, District, Block, AUnit, EstateChar, NickName) values "
                           "(1, 'Trakt', '1', '5', ':', 'Skolan'), (2, 'Trakt', '1', '5', null, 'Skolan'), "
                           "(3, 'Trakt', '1', '5', ':', null), (4, 'Trakt', '1', '5', '', '')"))
        << connection->Errors().toStdString();
    // Traced from the rows: with ':' the block and unit are joined as "1:5", and with a null or
    // empty separator only the unit remains. A non-empty nickname is added in parentheses. Estate
    // 99 has no row and gives an empty name.
    const struct {
        std::int32_t estate;
        const char* name;
    } cases[] = {{1, "Trakt 1:5 (Skolan)"}, {2, "Trakt 5 (Skolan)"}, {3, "Trakt 1:5"}, {4, "Trakt 5"}, {99, ""}};
    for (const auto& c : cases) {
        std::int32_t estate = c.estate;
        // The output starts as "x", so an empty result for estate 99 proves the procedure wrote
        // the output.
        QString name = QStringLiteral("x");
        TZelDatabaseParamArray params;
        params.In(estate).Out(name);
        ASSERT_TRUE(CallStoredProcedure(false, QStringLiteral("FetchEstateName"), params));
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.estate;
    }
    // CallInteger returns the value as text; "0" because estate 99 was never inserted.
    EXPECT_EQ(CallInteger("ExistsEstateName", {99}), "0");

    // The estate code is an output although it comes before the key.
    ASSERT_TRUE(ExecuteSQL("select InsertEstateAddress(1, 10, 'Storgatan', '5', 'B', 12345, 1)"));
    // Outputs start at 0 or empty, so matching values can only come from the fetch; addressCode 10
    // is the key of the inserted address.
    std::int32_t estateCode = 0, addressCode = 10, zipCode = 0, active = 0;
    QString addressName, addressNumber, addressLetter;
    TZelDatabaseParamArray params;
    // The slots follow the procedure's signature, so the first one is an output even though the
    // key input comes second.
    params.Out(estateCode).In(addressCode).Out(addressName).Out(addressNumber).Out(addressLetter).Out(zipCode).Out(active);
    ASSERT_TRUE(CallStoredProcedure(false, QStringLiteral("FetchEstateAddress"), params));
    EXPECT_EQ(QStringList({QString::number(estateCode), addressName, addressNumber, addressLetter,
                           QString::number(zipCode), QString::number(active)}),
              QStringList({"1", "Storgatan", "5", "B", "12345", "1"}));
    // Name, number and letter come back joined as "Storgatan 5B": a space before the number and
    // the letter straight after it.
    std::int32_t estate = 1;
    QString name;
    TZelDatabaseParamArray nameParams;
    nameParams.In(estate).In(addressCode).Out(name);
    ASSERT_TRUE(CallStoredProcedure(false, QStringLiteral("FetchEstateAddressName"), nameParams));
    EXPECT_EQ(name, "Storgatan 5B");
    // Address 10 belongs to estate 1, so asking for it under estate 2 gives "0".
    EXPECT_EQ(CallInteger("ExistsEstateAddressName", {2, 10}), "0");
    EXPECT_EQ(connection->Errors(), QString());
}

TEST_F(KvarnDatabaseTest, RegionsWithAndWithoutParent) {
    // Two top-level regions with a null parent and two children of region 1.
    ASSERT_TRUE(ExecuteSQL("insert into ZelRegion (RegionCode, ParentRegionCode, Name) values "
                           "(1, null, 'Norr'), (2, 1, 'Umeå'), (3, 1, 'Luleå'), (4, null, 'Söder')"));
    // Reduces each row to "code:name" from its first and sixth columns. A failed call (nullopt)
    // gives an empty list, which then fails the comparison.
    const auto names = [](const std::optional<QList<QStringList>>& rows) {
        QStringList result;
        for (const QStringList& r : rows.value_or(QList<QStringList>())) result << r[0] + u':' + r[5];
        return result;
    };
    EXPECT_EQ(names(ProcedureRows("GetZelRegionsWithNoParent", {})), QStringList({"1:Norr", "4:Söder"}));
    EXPECT_EQ(names(ProcedureRows("GetZelRegionsWithParent", {1})), QStringList({"2:Umeå", "3:Luleå"}));
}

TEST_F(KvarnDatabaseTest, CounterReadingFoundByTheDateItsListGave) {
    // Two readings for counter 77; the newer one carries milliseconds.
    ASSERT_TRUE(ExecuteSQL("select InsertCounterReading(77, '2024-01-31 23:59:59.123', 100.25, 0, 0)"));
    ASSERT_TRUE(ExecuteSQL("select InsertCounterReading(77, '2023-12-31 12:00', 90, 0, 0)"));
    // The outputs start at -5, so a zero must have been written by the procedure.
    std::int32_t counter = 77, wrapAround = -5, virtualConsumption = -5;
    // The date read back keeps its .123 milliseconds. Passing that same value as input must find
    // the row, so the precision survives the round trip both ways.
    QDateTime newest = GetSQLDate("select max(ReadingDate) from CounterReading where CounterCode=77 ");
    EXPECT_EQ(newest, ZelDateTime(2024, 1, 31, 23, 59, 59, 123));
    double reading = 0;
    TZelDatabaseParamArray params;
    params.In(counter).In(newest).Out(reading).Out(wrapAround).Out(virtualConsumption);
    ASSERT_TRUE(CallStoredProcedure(false, QStringLiteral("FetchCounterReading"), params));
    EXPECT_EQ(reading, 100.25);
    EXPECT_EQ(wrapAround, 0);
}

TEST_F(KvarnDatabaseTest, KeyCountersAndLocks) {
    // The first use of each counter, lock and ACL node call on this database is expected to give
    // 1.
    EXPECT_EQ(CallInteger("GetNextConsumptionPointTypeGroupCode", {}), "1");
    EXPECT_EQ(CallInteger("GetNextAttributeCode", {}), "1");
    EXPECT_EQ(CallInteger("GetOrganizationLock", {1, 1}), "1");
    EXPECT_EQ(CallInteger("InsertNewACLNode", {0, 1}), "1");
    EXPECT_EQ(connection->Errors(), QString());
}

// A database of its own is created, and the back-office login connects as the standard connection.
// RunInTransaction works on a separate system-login connection: the first run installs the schema
// and then divides by zero, so all of it is rolled back. The second run commits.
TEST(KvarnInstallation, OnAConnectionOfItsOwnInOneTransaction) {
    ASSERT_EQ(EnsureTestRoles(), QString());
    const TTestDatabase db(QStringLiteral("kvarnown"), SystemTestLogin());
    const TZelDatabaseLogins& l = TestLogins();
    TSchemaConnection standard(db.Name(), l.KvarnLogin, l.KvarnPassword);
    ASSERT_TRUE(standard.Connected());
    // Work that fails leaves nothing; work that succeeds is committed.
    EXPECT_FALSE(TZelDatabaseInstaller::RunInTransaction(db.DSN(), l.SystemLogin, l.SystemPassword, [] {
        return TLokraDatabaseInstaller::InstallKvarnSchema() && ExecuteSQL("select 1/0");
    }));
    // The installer's failure shows up in the standard connection's log.
    EXPECT_TRUE(standard.Log.Contains(QStringLiteral("division by zero"))) << standard.Errors().toStdString();
    // No consumptionpoint in pg_class shows that the schema install was undone along with the
    // failing statement.
    EXPECT_EQ(SqlValue("select count(*) from pg_class where relname = 'consumptionpoint'"), "0");
    EXPECT_TRUE(TZelDatabaseInstaller::RunInTransaction(db.DSN(), l.SystemLogin, l.SystemPassword,
                                                        [] { return TLokraDatabaseInstaller::InstallKvarnSchema(); }))
        << standard.Errors().toStdString();
    // The count succeeds only if the committed install created the table; it is still empty.
    EXPECT_EQ(SqlValue("select count(*) from ConsumptionPoint"), "0");
}
