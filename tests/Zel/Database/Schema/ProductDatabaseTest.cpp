// The product database on the real server: the base layer, the structure
// steps, the procedure families, key counters, locks and access control.
#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {
TPgSession session() { return SystemSession(ProductDatabase()); }

QStringList row(TPgSession& s, const QString& sql) {
    const auto r = s.Row(sql);
    EXPECT_TRUE(r.has_value()) << sql.toStdString() << ": " << s.Error().toStdString();
    return r.value_or(QStringList{QStringLiteral("<failed>")});
}

QString value(TPgSession& s, const QString& sql) {
    const QStringList r = row(s, sql);
    return r.isEmpty() ? QStringLiteral("<no row>") : r.first();
}

const QStringList kNulls3 = {QString(), QString(), QString()};
}  // namespace

TEST(ProductBaseLayer, UpgradeFromTheBaseLayer) {
    ASSERT_EQ(EnsureRoles(), QString());
    TScratchDatabase db(QStringLiteral("upgrade"), TestLogins().SystemLogin);
    ASSERT_TRUE(db.Created());
    ASSERT_EQ(InstallBaseLayer(db.Name()), QString());
    TPgSession s = SystemSession(db.Name());

    // What the server installation leaves.
    EXPECT_EQ(row(s, "select * from FetchVersionInfo(3)"), QStringList({"1", "1", "2"}));
    EXPECT_EQ(row(s, "select * from FetchVersionInfo(17)"), QStringList({"1", "1", "0"}));
    EXPECT_EQ(row(s, "select * from FetchVersionInfo(18)"), QStringList({"1", "1", "0"}));
    EXPECT_EQ(row(s, "select * from FetchVersionInfo(9)"), kNulls3);
    EXPECT_EQ(value(s, "select Name from ZelGroup where AGroupID = -1000001"), QStringLiteral("Alla användare"));

    // Keys handed out before the upgrade come from the old key objects.
    EXPECT_EQ(value(s, "select GetNextUserID()"), "1");
    EXPECT_EQ(value(s, "select GetNextUserID()"), "2");
    EXPECT_EQ(value(s, "select GetNextGroupID()"), "-1000000");
    EXPECT_EQ(value(s, "select GetNextReadingCode()"), "1");
    EXPECT_EQ(value(s, "select GetNextSyncLogCode()"), "1");
    EXPECT_EQ(value(s, "select count(*) from ZelLock"), "0");

    ASSERT_EQ(RunStructureSteps(db.Name()), QString());

    // The counters moved to the tables' type codes and go on where they were.
    EXPECT_EQ(value(s, "select GetNextUserID()"), "3");
    EXPECT_EQ(value(s, "select GetNextGroupID()"), "-999999");
    EXPECT_EQ(value(s, "select GetNextReadingCode()"), "2");
    EXPECT_EQ(value(s, "select GetNextSyncLogCode()"), "2");
    EXPECT_EQ(value(s, "select count(*) from NextKeyValue where NextKeyObject in (2, 8, 47, 48)"), "0");
    EXPECT_EQ(value(s, "select string_agg(NextKeyObject || ':' || NextKey, ',' order by NextKeyObject) "
                       "from NextKeyValue where NextKeyObject in (60, 106, 107, 187, 188, 189, 190, 191, 223) "
                       "and TableName = 'Används ej' and ColumnName = 'Används ej'"),
              "60:-999998,106:3,107:3,187:1,188:1,189:1,190:1,191:1,223:1");
    // The locks of readings use the new type code.
    EXPECT_EQ(value(s, "select GetReadingLock(1, 7)"), "1");
    EXPECT_EQ(value(s, "select TableTypeCode from ZelLock where UserID = 7"), "106");

    // Versions as the upgrade records them; the version window's query.
    EXPECT_EQ(s.Rows("select VersionCode,Major,Minor from VersionInfo where VersionCode>=3 order by VersionCode"),
              (QList<QStringList>{{"3", "2", "0"}, {"6", "1", "5"}, {"9", "1", "4"}, {"17", "1", "1"},
                                  {"18", "2", "1"}, {"28", "1", "0"}}));
}

