// The structure upgrade on the real server through the ODBC driver: from the
// base layer and from later versions to the newest, refusals, and a failing
// script that must leave the database exactly as it was.
#include "tests/Zel/Database/Upgrade/TestUpgradeWindow.h"
#include "tests/Zel/Database/Upgrade/UpgradeScene.h"
#include "tests/support/ProductTestDatabases.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Versions() after a full upgrade, as comma-separated structure:version pairs in ascending
// structure order; several tests compare against it.
const QString kNewest = QStringLiteral("3:2.0,6:1.5,9:1.4,17:1.1,18:2.2,28:1.0");
// kUpgraded is the last main-log line of a successful run, and kRollback followed by kFailed are
// the last two lines of a failed one.
const QString kUpgraded = QStringLiteral(
    "Databasstrukturen är nu uppgraderad och programmet kommer nu att avslutas. Du kan sedan starta programmet igen "
    "som vanligt");
const QString kFailed = QStringLiteral(
    "Fel:  Uppgraderingen av databasstrukturen misslyckades. Kontakta supporten och kontrollera att du har en färsk "
    "säkerhetskopia.");
const QString kRollback =
    QStringLiteral("Gör rollback av de ändringar som gjorts hittills för att kunna försöka igen senare");

// The lines of a golden file; where they differ, the actual lines are
// written beside the test program to compare and take over.
QStringList goldenLines(const QString& name, const QStringList& actual) {
    // LOKRA_GOLDEN_DIR must be a string literal, since it is joined to "/" by literal
    // concatenation.
    QFile file(QStringLiteral(LOKRA_GOLDEN_DIR "/") + name);
    // An unreadable or missing golden file gives an empty list, so the test fails and the actual
    // file is written to seed it; SkipEmptyParts drops the empty piece after the final newline
    // that the write adds.
    const QStringList expected = file.open(QIODevice::ReadOnly)
                                     ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                     : QStringList();
    // Writing only on mismatch leaves the current directory untouched when the test passes.
    if (expected != actual) {
        QFile out(QDir::current().filePath(name));
        if (out.open(QIODevice::WriteOnly)) out.write(actual.join(u'\n').toUtf8() + '\n');
    }
    // Returning the expected lines, rather than a bool, lets EXPECT_EQ print both lists on
    // failure.
    return expected;
}

// The lines of `text` that `other` lacks (as many times as they are missing).
QStringList linesMissingFrom(const QString& text, const QString& other) {
    // Sorting both lists and taking set_difference gives a multiset difference: a line three times
    // in text and once in other comes back twice.
    QStringList mine = text.split(u'\n'), theirs = other.split(u'\n');
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    QStringList missing;
    std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(missing));
    return missing;
}
}  // namespace

