// The product database through the program's ODBC back end: the base layer,
// the structure steps, key counters, locks between sessions and access control.
#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "Zel/Database/ZelTransaction.h"
#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {
// FetchVersionInfo of a structure: second column, major, minor.
QList<int> version(std::int32_t code) {
    // Outputs start at 0. A failed call returns an empty list, and a missing row comes back as -1
    // in each output, as version 9 shows.
    std::int32_t subCode = 0, major = 0, minor = 0;
    TZelDatabaseParamArray params;
    params.In(code).Out(subCode).Out(major).Out(minor);
    if (!CallStoredProcedure(false, QStringLiteral("FetchVersionInfo"), params)) return {};
    return {subCode, major, minor};
}

// A test on the installed product database, connected as the product's login.
class ProductDatabaseTest : public ::testing::Test {
protected:
    // Same fixture shape as the back-office test, but with the product login.
    void SetUp() override {
        ASSERT_FALSE(ProductDatabase().isNull());
        connection.emplace(ProductDatabase(), TestLogins().ProductLogin, TestLogins().ProductPassword);
        ASSERT_TRUE(connection->Connected()) << connection->Errors().toStdString();
    }
    std::optional<TSchemaConnection> connection;
};
}  // namespace

// Builds a fresh database with the base layer as the system login, checks the state before the
// structure steps, runs them, and then checks that the counters, locks and versions moved over.
TEST(ProductBaseLayer, UpgradeFromTheBaseLayer) {
    ASSERT_EQ(EnsureTestRoles(), QString());
    const TTestDatabase db(QStringLiteral("upgrade"), SystemTestLogin());
    TSchemaConnection c(db.Name(), TestLogins().SystemLogin, TestLogins().SystemPassword);
    ASSERT_TRUE(c.Connected()) << c.Errors().toStdString();
    ASSERT_TRUE(TLokraDatabaseInstaller::InstallProductBaseLayer()) << c.Errors().toStdString();

    // What the server installation leaves.
    EXPECT_EQ(version(3), QList<int>({1, 1, 2}));
    // Each list is sub-code, major and minor, as returned by FetchVersionInfo.
    EXPECT_EQ(version(17), QList<int>({1, 1, 0}));
    EXPECT_EQ(version(18), QList<int>({1, 1, 0}));
    // -1 in every output shows the empty values for a version that has no row.
    EXPECT_EQ(version(9), QList<int>({-1, -1, -1}));  // never installed: no row
    EXPECT_EQ(SqlValue("select Name from ZelGroup where AGroupID = -1000001"), QStringLiteral("Alla användare"));

    // Keys handed out before the upgrade come from the old key objects.
    EXPECT_EQ(CallInteger("GetNextUserID", {}), "1");
    EXPECT_EQ(CallInteger("GetNextUserID", {}), "2");
    EXPECT_EQ(CallInteger("GetNextGroupID", {}), "-1000000");
    EXPECT_EQ(CallInteger("GetNextReadingCode", {}), "1");
    EXPECT_EQ(CallInteger("GetNextSyncLogCode", {}), "1");

    // The structure steps move the counters to new key objects and must keep their positions.
    ASSERT_TRUE(TLokraDatabaseInstaller::InstallStructureSteps()) << c.Errors().toStdString();

    // The counters moved to the tables' type codes and go on where they were.
    EXPECT_EQ(CallInteger("GetNextUserID", {}), "3");
    EXPECT_EQ(CallInteger("GetNextGroupID", {}), "-999999");
    EXPECT_EQ(CallInteger("GetNextReadingCode", {}), "2");
    EXPECT_EQ(CallInteger("GetNextSyncLogCode", {}), "2");
    // The rows of the old key objects are removed.
    EXPECT_EQ(SqlValue("select count(*) from NextKeyValue where NextKeyObject in (2, 8, 47, 48)"), "0");
    // Each stored value is the next key to hand out: groups last gave -999999, so 60 holds
    // -999998, and readings last gave 2, so 106 holds 3. The objects from 187 on are new and start
    // at 1.
    EXPECT_EQ(SqlValue("select string_agg(NextKeyObject || ':' || NextKey, ',' order by NextKeyObject) "
                       "from NextKeyValue where NextKeyObject in (60, 106, 107, 187, 188, 189, 190, 191, 223) "
                       "and TableName = 'Används ej' and ColumnName = 'Används ej'"),
              "60:-999998,106:3,107:3,187:1,188:1,189:1,190:1,191:1,223:1");
    // The locks of readings use the new type code.
    EXPECT_EQ(CallInteger("GetReadingLock", {1, 7}), "1");
    // GetReadingLock takes key 1 for user 7, and the lock row records table type 106.
    EXPECT_EQ(SqlValue("select TableTypeCode from ZelLock where UserID = 7"), "106");

    // The versions the steps wrote, as the version window reads them.
    EXPECT_EQ(
        SqlRows("select VersionCode,Major,Minor from VersionInfo where VersionCode>=3 order by VersionCode"),
        (QList<QStringList>{
            {"3", "2", "0"}, {"6", "1", "5"}, {"9", "1", "4"}, {"17", "1", "1"}, {"18", "2", "2"}, {"28", "1", "0"}}));
    // No step reported an error on this connection.
    EXPECT_EQ(c.Errors(), QString());
}