TEST(ProductDatabase, NoFunctionHasTwoDefinitions) {
    TPgSession s = session();
    EXPECT_EQ(s.Rows("select p.proname from pg_proc p where p.pronamespace = 'public'::regnamespace "
                     "group by p.proname having count(*) > 1"),
              QList<QStringList>());
    // LOKRA14 replaced the readings' procedures by ones with 19 columns.
    const QString arguments = QStringLiteral(
        "select coalesce(array_length(proallargtypes, 1), pronargs) from pg_proc where proname = '%1'");
    EXPECT_EQ(value(s, arguments.arg("insertreading")), "19");
    EXPECT_EQ(value(s, arguments.arg("updateallreading")), "20");
    EXPECT_EQ(value(s, arguments.arg("fetchreading")), "19");
}

TEST(ProductDatabase, FetchOfAMissingKeyGivesNulls) {
    TPgSession s = session();
    const struct {
        const char* sql;
        int outputs;
    } cases[] = {
        {"select * from FetchZelRoute(424242)", 4},
        {"select * from FetchZelRouteItem(424242, 1)", 1},
        {"select * from FetchReading(424242)", 18},
        {"select * from FetchZelUser(424242)", 11},
        {"select * from FetchZelACLSingleton(424242)", 2},
        {"select * from FetchZelRegistryValueString(-2, 'Saknas')", 1},
        {"select * from FetchVersionInfo(424242)", 3},
    };
    for (const auto& c : cases) {
        const QStringList r = row(s, QLatin1String(c.sql));
        EXPECT_EQ(r, QStringList(QList<QString>(c.outputs))) << c.sql;
        for (const QString& v : r) EXPECT_TRUE(v.isNull()) << c.sql;
    }
}

TEST(ProductDatabase, RouteFamilyRoundTrip) {
    TPgSession s = session();
    const QString code = value(s, "select GetNextZelRouteCode()");
    const auto call = [&](const QString& sql) { return row(s, sql.arg(code)); };
    EXPECT_EQ(call("select * from ExistsZelRoute(%1)"), QStringList{"0"});
    call("select InsertZelRoute(%1, 7, 1, 'Norra', null)");
    EXPECT_EQ(call("select * from ExistsZelRoute(%1)"), QStringList{"1"});
    EXPECT_EQ(call("select * from FetchZelRoute(%1)"), QStringList({"7", "1", "Norra", QString()}));
    call("select UpdateZelRoute(%1, 8, 0, 'Södra', 'ny')");
    EXPECT_EQ(call("select * from FetchZelRoute(%1)"), QStringList({"8", "0", "Södra", "ny"}));
    // With the old key as the new one, UpdateAll is an Update.
    call("select UpdateAllZelRoute(%1, %1, 9, 1, 'Östra', null)");
    EXPECT_EQ(call("select * from FetchZelRoute(%1)"), QStringList({"9", "1", "Östra", QString()}));
    // With another key it moves the row.
    call("select UpdateAllZelRoute(%1 + 1000, %1, 9, 1, 'Östra', null)");
    EXPECT_EQ(call("select * from ExistsZelRoute(%1)"), QStringList{"0"});
    EXPECT_EQ(call("select * from FetchZelRoute(%1 + 1000)"), QStringList({"9", "1", "Östra", QString()}));
    call("select DeleteZelRoute(%1 + 1000)");
    EXPECT_EQ(call("select * from ExistsZelRoute(%1 + 1000)"), QStringList{"0"});

    // Two keys: the items of a route.
    call("select InsertZelRouteItem(%1, 75001, 1)");
    call("select UpdateAllZelRouteItem(%1, %1, 75002, 75001, 4)");
    EXPECT_EQ(call("select * from FetchZelRouteItem(%1, 75002)"), QStringList{"4"});
    EXPECT_EQ(call("select * from ExistsZelRouteItem(%1, 75001)"), QStringList{"0"});
}

TEST(ProductDatabase, ReadingFamilyCarriesEveryColumn) {
    TPgSession s = session();
    const QString code = value(s, "select GetNextReadingCode()");
    ASSERT_TRUE(s.Exec(QStringLiteral("select InsertReading(%1, '2024-01-15 10:11:12.345', 6, 31, "
                                      "'2024-01-14 08:00', 1234.5, 0, 1, 'N1', null, null, 10, 1, 99.5, 0, "
                                      "'2024-01-14', 'C-77', 'pen-3', 'blankett.pdf')")
                           .arg(code)))
        << s.Error().toStdString();
    EXPECT_EQ(row(s, QStringLiteral("select * from FetchReading(%1)").arg(code)),
              QStringList({"2024-01-15 10:11:12.345", "6", "31", "2024-01-14 08:00:00", "1234.5", "0", "1", "N1",
                           QString(), QString(), "10", "1", "99.5", "0", "2024-01-14 00:00:00", "C-77", "pen-3",
                           "blankett.pdf"}));
}