// Starting from the base layer's versions, one run must upgrade fully, with no messages, exactly
// one shown and ended window that waits, a full progress bar and a main log equal to the golden
// file.
TEST(StructureUpgrade, FromTheBaseLayerToTheNewest) {
    TUpgradeScene scene(QStringLiteral("base"));
    ASSERT_EQ(scene.Error(), QString());
    TUpgradeTestDatabase& db = scene.Db;
    TTestUpgradeUserInterface ui;
    ASSERT_EQ(db.Versions(), QStringLiteral("3:1.2,17:1.0,18:1.0"));

    const TUpgradeRun run = RunStructureOK(db);
    EXPECT_FALSE(run.Result);  // the program ends after an upgrade
    EXPECT_TRUE(run.Complete);
    EXPECT_EQ(ui.Messages, QStringList());
    EXPECT_EQ(ui.Window.Shown, 1);
    EXPECT_EQ(ui.Window.Ended, 1);
    EXPECT_TRUE(ui.Window.Waited);
    EXPECT_EQ(ui.Window.Bar.GetPosition(), ui.Window.Bar.GetMax());
    EXPECT_EQ(ui.Window.Main.Lines, goldenLines(QStringLiteral("FromTheBaseLayer.log"), ui.Window.Main.Lines));
    EXPECT_TRUE(ui.Window.SQL.Contains(QStringLiteral("create table ZelRegistryKey")));

    EXPECT_EQ(db.Versions(), kNewest);
    // Fixed rows of the scripts.
    EXPECT_EQ(db.Value("select string_agg(NextKeyObject || ':' || NextKey, ',' order by NextKeyObject) "
                       "from NextKeyValue where TableName = 'Används ej' and ColumnName = 'Används ej' "
                       "and NextKeyObject in (60, 106, 107, 187, 188, 189, 190, 191, 223)"),
              "60:-1000000,106:1,107:1,187:1,188:1,189:1,190:1,191:1,223:1");
    // Ordering by code descending lists the three root registry keys from -2 down to -4; each has
    // no parent, shown as "-".
    EXPECT_EQ(db.Value("select string_agg(ZelRegistryKeyCode || ':' || Name || ':' || "
                       "coalesce(ParentZelRegistryKeyCode::text, '-'), ',' order by ZelRegistryKeyCode desc) "
                       "from ZelRegistryKey"),
              "-2:Users:-,-3:AllUsers:-,-4:Machines:-");
    // Twelve new nodes with consecutive codes, each a copy of node 0 that inherits from it.
    EXPECT_EQ(db.Value("select count(*) || ' ' || max(ACLNodeCode) - min(ACLNodeCode) from ZelACLSingleton "
                       "where ACLSingletonCode between 13 and 24"),
              "12 11");
    // Each of the twelve new singleton nodes must have both the inherit row from node 0 and the
    // ACL row the joins name, so the count must again be 12.
    EXPECT_EQ(db.Value("select count(*) from ZelACLSingleton s join ZelACLInherit i on i.ACLNodeCode = s.ACLNodeCode "
                       "and i.Inherit = 1 and i.InheritFromACLNodeCode = 0 "
                       "join ZelACL a on a.ACLNodeCode = s.ACLNodeCode and a.AccessCode = 0 and a.AUserID = -1000001 "
                       "where s.ACLSingletonCode between 13 and 24"),
              "12");

    // A second start finds the structure current and changes nothing.
    const QString schema = db.Schema();
    // A second run finds nothing to do: Result is true, Complete false, no further window is
    // shown, and the schema and versions are unchanged.
    const TUpgradeRun again = RunStructureOK(db);
    EXPECT_TRUE(again.Result);
    EXPECT_FALSE(again.Complete);
    EXPECT_EQ(ui.Window.Shown, 1);
    EXPECT_EQ(db.Schema(), schema);
    EXPECT_EQ(db.Versions(), kNewest);
}

// A database the upgrade took from the base layer to the newest structure
// and one the installer made at the newest structure are alike: the same
// tables, functions, owners and grants.
TEST(StructureUpgrade, FromTheBaseLayerAsTheInstallerInstalls) {
    // The inner block ends the test interface before the comparison, so its window and message
    // hooks are cleared first.
    TUpgradeScene scene(QStringLiteral("asinstalled"));
    ASSERT_EQ(scene.Error(), QString());
    {
        TTestUpgradeUserInterface ui;
        ASSERT_TRUE(RunStructureOK(scene.Db).Complete);
    }
    const QString upgraded = scene.Db.Schema();
    const QString installed = TProductTestDatabases(QStringLiteral("installed")).Product().Schema();
    // Without this guard, two empty or failed schema dumps would compare equal and the test would
    // pass.
    ASSERT_TRUE(upgraded.contains(QLatin1String("CREATE TABLE public.zelregistrykey"))) << upgraded.toStdString();
    // linesMissingFrom is one-sided, so both directions are needed for the schemas to match as
    // multisets of lines.
    EXPECT_EQ(linesMissingFrom(upgraded, installed), QStringList());
    EXPECT_EQ(linesMissingFrom(installed, upgraded), QStringList());
}