// Each public function name must have a single definition, so no overload is left behind by an
// older signature.
TEST_F(ProductDatabaseTest, NoFunctionHasTwoDefinitions) {
    EXPECT_EQ(SqlRows("select p.proname from pg_proc p where p.pronamespace = 'public'::regnamespace "
                      "group by p.proname having count(*) > 1"),
              QList<QStringList>());
    // The readings' procedures carry the 19 columns.
    const QString arguments =
        QStringLiteral("select coalesce(array_length(proallargtypes, 1), pronargs) from pg_proc where proname = '%1'");
    // proallargtypes counts output parameters too, and pronargs is used when there are none.
    // UpdateAll's 20 is the 19 columns plus the old key, which shows the reading table has a
    // single key column.
    EXPECT_EQ(SqlValue(arguments.arg("insertreading")), "19");
    EXPECT_EQ(SqlValue(arguments.arg("updateallreading")), "20");
    EXPECT_EQ(SqlValue(arguments.arg("fetchreading")), "19");
}

// Key object 4711 has no row, so it starts at 1 and then gives 2.
TEST_F(ProductDatabaseTest, KeyCounters) {
    // A key object without a row starts at 1; groups are negative, users positive.
    EXPECT_EQ(CallInteger("GetNextKey", {4711}), "1");
    EXPECT_EQ(CallInteger("GetNextKey", {4711}), "2");
    // The bounds allow for groups and users that earlier tests handed out.
    EXPECT_LE(CallInteger("GetNextGroupID", {}).toInt(), -1000000 + 10);
    EXPECT_GT(CallInteger("GetNextUserID", {}).toInt(), 0);

    // Another connection waits for this one's transaction and never gets
    // the same key; after a rollback the key object is created anew.
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        const std::int32_t object = commit ? 4801 : 4800;
        // Resetting the optional ends the transaction; without Commit, that end is the rollback
        // the second pass checks.
        std::optional<TZelTransaction> transaction(std::in_place);
        ASSERT_TRUE(transaction->Active());
        EXPECT_EQ(CallInteger("GetNextKey", {object}), "1");
        TWaitingCall other(ProductDatabase(), [object] { return CallInteger("GetNextKey", {object}); });
        EXPECT_FALSE(other.DoneWithin(300));
        if (commit) {
            EXPECT_TRUE(transaction->Commit());
        }
        transaction.reset();
        EXPECT_EQ(other.Result(), commit ? "2" : "1");
    }
}

// A second session under the same login runs the steps marked other. A step with a null expected
// value is only checked for success. Traced: user 1 holds route 5, so user 2 is refused. A release
// by a non-holder leaves the lock, so user 3 is still refused. After the holder releases, user 2
// gets it. ReleaseAllUserLocks(1) frees the user lock that user 1 held.
TEST_F(ProductDatabaseTest, LocksBetweenSessions) {
    ASSERT_TRUE(connection->OpenAlternate(TestLogins().ProductLogin, TestLogins().ProductPassword));
    const struct {
        bool other;  // on the second session
        const char* call;
        std::initializer_list<std::int32_t> inputs;
        const char* expected;  // nullptr: a release
    } steps[] = {
        {false, "GetZelRouteLock", {5, 1}, "1"},
        {true, "GetZelRouteLock", {5, 2}, "0"},          // held by a live session
        {false, "GetZelRouteLock", {5, 1}, "1"},         // again by its holder
        {true, "GetZelRouteLock", {5, 1}, "1"},          // the same user elsewhere
        {true, "ReleaseZelRouteLock", {5, 2}, nullptr},  // not the holder: no effect
        {false, "GetZelRouteLock", {5, 3}, "0"},
        {false, "ReleaseZelRouteLock", {5, 1}, nullptr},
        {true, "GetZelRouteLock", {5, 2}, "1"},
        {false, "GetReadingLock", {5, 1}, "1"},          // another table type, same key
        {false, "GetZelLoggedInUserLock", {0, 1}, "1"},  // single-user mode
        {true, "GetZelLoggedInUserLock", {0, 2}, "0"},
        {true, "ReleaseAllUserLocks", {1}, nullptr},
        {true, "GetZelLoggedInUserLock", {0, 2}, "1"},
        {true, "GetReadingLock", {5, 2}, "1"},
    };
    int i = 0;
    for (const auto& step : steps) {
        SelectDatabaseConnection(step.other);
        if (step.expected)
            EXPECT_EQ(CallInteger(QLatin1String(step.call), step.inputs), QLatin1String(step.expected)) << "step " << i;
        else EXPECT_TRUE(CallProcedure(QLatin1String(step.call), step.inputs)) << "step " << i;
        ++i;
    }
    // Switches back to the first session so the final error check reads that connection.
    SelectDatabaseConnection(false);
    EXPECT_EQ(connection->Errors(), QString());
}