TEST(ProductDatabase, KeyCounters) {
    TPgSession a = session(), b = session();
    // A key object without a row starts at 1; groups stay negative.
    EXPECT_EQ(value(a, "select GetNextKey(4711)"), "1");
    EXPECT_EQ(value(a, "select GetNextKey(4711)"), "2");
    EXPECT_LE(value(a, "select GetNextGroupID()").toInt(), -1000000 + 10);
    EXPECT_GT(value(a, "select GetNextUserID()").toInt(), 0);

    // Two connections: the second waits for the first's transaction and
    // never gets the same key; a rolled-back key object is created again.
    for (const char* end : {"commit", "rollback"}) {
        SCOPED_TRACE(end);
        const QString object = QString::number(4800 + (QLatin1String(end) == QLatin1String("commit")));
        ASSERT_TRUE(a.Exec("begin"));
        EXPECT_EQ(value(a, "select GetNextKey(" + object + ")"), "1");
        ASSERT_TRUE(b.Send("select GetNextKey(" + object + ")"));
        EXPECT_TRUE(b.Busy());
        ASSERT_TRUE(a.Exec(QLatin1String(end)));
        EXPECT_EQ(b.Finish(), QStringList{QLatin1String(end) == QLatin1String("commit") ? "2" : "1"});
    }
}

TEST(ProductDatabase, LocksBetweenSessions) {
    TPgSession a = session(), b = session();
    const struct {
        TPgSession* on;
        const char* sql;
        const char* expected;
    } steps[] = {
        {&a, "select * from GetZelRouteLock(5, 1)", "1"},
        {&b, "select * from GetZelRouteLock(5, 2)", "0"},   // held by a live session
        {&a, "select * from GetZelRouteLock(5, 1)", "1"},   // again by its holder
        {&b, "select * from GetZelRouteLock(5, 1)", "1"},   // the same user elsewhere
        {&b, "select count(*) from ReleaseZelRouteLock(5, 2)", "1"},  // not the holder: no effect
        {&a, "select * from GetZelRouteLock(5, 3)", "0"},
        {&a, "select count(*) from ReleaseZelRouteLock(5, 1)", "1"},
        {&b, "select * from GetZelRouteLock(5, 2)", "1"},
        {&a, "select * from GetReadingLock(5, 1)", "1"},    // another table type, same key
        {&a, "select * from GetZelLoggedInUserLock(0, 1)", "1"},  // single-user mode
        {&b, "select * from GetZelLoggedInUserLock(0, 2)", "0"},
        {&b, "select count(*) from ReleaseAllUserLocks(1)", "1"},
        {&b, "select * from GetZelLoggedInUserLock(0, 2)", "1"},
        {&b, "select * from GetReadingLock(5, 2)", "1"},
    };
    for (const auto& step : steps) EXPECT_EQ(value(*step.on, QLatin1String(step.sql)), step.expected) << step.sql;
}

TEST(ProductDatabase, LockTakenWhileAnotherWaits) {
    TPgSession a = session(), b = session();
    for (const char* end : {"commit", "rollback"}) {
        SCOPED_TRACE(end);
        const QString key = QString::number(600 + (QLatin1String(end) == QLatin1String("commit")));
        ASSERT_TRUE(a.Exec("begin"));
        EXPECT_EQ(value(a, "select * from GetZelRouteLock(" + key + ", 1)"), "1");
        ASSERT_TRUE(b.Send("select * from GetZelRouteLock(" + key + ", 2)"));
        EXPECT_TRUE(b.Busy());
        ASSERT_TRUE(a.Exec(QLatin1String(end)));
        EXPECT_EQ(b.Finish(), QStringList{QLatin1String(end) == QLatin1String("commit") ? "0" : "1"});
    }
}