// From later versions: which structures each step upgrades, and a shared
// structure that another program already took further than required.
TEST(StructureUpgrade, FromLaterVersions) {
    const struct {
        const char* name;
        const char* adjust;
        QStringList lines;
        const char* versions;
    } cases[] = {
        {"product 2.0",
         "",
         {"Uppgraderar ZelCommon från 1.9 till 2.0", "Uppgraderar ZelACL från 1.3 till 1.4",
          "ZelStrings är redan version 1.1", "ZelRoute är redan version 1.0", "ZelAccount är redan version 1.5",
          "Uppgraderar Lokra från 2.0 till 2.1", "ZelCommon är redan version 2.0", "ZelACL är redan version 1.4",
          "ZelStrings är redan version 1.1", "ZelRoute är redan version 1.0", "ZelAccount är redan version 1.5",
          "Uppgraderar Lokra från 2.1 till 2.2", kUpgraded},
         "3:2.0,6:1.5,9:1.4,17:1.1,18:2.2,28:1.0"},
        {"common structure newer than required",
         "select UpdateVersionInfo(3, 1, 2, 3)",
         {"ZelCommon är redan version 2.3", "Uppgraderar ZelACL från 1.3 till 1.4", "ZelStrings är redan version 1.1",
          "ZelRoute är redan version 1.0", "ZelAccount är redan version 1.5", "Uppgraderar Lokra från 2.0 till 2.1",
          "ZelCommon är redan version 2.3", "ZelACL är redan version 1.4", "ZelStrings är redan version 1.1",
          "ZelRoute är redan version 1.0", "ZelAccount är redan version 1.5", "Uppgraderar Lokra från 2.1 till 2.2",
          kUpgraded},
         "3:2.3,6:1.5,9:1.4,17:1.1,18:2.2,28:1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scene built with LOKRA20 as its last script, so one case's
        // adjustment cannot affect the next.
        TUpgradeScene scene(QStringLiteral("later"), QStringLiteral("LOKRA20"));
        ASSERT_EQ(scene.Error(), QString());
        TUpgradeTestDatabase& db = scene.Db;
        TTestUpgradeUserInterface ui;
        // An empty adjust string means the case upgrades the database unchanged.
        if (*c.adjust) {
            ASSERT_TRUE(db.Exec(QLatin1String(c.adjust))) << db.Error().toStdString();
        }
        const TUpgradeRun run = RunStructureOK(db);
        EXPECT_FALSE(run.Result);
        EXPECT_TRUE(run.Complete);
        EXPECT_EQ(ui.Window.Main.Lines, c.lines);
        EXPECT_EQ(db.Versions(), QLatin1String(c.versions));
    }
}

TEST(StructureUpgrade, NewerDatabaseIsRefusedBeforeAnyWindow) {
    TUpgradeScene scene(QStringLiteral("newer"));
    ASSERT_EQ(scene.Error(), QString());
    TUpgradeTestDatabase& db = scene.Db;
    TTestUpgradeUserInterface ui;
    // Raising a version beyond what the program knows must make the run stop with one message,
    // before any window is shown and without touching schema or versions.
    ASSERT_TRUE(db.Exec("select UpdateVersionInfo(18, 1, 2, 3)"));
    const QString schema = db.Schema(), versions = db.Versions();

    const TUpgradeRun run = RunStructureOK(db);
    EXPECT_FALSE(run.Result);
    EXPECT_FALSE(run.Complete);
    EXPECT_EQ(ui.Messages, QStringList{"Databasstrukturen är nyare än denna programversion. Du måste installera en "
                                       "senare version av programmet."});
    EXPECT_EQ(ui.Window.Shown, 0);
    EXPECT_EQ(db.Schema(), schema);
    EXPECT_EQ(db.Versions(), versions);
}

// A batch fails in the middle of ZELCOMMON20, after most structures have
// been upgraded in the same run: everything is rolled back, on both back ends.
TEST(StructureUpgrade, FailingScriptLeavesTheDatabaseAsItWas) {
    // The failure and its rollback must behave the same on both connection types; SCOPED_TRACE
    // names the type in any failure.
    for (const TZelDatabaseConnectionType type : {ctODBCPrefetch, ctODBC}) {
        SCOPED_TRACE(type);
        TUpgradeScene scene(QStringLiteral("failing"), QString(), type);
        ASSERT_EQ(scene.Error(), QString());
        TUpgradeTestDatabase& db = scene.Db;
        TTestUpgradeUserInterface ui;
        // This table is put in the upgrade's way so that a batch fails partway through the run.
        ASSERT_TRUE(db.Exec("create table ZelRole (Occupied integer)"));
        // Snapshots taken before the run are what prove that the whole run was rolled back.
        const QString schema = db.Schema(), versions = db.Versions();

        const TUpgradeRun run = RunStructureOK(db);
        EXPECT_FALSE(run.Result);
        EXPECT_FALSE(run.Complete);
        const QStringList& lines = ui.Window.Main.Lines;
        EXPECT_TRUE(ui.Window.Main.Contains(QStringLiteral("Uppgraderar Lokra från 1.9 till 2.0")));
        EXPECT_TRUE(ui.Window.Main.Contains(QStringLiteral("Uppgraderar ZelCommon från 1.9 till 2.0")));
        EXPECT_TRUE(ui.Window.Main.Contains(QStringLiteral("ZelDatabaseODBC error: ")));
        ASSERT_GE(lines.size(), 2);
        // The rollback notice must come right before the final failure message, with nothing
        // logged after them.
        EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{kRollback, kFailed}));
        // Nothing runs after the failing batch.
        EXPECT_FALSE(ui.Window.Main.Contains(QStringLiteral("Uppgraderar ZelACL")));
        EXPECT_EQ(db.Schema(), schema);
        EXPECT_EQ(db.Versions(), versions);
        // The single-user lock is free again.
        EXPECT_EQ(db.Value("select count(*) from ZelLock"), "0");
    }
}

