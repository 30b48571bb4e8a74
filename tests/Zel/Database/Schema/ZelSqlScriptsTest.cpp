// Script templates, the scripts the program carries, batch splitting and
// the role script.
#include "LokraAdmin/Database/Schema/LokraSchemaCatalog.h"
#include "Zel/Database/Schema/ZelSqlScriptExpander.h"
#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"
#include "Zel/Database/ZelSQLBatches.h"
#include "Zel/Core/ZelErrors.h"

#include "tests/support/QtPrinters.h"

#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
QString expand(const QString& text, const QMap<QString, QString>& fragments = {}) {
    const TZelSqlScriptExpander expander(LokraSchemaCatalog(), [&](const QString& name) {
        return fragments.contains(name) ? fragments.value(name) : QString();
    });
    // "T.sql" is the script name the expander puts before each error's line number, which is why
    // every expected error in ErrorsNameTheLine starts with "T.sql:".
    return expander.Expand(text, QStringLiteral("T.sql"));
}

// Returns the message of the EZelError that expansion throws, or a null QString when expansion
// succeeds; exceptions of any other type are not caught and fail the test.
QString expandError(const QString& text) {
    try {
        expand(text);
    } catch (const EZelError& e) {
        return e.Message();
    }
    return QString();
}
}  // namespace

// The expected batches show the splitter's output form: each batch starts with "\r\n" and its
// lines are rejoined with CRLF, whatever line endings the input used.
TEST(SqlBatches, Splitting) {
    struct Case {
        QString script;
        QStringList batches;
    } cases[] = {
        {"select 1\nGo\nselect 2\ngo\n", {"\r\nselect 1", "\r\nselect 2"}},
        {"select 1\r\nGO\r\n", {"\r\nselect 1"}},
        {"a\nb\n GO \nc", {"\r\na\r\nb", "\r\nc"}},   // the tail after the last separator counts
        {"Go\n\nGo\nselect 1\nGo\n  \n", {"\r\nselect 1"}},  // blank batches are left out
        {"select 'Gone'\nGo", {"\r\nselect 'Gone'"}},
    };
    // Streaming the script into the failure message shows which case failed, since the cases share
    // one loop.
    for (const Case& c : cases) EXPECT_EQ(SplitSQLBatches(c.script), c.batches) << c.script.toStdString();
}

// A comment-only line yields no batch, and the directive lines each expand to their own batches;
// six input lines give five batches because move-key-object yields two and grantee yields none.
TEST(ScriptExpander, DirectivesBecomeBatches) {
    const QString text = expand(QStringLiteral("-- only a comment\n"
                                               "--@key-object 60 -1000000\n"
                                               "select 1;\n"
                                               "--@move-key-object 2 59\n"
                                               "--@grantee Kvarn\n"
                                               "--@grant function F(integer)\n"));
    const QStringList batches = SplitSQLBatches(text);
    ASSERT_EQ(batches.size(), 5) << text.toStdString();
    EXPECT_TRUE(batches[0].contains(QStringLiteral("values (60, -1000000, 'Används ej', 'Används ej')")));
    EXPECT_EQ(batches[1].trimmed(), QStringLiteral("select 1;"));
    // move-key-object 2 59 copies key object 2's row into key object 59; on conflict it keeps the
    // larger of the existing and the copied NextKey, so a key already handed out is not reused.
    EXPECT_TRUE(batches[2].contains(QStringLiteral("select 59, NextKey, TableName, ColumnName from NextKeyValue "
                                                   "where NextKeyObject = 2")));
    EXPECT_TRUE(batches[2].contains(QStringLiteral("greatest(NextKeyValue.NextKey, excluded.NextKey)")));
    // The second batch of move-key-object removes the source row only after the copy batch has
    // run.
    EXPECT_EQ(batches[3].trimmed(), QStringLiteral("delete from NextKeyValue where NextKeyObject = 2;"));
    // The grantee directive emitted nothing itself; it sets the role that later grant directives
    // name.
    EXPECT_EQ(batches[4].trimmed(), QStringLiteral("grant all on function F(integer) to Kvarn;"));
}

