/*
 * Tests how the global settings store moves a user's settings from the workstation's local store
 * into the database registry tables, and how another workstation reads them back. databaseValues
 * walks from the user's key under parent -2 to its program child. It gathers that node's integer,
 * double and string value rows as sorted name=value text. localInteger reads the local store
 * directly. The tests also check that a converted store finds a user's node by name without
 * creating it twice, and that registry nodes update values in place.
 */
#include "LoginDatabase.h"

#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"

#include <QSettings>

namespace {
// The value rows of the user's node, "name=value" sorted by name.
QStringList databaseValues(const TProductTestDatabases& db, const QString& userName) {
    // Subquery for the user's program node: the key named after the user under parent -2, and
    // below it the key named after the program.
    const QString node = QStringLiteral(
        "(select p.ZelRegistryKeyCode from ZelRegistryKey u join ZelRegistryKey p on p.ParentZelRegistryKeyCode="
        "u.ZelRegistryKeyCode where u.ParentZelRegistryKeyCode=-2 and u.Name=%1 and p.Name=%2)")
                             .arg(QStringLiteral("'") + userName + u'\'', QStringLiteral("'") + GetProgramName() + u'\'');
    // The three value tables are cast to text and unioned; string_agg ordered by Name gives one
    // comma-joined line, NULL values show as the word NULL, and an empty node gives an empty
    // string that SkipEmptyParts turns into an empty list.
    return db.Value(QStringLiteral("select string_agg(Name||'='||coalesce(Value,'NULL'), ',' order by Name) from ("
                                   "select Name,Value::text from ZelRegistryValueInteger where ZelRegistryKeyCode=%1 "
                                   "union all select Name,Value::text from ZelRegistryValueDouble where ZelRegistryKeyCode=%1 "
                                   "union all select Name,Value from ZelRegistryValueString where ZelRegistryKeyCode=%1) v")
                                .arg(node))
        .split(u',', Qt::SkipEmptyParts);
}

int localInteger(const QString& name) {
    // Opens the native store under the company and program names at the path set by
    // MoveToAnotherWorkstation; -99 marks a missing key.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, GetCompanyName(), GetProgramName());
    return settings.value(name, -99).toInt();
}
}  // namespace

class SettingsDatabase : public LoginDatabaseTest {};

// What the main frame does: register before login, set the user, register, convert.
TEST_F(SettingsDatabase, AfterLoginTheUsersSettingsLiveInTheDatabase) {
    {
        TZelSettings& settings = GlobalSettings();
        settings.RegisterSetting(QStringLiteral("ZoomLevel"), 1000);  // before login: stays local
        settings.SetSetting(QStringLiteral("ZoomLevel"), 1250);
        settings.SetUserName(QStringLiteral("anna"));
        settings.RegisterSetting(QStringLiteral("ViewTree"), true);
        settings.SetSetting(QStringLiteral("ViewTree"), false);  // not converted yet: local
        // Only settings registered after SetUserName follow the user into the database; ZoomLevel,
        // registered before login, stays local, as the checks after the block show.
        settings.ConvertToZelRegistry(QStringLiteral("anna"));
        EXPECT_TRUE(settings.UsesZelRegistry());
        // A positive key code means the user's node now exists in ZelRegistryKey.
        EXPECT_GT(settings.ZelRegistryKeyCode(), 0);
        settings.RegisterSetting(QStringLiteral("MinusEtt"), 5);
        // The expectations below show -1 stored in both the integer and the double tables and read
        // back on the other workstation.
        settings.SetSetting(QStringLiteral("MinusEtt"), -1);
        settings.RegisterSetting(QStringLiteral("MinusEttDouble"), 5.0);
        settings.SetSetting(QStringLiteral("MinusEttDouble"), -1.0);
        settings.RegisterSetting(QStringLiteral("Bråk"), 0.0);
        settings.SetSetting(QStringLiteral("Bråk"), 0.1);
        settings.RegisterSetting(QStringLiteral("Text"), "standard");
        // A quote and a semicolon in the value must arrive in the database as unchanged text.
        settings.SetSetting(QStringLiteral("Text"), "O'Hara; drop table ZelUser");
        // ZoomLevel still writes to the local store after conversion; 1500 is what localInteger
        // reads below.
        settings.SetSetting(QStringLiteral("ZoomLevel"), 1500);
        settings.SetUserName(QString());  // logged out
    }
    // The boolean ends up in the integer table as 0, and the double -1.0 prints as -1 through
    // ::text; ZoomLevel is absent.
    EXPECT_EQ(databaseValues(Database(), QStringLiteral("anna")),
              QStringList({"Bråk=0.1", "MinusEtt=-1", "MinusEttDouble=-1", "Text=O'Hara; drop table ZelUser",
                           "ViewTree=0"}));
    EXPECT_EQ(localInteger(QStringLiteral("ZoomLevel")), 1500);
    // Conversion also leaves a ConvertedToZelRegistry flag of 1 in the local store.
    EXPECT_EQ(localInteger(QStringLiteral("ConvertedToZelRegistry")), 1);

    // Another workstation: unconverted at first; after login the same values.
    MoveToAnotherWorkstation();
    TZelSettings& there = GlobalSettings();
    // The new folder has no conversion flag, so this store starts local.
    EXPECT_FALSE(there.UsesZelRegistry());
    there.RegisterSetting(QStringLiteral("ZoomLevel"), 1000);
    there.SetUserName(QStringLiteral("anna"));
    there.RegisterSetting(QStringLiteral("ViewTree"), true);  // this workstation's default ...
    there.ConvertToZelRegistry(QStringLiteral("anna"));
    EXPECT_FALSE(there.GetSettingAsBooleanNoDefault(QStringLiteral("ViewTree")));  // ... gives way to the user's value
    EXPECT_EQ(there.GetSettingAsInteger(QStringLiteral("MinusEtt"), 5), -1);
    double fraction = 0;
    there.RegisterSetting(QStringLiteral("Bråk"), 0.0);
    there.GetSetting(QStringLiteral("Bråk"), fraction);
    // Exact comparison: 0.1 must survive the round trip through the double table unchanged.
    EXPECT_EQ(fraction, 0.1);
    double minusOne = 0;
    there.RegisterSetting(QStringLiteral("MinusEttDouble"), 5.0);
    there.GetSetting(QStringLiteral("MinusEttDouble"), minusOne);
    EXPECT_EQ(minusOne, -1.0);
    // ZoomLevel was registered before login here, so it reads this workstation's default of 1000,
    // not anna's 1500.
    EXPECT_EQ(there.GetSettingAsIntegerNoDefault(QStringLiteral("ZoomLevel")), 1000);  // local to each workstation
}

