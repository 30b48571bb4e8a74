// The procedure families of a database the upgrader brought to the newest
// structure, called as the record layer calls them: through the ODBC driver
// with the product's login, out-parameters bound as outputs. (The schema's
// own tests call the same functions through libpq.)
#include "tests/Zel/Database/Upgrade/TestUpgradeWindow.h"
#include "tests/Zel/Database/Upgrade/UpgradeScene.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
struct TRoute {
    std::int32_t OrganizationCode = 0;
    std::int32_t DefaultRoute = 0;
    QString Name;
    QString Comment;
    bool operator==(const TRoute&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TRoute& r) {
    return out << r.OrganizationCode << "," << r.DefaultRoute << "," << r.Name.toStdString() << ","
               << r.Comment.toStdString();
}

bool call(const QString& name, TZelDatabaseParamArray& params) { return CallStoredProcedure(false, name, params); }

TRoute fetchRoute(std::int32_t code) {
    TRoute route{77, 77, QStringLiteral("ifyllt"), QStringLiteral("ifyllt")};
    TZelDatabaseParamArray params;
    params.In(code).Out(route.OrganizationCode).Out(route.DefaultRoute).Out(route.Name).Out(route.Comment);
    EXPECT_TRUE(call(QStringLiteral("FetchZelRoute"), params));
    return route;
}

bool existsRoute(std::int32_t code) {
    std::int32_t result = -7;
    TZelDatabaseParamArray params;
    params.In(code).Out(result);
    EXPECT_TRUE(call(QStringLiteral("ExistsZelRoute"), params));
    return result == 1;
}

std::int32_t nextKey(const QString& procedure) {
    std::int32_t key = 0;
    TZelDatabaseParamArray params;
    params.Out(key);
    EXPECT_TRUE(call(procedure, params));
    return key;
}
}  // namespace

TEST(ProcedureFamilies, ThroughTheDriverAfterTheUpgrade) {
    TUpgradeScene scene(QStringLiteral("families"));
    ASSERT_EQ(scene.Error(), QString());
    {
        TTestUpgradeUserInterface ui;
        ASSERT_TRUE(RunStructureOK(scene.Db).Complete);
    }

    // New groups get negative identifiers, new users positive ones.
    const std::int32_t group = nextKey(QStringLiteral("GetNextGroupID"));
    EXPECT_LE(group, -1000000);
    EXPECT_EQ(nextKey(QStringLiteral("GetNextGroupID")), group + 1);
    EXPECT_GT(nextKey(QStringLiteral("GetNextUserID")), 0);

    // Fetch of a missing key succeeds and leaves every output NULL.
    std::int32_t code = nextKey(QStringLiteral("GetNextZelRouteCode"));
    ASSERT_GT(code, 0);
    EXPECT_FALSE(existsRoute(code));
    EXPECT_EQ(fetchRoute(code), (TRoute{noValue, noValue, QString(), QString()}));

    std::int32_t organization = 12, defaultRoute = 1;
    QString name = QStringLiteral("Norra"), comment;
    TZelDatabaseParamArray insert;
    insert.In(code).In(organization).In(defaultRoute).In(name).In(comment);
    ASSERT_TRUE(call(QStringLiteral("InsertZelRoute"), insert));
    EXPECT_TRUE(existsRoute(code));
    EXPECT_EQ(fetchRoute(code), (TRoute{12, 1, QStringLiteral("Norra"), QString()}));

    // UpdateAll with the old key as the new one is an Update.
    std::int32_t oldCode = code;
    organization = 13;
    name = QStringLiteral("Södra");
    comment = QStringLiteral("ny");
    TZelDatabaseParamArray updateAll;
    updateAll.In(code).In(oldCode).In(organization).In(defaultRoute).In(name).In(comment);
    ASSERT_TRUE(call(QStringLiteral("UpdateAllZelRoute"), updateAll));
    EXPECT_EQ(fetchRoute(code), (TRoute{13, 1, QStringLiteral("Södra"), QStringLiteral("ny")}));
    EXPECT_EQ(scene.Db.Value(QStringLiteral("select count(*) from ZelRoute")), QStringLiteral("1"));
}