// The included fragment's own Go separator survives, so its statement stays a separate batch; the
// column list of add-columns comes from the schema catalog, not from the script text.
TEST(ScriptExpander, IncludeAndAddColumns) {
    const QString text = expand(QStringLiteral("--@include F.sql\n--@add-columns Reading Reading:base\n"),
                                {{QStringLiteral("F.sql"), QStringLiteral("select 'from the fragment';\nGo\n")}});
    const QStringList batches = SplitSQLBatches(text);
    ASSERT_EQ(batches.size(), 2);
    EXPECT_EQ(batches[0].trimmed(), QStringLiteral("select 'from the fragment';"));
    EXPECT_EQ(batches[1].trimmed(), QStringLiteral("alter table Reading\r\n"
                                                   "    add column CounterNumber varchar(100),\r\n"
                                                   "    add column InputDeviceKey varchar(100),\r\n"
                                                   "    add column ExternalFileName varchar(250);"));
}

TEST(ScriptExpander, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"select 1;\n--@frobnicate X", "T.sql:2: okänt direktiv frobnicate"},
        {"--@create NoSuchTable", "T.sql:1: Internt fel: okänd tabell NoSuchTable"},
        {"--@create EstateName", "T.sql:1: EstateName är en vy"},
        {"--@family ZelRoute Inserts", "T.sql:1: okänd procedur Inserts"},
        {"--@key-object 60 x", "T.sql:1: key-object: x är inget heltal"},
        {"--@include Missing.sql", "T.sql:1: hittar inte Missing.sql"},
    };
    // QString::fromUtf8 is needed because several expected messages contain non-ASCII letters,
    // which QLatin1String would misread.
    for (const Case& c : cases) EXPECT_EQ(expandError(QLatin1String(c.text)), QString::fromUtf8(c.error));
}

// Each product structure step must have a carried upgrade script, and that script is the single
// nothing-to-do batch exactly when the step is in noOps.
TEST(CarriedScripts, EveryStructureStepHasItsScript) {
    const QStringList noOps = {"ZELSTRINGS11", "LOKRA15", "LOKRA16", "LOKRA17", "LOKRA18", "LOKRA19", "LOKRA20",
                               "LOKRA21"};
    for (const TZelStructureStep& step : TLokraDatabaseInstaller::ProductStructureSteps()) {
        const QString script = TZelDatabaseInstaller::UpgradeScript(step.Script);
        ASSERT_FALSE(script.isNull()) << step.Script.toStdString();
        const QStringList batches = SplitSQLBatches(script);
        const QStringList nothingToDo = {QStringLiteral("\r\nselect 'nothing to do for this upgrade'")};
        // Comparing two booleans checks both ways: a listed step must be the placeholder, and an
        // unlisted step must carry real work.
        EXPECT_EQ(batches == nothingToDo, noOps.contains(step.Script)) << step.Script.toStdString();
    }
    // Pinning the count means adding a step also forces a review of noOps and of the LOKRA23 check
    // below.
    EXPECT_EQ(TLokraDatabaseInstaller::ProductStructureSteps().size(), 22);
    // The name after the last step must have no script; a null result is how UpgradeScript reports
    // an unknown name.
    EXPECT_TRUE(TZelDatabaseInstaller::UpgradeScript(QStringLiteral("LOKRA23")).isNull());
    EXPECT_FALSE(TZelDatabaseInstaller::InstallationScript(QStringLiteral("ProductBaseLayer")).isEmpty());
    EXPECT_FALSE(TZelDatabaseInstaller::InstallationScript(QStringLiteral("Kvarn")).isEmpty());
}