// Another session waits on user 1's uncommitted lock. After a commit the lock is held by a live
// session, so user 2 gets "0". After a rollback no lock row exists, so user 2 gets "1". Each pass
// uses its own key.
TEST_F(ProductDatabaseTest, LockTakenWhileAnotherWaits) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        const std::int32_t key = commit ? 601 : 600;
        std::optional<TZelTransaction> transaction(std::in_place);
        EXPECT_EQ(CallInteger("GetZelRouteLock", {key, 1}), "1");
        TWaitingCall other(ProductDatabase(), [key] { return CallInteger("GetZelRouteLock", {key, 2}); });
        EXPECT_FALSE(other.DoneWithin(300));
        if (commit) {
            EXPECT_TRUE(transaction->Commit());
        }
        transaction.reset();
        EXPECT_EQ(other.Result(), commit ? "0" : "1");
    }
}

// The waiting call's connection ends once it returns, which leaves its route lock on key 700 in
// ZelLock. The loop polls every 20 ms, for at most 30 s, until that session's token reads as dead.
// Then user 2 takes the lock over and the row's UserID becomes 2.
TEST_F(ProductDatabaseTest, LockOfAnEndedSessionIsTakenOver) {
    // Another program takes a lock and ends without releasing it.
    EXPECT_EQ(TWaitingCall(ProductDatabase(), [] { return CallInteger("GetZelRouteLock", {700, 3}); }).Result(), "1");
    // The server frees the ended session's token shortly after.
    QElapsedTimer timer;
    timer.start();
    while (SqlValue("select case when ZelLockSessionAlive(LockSession) then 1 else 0 end from ZelLock "
                    "where TableTypeCode = 120 and TableCode = 700") != QLatin1String("0") &&
           timer.elapsed() < 30000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(CallInteger("GetZelRouteLock", {700, 2}), "1");
    EXPECT_EQ(SqlValue("select UserID from ZelLock where TableTypeCode = 120 and TableCode = 700"), "2");
}

// Joins every singleton to its node's inherit row and to the singleton, if any, of the node it
// inherits from; coalesce makes that 0 where no singleton owns the inherited node.
TEST_F(ProductDatabaseTest, AccessControlSingletons) {
    const auto singletons = SqlRows(
        "select s.ACLSingletonCode, s.OwnerUserID, s.ACLNodeCode, i.Inherit, "
        "coalesce(p.ACLSingletonCode, 0) "
        "from ZelACLSingleton s join ZelACLInherit i on i.ACLNodeCode = s.ACLNodeCode "
        "left join ZelACLSingleton p on p.ACLNodeCode = i.InheritFromACLNodeCode "
        "order by s.ACLSingletonCode");
    ASSERT_TRUE(singletons.has_value()) << connection->Errors().toStdString();
    ASSERT_EQ(singletons->size(), 24);
    // Singletons 3 and 4 inherit from singleton 2's node, and 9 to 12 from singleton 8's; every
    // other one inherits from node 0.
    const QMap<int, int> parents = {{3, 2}, {4, 2}, {9, 8}, {10, 8}, {11, 8}, {12, 8}};
    for (const QStringList& r : *singletons) {
        const int code = r[0].toInt();
        EXPECT_EQ(r[1], "0") << code;
        EXPECT_EQ(r[3], "1") << code;
        EXPECT_EQ(r[4].toInt(), parents.value(code, 0)) << code;  // 0: inherits from node 0
        // Each node holds a copy of node 0's default entry.
        EXPECT_EQ(ProcedureRows("GetZelACLNodes", {r[2].toInt()}), (QList<QStringList>{{r[2], "0", "-1000001"}}))
            << code;
    }
    // The twelve nodes of the access-control structure 1.4 have consecutive codes.
    for (int i = 13; i < 24; ++i)
        EXPECT_EQ(singletons->at(i)[2].toInt(), singletons->at(i - 1)[2].toInt() + 1) << i + 1;
}

// Creates a node under node 0 for user 1. User 501 joins group -1000001, whose default entry the
// node inherits, and user 502 gets a direct entry with flag 1.
TEST_F(ProductDatabaseTest, RightsThroughGroups) {
    const std::int32_t node = CallInteger("InsertNewACLNode", {0, 1}).toInt();
    ASSERT_GT(node, 0);
    ASSERT_TRUE(CallProcedure("InsertZelGroupUser", {-1000001, 501}));
    ASSERT_TRUE(CallProcedure("AddACLNodeUserAccess", {node, 502, 1}));
    const struct {
        std::int32_t user;
        const char* write;
        const char* read;
        const char* readOrWrite;
    } cases[] = {{501, "1", "0", "1"}, {502, "0", "1", "1"}, {503, "0", "0", "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CallInteger("GetHasUserWriteRights", {node, c.user}), c.write) << c.user;
        EXPECT_EQ(CallInteger("GetHasUserReadRights", {node, c.user}), c.read) << c.user;
        EXPECT_EQ(CallInteger("GetHasUserReadOrWriteRights", {node, c.user}), c.readOrWrite) << c.user;
    }
    EXPECT_TRUE(ProcedureRows("GetInheritedACLNodes", {0})->contains(QStringList{QString::number(node)}));
    // Inheriting from node 0 again replaces the node's entries with the default one, so 502's
    // direct entry is gone afterwards.
    ASSERT_TRUE(CallProcedure("InheritFromACLNode", {0, node}));
    EXPECT_EQ(ProcedureRows("GetZelACLNodes", {node}), (QList<QStringList>{{QString::number(node), "0", "-1000001"}}));
    EXPECT_EQ(connection->Errors(), QString());
}

// The product login can insert and read users and groups but cannot change the schema; both DDL
// statements fail while errors are hidden.
TEST_F(ProductDatabaseTest, ProductLoginUsesButDoesNotOwn) {
    // The next user ID is used as the new user's key so it cannot collide with users from other
    // tests.
    const QString user = CallInteger("GetNextUserID", {});
    EXPECT_TRUE(ExecuteSQL("select InsertZelUser(" + user +
                           ", 'anna', 'Anna', 'Berg', null, null, null, 0, null, null, null, 0)"));
    const auto users = ProcedureRows("GetZelUsers", {});
    ASSERT_TRUE(users.has_value());
    EXPECT_TRUE(std::any_of(users->begin(), users->end(), [&](const QStringList& r) {
        return r.value(0) == user && r.value(1) == QLatin1String("anna") && r.size() == 12;
    }));
    // The first group row is the all-users group with ID -1000001.
    EXPECT_EQ(ProcedureRows("GetZelGroups", {})->value(0), QStringList({"-1000001", "Alla användare", "0", QString()}));
    EXPECT_EQ(connection->Errors(), QString());
    TZelHideSQLErrors quiet;
    EXPECT_FALSE(ExecuteSQL("drop table ZelRoute"));
    EXPECT_FALSE(ExecuteSQL("alter table Reading add column Extra integer"));
}

// A table named ZelRole is created first so that a later structure step fails. The whole run is
// then undone: the base layer's versions stay, no table from the earlier steps exists, and users
// still come from key object 2.
TEST(ProductBaseLayer, AFailingStepLeavesNothingOfTheRun) {
    ASSERT_EQ(EnsureTestRoles(), QString());
    const TTestDatabase db(QStringLiteral("failing"), SystemTestLogin());
    TSchemaConnection c(db.Name(), TestLogins().SystemLogin, TestLogins().SystemPassword);
    ASSERT_TRUE(c.Connected()) << c.Errors().toStdString();
    ASSERT_TRUE(TLokraDatabaseInstaller::InstallProductBaseLayer());
    // A table in the way of the step before the last one.
    ASSERT_TRUE(ExecuteSQL("create table ZelRole (x integer)"));

    EXPECT_FALSE(TLokraDatabaseInstaller::InstallStructureSteps());
    EXPECT_TRUE(c.Log.Contains(QStringLiteral("zelrole")));
    EXPECT_EQ(version(3), QList<int>({1, 1, 2}));
    EXPECT_EQ(version(18), QList<int>({1, 1, 0}));
    EXPECT_EQ(SqlValue("select count(*) from pg_class where relname in ('zelobject', 'zelroute', 'zelacl')"), "0");
    EXPECT_EQ(CallInteger("GetNextUserID", {}), "1");  // still from key object 2
    EXPECT_EQ(SqlValue("select count(*) from NextKeyValue where NextKeyObject = 2"), "1");
}