TEST_F(SettingsDatabase, ConvertedStoreOpensTheUsersNodeWithTheName) {
    GlobalSettings().ConvertToZelRegistry(QStringLiteral("bo"));
    FreeGlobalSettings();  // the next start on this workstation
    TZelSettings& settings = GlobalSettings();
    EXPECT_TRUE(settings.UsesZelRegistry());
    // A converted store with no user name yet has no node and reports -1.
    EXPECT_EQ(settings.ZelRegistryKeyCode(), -1);
    settings.SetUserName(QStringLiteral("bo"));
    const int node = settings.ZelRegistryKeyCode();
    EXPECT_GT(node, 0);
    settings.SetUserName(QStringLiteral("cia"));
    // Another user gets a node of its own.
    EXPECT_NE(settings.ZelRegistryKeyCode(), node);
    settings.SetUserName(QStringLiteral("bo"));
    EXPECT_EQ(settings.ZelRegistryKeyCode(), node);  // found again, not created twice
    // Exactly one key named bo exists under the users' parent -2.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelRegistryKey where Name='bo' and ParentZelRegistryKeyCode=-2")), 1);
    settings.SetUserName(QString());
    // Without a user name the store has no node again.
    EXPECT_EQ(settings.ZelRegistryKeyCode(), -1);
}

TEST_F(SettingsDatabase, SubKeyNodesAndTheirValues) {
    // FindOrCreateKey returns the existing code for the same parent and name, even when the name
    // holds a quote.
    const int a = TZelSettingsDatabaseRegistry::FindOrCreateKey(ZelRegistryKeyUsers, QStringLiteral("d'Artagnan"));
    EXPECT_EQ(TZelSettingsDatabaseRegistry::FindOrCreateKey(ZelRegistryKeyUsers, QStringLiteral("d'Artagnan")), a);
    // Opening the path user, program, Job0 creates the missing program key below a, so a ends up
    // with exactly one child.
    auto node = TZelSettingsDatabaseRegistry::Open({QStringLiteral("d'Artagnan"), GetProgramName(), QStringLiteral("Job0")});
    EXPECT_EQ(Database().Value(QStringLiteral("select count(*) from ZelRegistryKey where ParentZelRegistryKeyCode=%1").arg(a)),
              QStringLiteral("1"));
    // A value that was never written reads as an empty optional.
    EXPECT_FALSE(node->ReadValue(QStringLiteral("Flagga"), TZelSettingKind::Boolean).has_value());
    node->WriteValue(QStringLiteral("Flagga"), TZelSettingKind::Boolean, true);
    node->WriteValue(QStringLiteral("Flagga"), TZelSettingKind::Boolean, false);  // updated, not inserted again
    EXPECT_EQ(node->ReadValue(QStringLiteral("Flagga"), TZelSettingKind::Boolean), std::optional<QVariant>(false));
    // The boolean lives in the integer table; a single row shows that the second write updated the
    // first.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelRegistryValueInteger where Name='Flagga'")), 1);
}