// Who may upgrade: a user who is not logged in never; a logged-in user only
// alone, or after throwing the others out.
TEST(StructureUpgrade, OnlyALoggedInUserAlone) {
    // The question lists the two other users added below, joined by a comma with no space.
    const QString question = QStringLiteral(
        "Databasstrukturen behöver uppgraderas och det kan endast göras när ingen annan användare är inloggad. "
        "Vill du kasta ut de andra användarna (Per Ek,Eva) och försöka igen?");
    const struct {
        const char* name;
        bool loggedIn;
        bool others;
        bool answer;
        QStringList questions;
        QString error;
        const char* loginRows;
    } cases[] = {
        {"not logged in",
         false,
         false,
         false,
         {},
         "Fel:  Databasstrukturen behöver uppgraderas och det kan endast redan registrerade användare göra.",
         "1"},
        {"others stay",
         true,
         true,
         false,
         {question},
         "Fel:  Databasstrukturen behöver uppgraderas och det kan endast göras när ingen annan användare är inloggad. "
         "Be de andra användarna att avsluta programmet och försök igen.",
         "3"},
        {"others thrown out", true, true, true, {question}, QString(), "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUpgradeScene scene(QStringLiteral("alone"), QStringLiteral("LOKRA20"));
        ASSERT_EQ(scene.Error(), QString());
        TUpgradeTestDatabase& db = scene.Db;
        TTestUpgradeUserInterface ui;
        // Users 2 and 3 join the scene's user 1, which is why "others stay" leaves three login
        // rows.
        if (c.others) {
            ASSERT_TRUE(db.AddLoggedInUser(2, QStringLiteral("Per"), QStringLiteral("Ek")));
            ASSERT_TRUE(db.AddLoggedInUser(3, QStringLiteral("Eva"), QString()));
        }
        const QString versions = db.Versions();
        ui.Window.Answer = c.answer;
        // This user replaces RunStructureOK's default of user 1 logged in; the not-logged-in case
        // is refused before any question is asked.
        TZelSingleUserLock user(1, c.loggedIn);

        const TUpgradeRun run = RunStructureOK(db, &user);
        EXPECT_FALSE(run.Result);
        // The upgrade completes exactly when the case expects no error line.
        EXPECT_EQ(run.Complete, c.error.isNull());
        EXPECT_EQ(ui.Window.Questions, c.questions);
        if (c.error.isNull()) {
            EXPECT_EQ(db.Versions(), kNewest);
        } else {
            EXPECT_EQ(ui.Window.Main.Lines, QStringList{c.error});
            EXPECT_EQ(db.Versions(), versions);
        }
        // Throwing the others out removes their rows and leaves only user 1's; when they stay, all
        // three rows remain.
        EXPECT_EQ(db.Value("select count(*) from ZelLoggedInUser"), QLatin1String(c.loginRows));
        // Whether the run is refused or finished, the single-user lock must be released and the
        // progress bar must end full.
        EXPECT_EQ(db.Value("select count(*) from ZelLock"), "0");
        EXPECT_EQ(ui.Window.Bar.GetPosition(), ui.Window.Bar.GetMax());
    }
}