TEST(ProductDatabase, LockOfAnEndedSessionIsTakenOver) {
    TPgSession b = session();
    {
        TPgSession c = session();
        ASSERT_EQ(value(c, "select * from GetZelRouteLock(700, 3)"), "1");
        EXPECT_EQ(value(b, "select * from GetZelRouteLock(700, 2)"), "0");
    }
    // The server frees the session's token when the session has ended.
    QElapsedTimer timer;
    timer.start();
    while (value(b, "select ZelLockSessionAlive(LockSession) from ZelLock where TableTypeCode = 120 "
                    "and TableCode = 700") == QLatin1String("true") &&
           timer.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(value(b, "select * from GetZelRouteLock(700, 2)"), "1");
    EXPECT_EQ(value(b, "select UserID from ZelLock where TableTypeCode = 120 and TableCode = 700"), "2");
}

TEST(ProductDatabase, AccessControlSingletons) {
    TPgSession s = session();
    const auto singletons = s.Rows("select s.ACLSingletonCode, s.OwnerUserID, s.ACLNodeCode, i.Inherit, "
                                   "coalesce(p.ACLSingletonCode, 0) "
                                   "from ZelACLSingleton s join ZelACLInherit i on i.ACLNodeCode = s.ACLNodeCode "
                                   "left join ZelACLSingleton p on p.ACLNodeCode = i.InheritFromACLNodeCode "
                                   "order by s.ACLSingletonCode");
    ASSERT_TRUE(singletons.has_value()) << s.Error().toStdString();
    ASSERT_EQ(singletons->size(), 24);
    const QMap<int, int> parents = {{3, 2}, {4, 2}, {9, 8}, {10, 8}, {11, 8}, {12, 8}};
    for (const QStringList& r : *singletons) {
        const int code = r[0].toInt();
        EXPECT_EQ(r[1], "0") << code;
        EXPECT_EQ(r[3], "1") << code;
        EXPECT_EQ(r[4].toInt(), parents.value(code, 0)) << code;  // 0: inherits from node 0
        // Each node holds a copy of node 0's default entry.
        EXPECT_EQ(s.Rows("select AccessCode, AUserID from ZelACL where ACLNodeCode = " + r[2]),
                  (QList<QStringList>{{"0", "-1000001"}}))
            << code;
    }
    // ZELACL14's twelve nodes have consecutive codes.
    for (int i = 13; i < 24; ++i)
        EXPECT_EQ(singletons->at(i)[2].toInt(), singletons->at(i - 1)[2].toInt() + 1) << i + 1;
}

TEST(ProductDatabase, RightsThroughGroups) {
    TPgSession s = session();
    const QString node = value(s, "select InsertNewACLNode(0, 1)");
    ASSERT_TRUE(s.Exec("select InsertZelGroupUser(-1000001, 501)"));
    ASSERT_TRUE(s.Exec("select AddACLNodeUserAccess(" + node + ", 502, 1)"));
    const struct {
        int user;
        const char* write;
        const char* read;
        const char* readOrWrite;
    } cases[] = {{501, "1", "0", "1"}, {502, "0", "1", "1"}, {503, "0", "0", "0"}};
    for (const auto& c : cases) {
        const QString args = node + ", " + QString::number(c.user);
        EXPECT_EQ(value(s, "select * from GetHasUserWriteRights(" + args + ")"), c.write) << c.user;
        EXPECT_EQ(value(s, "select * from GetHasUserReadRights(" + args + ")"), c.read) << c.user;
        EXPECT_EQ(value(s, "select * from GetHasUserReadOrWriteRights(" + args + ")"), c.readOrWrite) << c.user;
    }
    EXPECT_TRUE(s.Rows("select * from GetInheritedACLNodes(0)")->contains(QStringList{node}));
    ASSERT_TRUE(s.Exec("select InheritFromACLNode(0, " + node + ")"));
    EXPECT_EQ(s.Rows("select * from GetZelACLNodes(" + node + ")"), (QList<QStringList>{{node, "0", "-1000001"}}));
}

TEST(ProductDatabase, ProductLoginWorksThroughGrants) {
    const TZelDatabaseLogins& logins = TestLogins();
    TPgSession s = TPgSession::Login(ProductDatabase(), logins.ProductLogin, logins.ProductPassword);
    ASSERT_TRUE(s.Connected()) << s.Error().toStdString();
    const QString user = value(s, "select GetNextUserID()");
    EXPECT_TRUE(s.Exec("select InsertZelUser(" + user + ", 'anna', 'Anna', 'Berg', null, null, null, 0, null, null, "
                       "null, 0)"))
        << s.Error().toStdString();
    EXPECT_EQ(value(s, "select * from GetZelUserLock(" + user + ", " + user + ")"), "1");
    EXPECT_EQ(value(s, "select count(*) from GetZelUsers() where LoginName = 'anna'"), "1");
    EXPECT_TRUE(s.Exec("insert into ReCalculateLater values (32,1)")) << s.Error().toStdString();
    // The product's login uses the tables; it does not own them.
    EXPECT_FALSE(s.Exec("drop table ZelRoute"));
    EXPECT_FALSE(s.Exec("alter table Reading add column Extra integer"));
}
