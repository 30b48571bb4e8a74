// The back-office database on the real server.
#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
TPgSession session() { return TPgSession::Superuser(KvarnDatabase()); }

QStringList row(TPgSession& s, const QString& sql) {
    const auto r = s.Row(sql);
    EXPECT_TRUE(r.has_value()) << sql.toStdString() << ": " << s.Error().toStdString();
    return r.value_or(QStringList{QStringLiteral("<failed>")});
}
}  // namespace

TEST(KvarnDatabase, OwnedByTheDatabaseOwner) {
    TPgSession s = session();
    EXPECT_EQ(s.Rows("select c.relname from pg_class c where c.relnamespace = 'public'::regnamespace "
                     "and c.relkind in ('r', 'v', 'S') and pg_get_userbyid(c.relowner) <> "
                     "(select pg_get_userbyid(datdba) from pg_database where datname = current_database()) "
                     "union all select p.proname from pg_proc p where p.pronamespace = 'public'::regnamespace "
                     "and pg_get_userbyid(p.proowner) <> "
                     "(select pg_get_userbyid(datdba) from pg_database where datname = current_database())"),
              QList<QStringList>());
    EXPECT_EQ(row(s, "select pg_get_userbyid(relowner) from pg_class where relname = 'consumptionpoint'"),
              QStringList{TestLogins().SystemLogin});
}

TEST(KvarnDatabase, EstateAndAddressNames) {
    TPgSession s = session();
    ASSERT_TRUE(s.Exec("insert into Estate (EstateCode, District, Block, AUnit, EstateChar, NickName) values "
                       "(1, 'Trakt', '1', '5', ':', 'Skolan'), (2, 'Trakt', '1', '5', null, 'Skolan'), "
                       "(3, 'Trakt', '1', '5', ':', null), (4, 'Trakt', '1', '5', '', '')"))
        << s.Error().toStdString();
    const struct {
        int estate;
        const char* name;
    } cases[] = {{1, "Trakt 1:5 (Skolan)"}, {2, "Trakt 5 (Skolan)"}, {3, "Trakt 1:5"}, {4, "Trakt 5"}};
    for (const auto& c : cases)
        EXPECT_EQ(row(s, QStringLiteral("select * from FetchEstateName(%1)").arg(c.estate)),
                  QStringList{QString::fromUtf8(c.name)});
    EXPECT_EQ(row(s, "select * from ExistsEstateName(99)"), QStringList{"0"});

    // The estate code is an output although it comes before the key.
    ASSERT_TRUE(s.Exec("select InsertEstateAddress(1, 10, 'Storgatan', '5', 'B', 12345, 1)")) << s.Error().toStdString();
    EXPECT_EQ(row(s, "select * from FetchEstateAddress(10)"), QStringList({"1", "Storgatan", "5", "B", "12345", "1"}));
    EXPECT_EQ(row(s, "select * from FetchEstateAddressName(1, 10)"), QStringList{"Storgatan 5B"});
    EXPECT_EQ(row(s, "select * from ExistsEstateAddressName(2, 10)"), QStringList{"0"});
    EXPECT_EQ(row(s, "select * from FetchEstateAddress(11)"), QStringList(QList<QString>(6)));
}

TEST(KvarnDatabase, RegionsWithAndWithoutParent) {
    TPgSession s = session();
    ASSERT_TRUE(s.Exec("insert into ZelRegion (RegionCode, ParentRegionCode, Name) values "
                       "(1, null, 'Norr'), (2, 1, 'Umeå'), (3, 1, 'Luleå'), (4, null, 'Söder')"));
    const auto names = [&](const QString& sql) {
        QStringList result;
        for (const QStringList& r : s.Rows(sql).value_or(QList<QStringList>())) result << r[0] + u':' + r[5];
        return result;
    };
    EXPECT_EQ(names("select * from GetZelRegionsWithNoParent()"), QStringList({"1:Norr", "4:Söder"}));
    EXPECT_EQ(names("select * from GetZelRegionsWithParent(1)"), QStringList({"2:Umeå", "3:Luleå"}));
}

TEST(KvarnDatabase, CounterReadingKeyedByItsDate) {
    TPgSession s = session();
    ASSERT_TRUE(s.Exec("select InsertCounterReading(77, '2024-01-31 23:59:59.123', 100.25, 0, 0)"));
    ASSERT_TRUE(s.Exec("select InsertCounterReading(77, '2023-12-31 12:00', 90, 0, 0)"));
    const QString newest = row(s, "select max(ReadingDate) from CounterReading where CounterCode=77 ").value(0);
    EXPECT_EQ(newest, "2024-01-31 23:59:59.123");
    EXPECT_EQ(row(s, "select * from FetchCounterReading(77, '" + newest + "')"), QStringList({"100.25", "0", "0"}));
}

TEST(KvarnDatabase, KvarnLoginWorksThroughGrants) {
    const TZelDatabaseLogins& logins = TestLogins();
    TPgSession s = TPgSession::Login(KvarnDatabase(), logins.KvarnLogin, logins.KvarnPassword);
    ASSERT_TRUE(s.Connected()) << s.Error().toStdString();
    EXPECT_EQ(row(s, "select GetNextConsumptionPointTypeGroupCode()"), QStringList{"1"});
    EXPECT_EQ(row(s, "select GetNextAttributeCode()"), QStringList{"1"});
    EXPECT_TRUE(s.Exec("select * from ConsumptionPoint")) << s.Error().toStdString();
    EXPECT_EQ(row(s, "select * from GetOrganizationLock(1, 1)"), QStringList{"1"});
    EXPECT_FALSE(s.Exec("drop table Counter"));
}