// MultilineOption makes ^ and $ match at each line, so every grant line is checked on its own;
// capture 2 is the role being granted to.
TEST(CarriedScripts, GrantsGoToTheScriptsRoles) {
    const QRegularExpression grant(QStringLiteral("^grant all on (\\w+) .* to (\\w+);$"),
                                   QRegularExpression::MultilineOption);
    const struct {
        QString script;
        QString role;
    } cases[] = {{TZelDatabaseInstaller::InstallationScript(QStringLiteral("ProductBaseLayer")), "Lokra"},
                 {TZelDatabaseInstaller::UpgradeScript(QStringLiteral("LOKRA13")), "Lokra"},
                 {TZelDatabaseInstaller::InstallationScript(QStringLiteral("Kvarn")), "Kvarn"}};
    for (const auto& c : cases) {
        int grants = 0;
        for (auto it = grant.globalMatch(c.script); it.hasNext(); ++grants) EXPECT_EQ(it.next().captured(2), c.role);
        // Requiring more than 20 grants keeps a script that lost its grants from passing with no
        // matches at all.
        EXPECT_GT(grants, 20);
    }
}

// None of the three plain passwords may appear in the script, and exactly three SCRAM verifiers
// must, one per login; the system login gets no group role grant.
TEST(Roles, ScriptCarriesVerifiersNotPasswords) {
    const TZelDatabaseLogins logins{"Lokra", "pilrovan", "LokraSystem", "morvikta", "Kvarn", "hemlig\"'"};
    const QString script = CreateRolesScript(logins);
    for (const char* password : {"pilrovan", "morvikta", "hemlig"})
        EXPECT_FALSE(script.contains(QLatin1String(password))) << password;
    EXPECT_EQ(script.count(QStringLiteral("password 'SCRAM-SHA-256$4096:")), 3);
    for (const char* text : {"create role \"lokra\" nologin", "create role \"kvarn\" nologin",
                             "create role \"Lokra\" login", "create role \"LokraSystem\" login",
                             "grant \"lokra\" to \"Lokra\";", "grant \"kvarn\" to \"Kvarn\";"})
        EXPECT_TRUE(script.contains(QLatin1String(text))) << text;
    EXPECT_FALSE(script.contains(QStringLiteral("to \"LokraSystem\"")));
}

// Names that need quoting: a double quote inside a name is doubled, and a name containing "$zel$"
// makes the do block use the tag $zel1$ so the body still ends at the right place.
TEST(Roles, NamesAreQuoted) {
    // A login that is the granted role itself is not made a member of itself.
    const TZelDatabaseLogins logins{"lokra", "a", "Sys\"tem", "b", "K$zel$", "c"};
    const QString script = CreateRolesScript(logins);
    EXPECT_FALSE(script.contains(QStringLiteral("create role \"lokra\" nologin")));
    EXPECT_TRUE(script.contains(QStringLiteral("create role \"lokra\" login")));
    EXPECT_FALSE(script.contains(QStringLiteral("grant \"lokra\" to \"lokra\"")));
    EXPECT_TRUE(script.contains(QStringLiteral("create role \"Sys\"\"tem\" login")));
    EXPECT_TRUE(script.contains(QStringLiteral("do $zel1$")));
    // The database and owner names are quoted the same way; the encoding and template0 are fixed
    // in the statement.
    EXPECT_EQ(CreateDatabaseStatement(QStringLiteral("lokra"), QStringLiteral("Lokra\"System")),
              QStringLiteral("create database \"lokra\" owner \"Lokra\"\"System\" encoding 'UTF8' template template0;"));
}

// The verifier must have the SCRAM-SHA-256 form with iteration count 4096, a base64 salt, then
// base64 stored and server keys.
TEST(Roles, VerifierFormat) {
    const QString a = ZelPasswordVerifier(QStringLiteral("pilrovan"));
    const QString b = ZelPasswordVerifier(QStringLiteral("pilrovan"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^SCRAM-SHA-256\\$4096:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$"))
                    .match(a)
                    .hasMatch())
        << a.toStdString();
    // Two verifiers of the same password differ, so each call must draw its own salt.
    EXPECT_NE(a, b);  // a fresh salt each time
}
