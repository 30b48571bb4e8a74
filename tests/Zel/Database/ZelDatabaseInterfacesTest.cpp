/*
 * Tests the database module's process-wide selection and helper functions without a server. It
 * covers which connection type and data source names follow from start-up parameters, what a null
 * field reads as, how SQL text is quoted, and how the switch pairs and guards on the current
 * database nest and restore. It also covers parameter-array handling and locale-independent text
 * conversion. SetZelDatabaseSelection sets global state, so every test that changes it sets an
 * empty selection at its end. The guard tests install their database with UseZelDatabase and
 * release it with FreeZelDatabase.
 */
#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSelection.h"
#include "Zel/Core/ZelCommandLine.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// With no arguments the type is ctODBCPrefetch. "/odbc" is matched case-insensitively and also
// with a '-' prefix. Among two switches, webservices wins over odbc and ado, ado over odbc, adonet
// over odbcprefetch, and odbcprefetch over odbc. In {"/dsn", "odbc"}, "odbc" is the DSN value, not
// a switch.
TEST(DatabaseConnectionType, ChoiceOrder) {
    struct Case {
        QStringList arguments;
        TZelDatabaseConnectionType expected;
    } cases[] = {
        {{}, ctODBCPrefetch},
        {{"/odbc"}, ctODBC},
        {{"-ODBC"}, ctODBC},
        {{"/odbcprefetch"}, ctODBCPrefetch},
        {{"/odbc", "/odbcprefetch"}, ctODBCPrefetch},
        {{"/odbc", "/webservices"}, ctWebServices},
        {{"/ado", "/webservices"}, ctWebServices},
        {{"/odbc", "/ado"}, ctADO},
        {{"/adonet", "/odbcprefetch"}, ctADONET},
        {{"/dsn", "odbc"}, ctODBCPrefetch},
    };
    for (const Case& c : cases) {
        SetZelDatabaseSelection(DatabaseSelectionFromParameters(c.arguments));
        EXPECT_EQ(GetDatabaseConnectionType(), c.expected) << c.arguments.join(' ').toStdString();
    }
    // Resets the selection so later tests start from the default.
    SetZelDatabaseSelection({});
}

// The start-up hands its choice down; the program's parameter list alone changes nothing.
TEST(DatabaseConnectionType, TheStartUpsChoiceNotTheCommandLine) {
    InitCommandLine({"/odbc", "/dsn", "Test", "/alternatedsn", "Kvarn2"});
    SetZelDatabaseSelection({});
    EXPECT_EQ(GetDatabaseConnectionType(), ctODBCPrefetch);
    // With no /dsn selected, GetDSN returns the default it is given unchanged; GetAlternateDSN
    // does the same.
    EXPECT_EQ(GetDSN("Lokra"), "Lokra");
    EXPECT_EQ(GetAlternateDSN("Kvarn"), "Kvarn");
    SetZelDatabaseSelection(DatabaseSelectionFromParameters(CommandLineParameters()));
    EXPECT_EQ(GetDatabaseConnectionType(), ctODBC);
    EXPECT_EQ(GetDSN("Lokra"), "Test");
    EXPECT_EQ(GetAlternateDSN("Kvarn"), "Kvarn2");
    // Clears both the command line and the selection so that neither leaks into other tests.
    InitCommandLine({});
    SetZelDatabaseSelection({});
}

TEST(DatabaseConnectionType, AdoNetHasNoBackEnd) {
    // ADO.NET has no back end here: CreateZelDatabase returns false and no database counts as
    // created.
    EXPECT_FALSE(CreateZelDatabase(ctADONET));
    EXPECT_FALSE(ZelDatabaseCreated());
}

// A switch right after "/dsn" is not taken as its value, so the default stays. An empty default
// resolves to "LokraAdmin" for both names.
TEST(DataSourceNames, Resolution) {
    struct Case {
        QStringList arguments;
        QString defaultDSN;
        QString dsn;
        QString alternate;
    } cases[] = {
        {{}, "Lokra", "Lokra", "Lokra"},
        {{"/dsn", "Test"}, "Lokra", "Test", "Lokra"},
        {{"/alternatedsn", "Kvarn2"}, "Kvarn", "Kvarn", "Kvarn2"},
        {{"/dsn", "/odbc"}, "Lokra", "Lokra", "Lokra"},
        {{}, "", "LokraAdmin", "LokraAdmin"},
    };
    for (const Case& c : cases) {
        SetZelDatabaseSelection(DatabaseSelectionFromParameters(c.arguments));
        EXPECT_EQ(GetDSN(c.defaultDSN), c.dsn);
        EXPECT_EQ(GetAlternateDSN(c.defaultDSN), c.alternate);
    }
    SetZelDatabaseSelection({});
}

// A default-constructed field is null and reads as -1, an empty string, false ("Nej"), -1.0, 31
// Dec 2100 and a null GUID.
TEST(NullField, ReadsAsTheNullMarkers) {
    TZelDatabaseField field;
    EXPECT_TRUE(field.IsNull());
    EXPECT_EQ(field.AsInteger(), -1);
    EXPECT_EQ(field.AsString(), QString());
    EXPECT_FALSE(field.AsBoolean());
    EXPECT_EQ(field.AsBooleanString(), "Nej");
    EXPECT_EQ(field.AsFloat(), -1.0);
    EXPECT_EQ(field.AsDate(), ZelDateTime(2100, 12, 31));
    EXPECT_TRUE(field.AsGUID().isNull());
}

// Only apostrophes are doubled; semicolons, backslashes and non-ASCII letters pass through.
// QuotedSQLText wraps the quoted text in apostrophes, e.g. "''" becomes "''''" and then "''''''".
TEST(Quoting, ApostrophesDoubled) {
    struct Case {
        QString text, quote, quoted;
    } cases[] = {
        {"O'Hara", "O''Hara", "'O''Hara'"},
        {"", "", "''"},
        {"''", "''''", "''''''"},
        {"a;b\\c åäö", "a;b\\c åäö", "'a;b\\c åäö'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteSQLText(c.text), c.quote);
        EXPECT_EQ(QuotedSQLText(c.text), c.quoted);
    }
}

namespace {
// A database whose connection selection is just a flag, and whose ShowSQLErrorsChanged hook counts
// its calls and records the value it saw.
class TSwitchDatabase : public TZelDatabase {
public:
    int changes = 0;
    bool errorsShownAfterChange = true;  // what the hook saw last
    bool alternate = false;

    void SelectDatabaseConnection(bool selectAlternate) override { alternate = selectAlternate; }
    bool AlternateConnectionSelected() const override { return alternate; }

protected:
    void ShowSQLErrorsChanged() override {
        ++changes;
        // Reads the value at hook time so the test can check, after all the guards, that the last
        // put-back also ran the hook.
        errorsShownAfterChange = CurrentShowSQLErrors();
    }
};

// One switch as the guards and the described pair see it.
struct TSwitchCase {
    const char* name;
    std::function<std::shared_ptr<void>(bool)> guard;  // a guard setting the value
    std::function<bool()> current;
    std::function<void(bool)> change;  // the described change (one level of history)
    std::function<void()> restore;
};

// Guards for values[level..] nested inside each other; each level must see its
// own value before and after its inner guards, and find what it found on exit.
void expectNestedGuards(const TSwitchCase& c, const std::vector<bool>& values, std::size_t level = 0) {
    // Recursion ends once every value in the list has its own guard.
    if (level == values.size()) return;
    // The value before this level's guard is what the guard must put back on exit.
    const bool found = c.current();
    {
        // Holding the guard as shared_ptr<void> lets one helper hold any guard type. Its
        // destructor runs at the end of this block. For {false, true, false}, the levels set
        // false, true and false in turn, and each sees its own value again as the inner levels
        // unwind.
        const std::shared_ptr<void> guard = c.guard(values[level]);
        EXPECT_EQ(c.current(), values[level]) << "level " << level;
        expectNestedGuards(c, values, level + 1);
        EXPECT_EQ(c.current(), values[level]) << "back at level " << level;
    }
    EXPECT_EQ(c.current(), found) << "after level " << level;
}
}  // namespace

TEST(SwitchPairs, OneLevelOfHistory) {
    TSwitchDatabase db;
    // After Init, SQL errors are shown.
    db.Init();
    EXPECT_TRUE(db.CurrentShowSQLErrors());
    db.HideSQLErrors();
    db.HideSQLErrors();
    // Restore goes back one step only, to the value before the second hide, so errors stay hidden.
    // Each of the three calls runs the hook, even the second hide that changed nothing.
    db.RestoreSQLErrors();
    EXPECT_FALSE(db.CurrentShowSQLErrors()) << "hide, hide, restore leaves errors hidden";
    EXPECT_EQ(db.changes, 3);
    db.ShowSQLErrors();
    // Restore after a show returns to the hidden state that was current before the show.
    db.RestoreSQLErrors();
    EXPECT_FALSE(db.CurrentShowSQLErrors());

    EXPECT_TRUE(db.CurrentUseNullIntegers());
    db.UseNullIntegers(false);
    EXPECT_FALSE(db.CurrentUseNullIntegers());
    db.RestoreUseNullIntegers();
    EXPECT_TRUE(db.CurrentUseNullIntegers());
    db.UseNullIntegers(false);
    db.UseNullIntegers(false);
    // As with errors: two identical changes then a restore leave the changed value, because only
    // one previous value is kept.
    db.RestoreUseNullIntegers();
    EXPECT_FALSE(db.CurrentUseNullIntegers());

    db.UseNullDoubles(false);
    db.RestoreUseNullDoubles();
    EXPECT_TRUE(db.CurrentUseNullDoubles());
    // Multiple statements start off; allowing and then restoring turns them off again.
    db.AllowMultipleStatements();
    EXPECT_TRUE(db.MultipleStatements());
    db.RestoreMultipleStatements();
    EXPECT_FALSE(db.MultipleStatements());
}

TEST(SwitchGuards, NestInBothOrdersAndKeepTheHistory) {
    // Installed as the current database, so the free functions and guard classes below act on db.
    auto db = std::make_shared<TSwitchDatabase>();
    ASSERT_TRUE(UseZelDatabase(db));
    const TSwitchCase cases[] = {
        {"ShowSQLErrors",
         [](bool on) -> std::shared_ptr<void> {
             if (on) return std::make_shared<TZelShowSQLErrors>();
             return std::make_shared<TZelHideSQLErrors>();
         },
         [&] { return db->CurrentShowSQLErrors(); },
         [](bool on) { on ? ShowSQLErrors() : HideSQLErrors(); }, [] { RestoreSQLErrors(); }},
        {"UseNullIntegers", [](bool on) { return std::make_shared<TZelUseNullIntegers>(on); },
         [&] { return db->CurrentUseNullIntegers(); }, [](bool on) { UseNullIntegers(on); },
         [] { RestoreUseNullIntegers(); }},
        {"UseNullDoubles", [](bool on) { return std::make_shared<TZelUseNullDoubles>(on); },
         [&] { return db->CurrentUseNullDoubles(); }, [](bool on) { UseNullDoubles(on); },
         [] { RestoreUseNullDoubles(); }},
    };
    // For each switch and both start values, a described change is applied, two nested guard
    // orders run inside it, and the value must be back at start. Restore then must return to
    // before, so the guards leave the pair's single level of history intact.
    for (const TSwitchCase& c : cases) {
        for (const bool start : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << " from " << start);
            const bool before = c.current();
            c.change(start);  // a described pair around the guards
            expectNestedGuards(c, {false, true, false});
            expectNestedGuards(c, {true, false, true});
            EXPECT_EQ(c.current(), start);
            c.restore();
            EXPECT_EQ(c.current(), before) << "the pair around the guards still restores";
        }
    }
    EXPECT_EQ(db->errorsShownAfterChange, db->CurrentShowSQLErrors()) << "every put-back reaches the hook";

    // Multiple statements are only ever allowed: three levels, inside a described pair.
    const TSwitchCase allow{"MultipleStatements", [](bool) { return std::make_shared<TZelAllowMultipleStatements>(); },
                            [&] { return db->MultipleStatements(); }, nullptr, nullptr};
    // The allow guard only switches on; after three nested levels unwind, multiple statements are
    // off again.
    expectNestedGuards(allow, {true, true, true});
    EXPECT_FALSE(db->MultipleStatements());

    // The connection selection: alternate, standard, alternate, and the reverse.
    const TSwitchCase selection{"alternate", [](bool) { return std::make_shared<TZelAlternateConnection>(); },
                                [&] { return db->AlternateConnectionSelected(); }, nullptr, nullptr};
    expectNestedGuards(selection, {true, true, true});
    // With the alternate connection already selected outside any guard, nested alternate guards
    // must leave it selected when they exit.
    SelectDatabaseConnection(true);
    expectNestedGuards(selection, {true, true});
    EXPECT_TRUE(db->AlternateConnectionSelected()) << "a guard inside selected code keeps the alternate selected";
    // Releases the installed database so later tests do not use it.
    FreeZelDatabase();
}

TEST(ParamArray, OutParametersAndNullValues) {
    int code = 5;
    QString name = "x";
    QDateTime date = ZelDateTime(2020, 1, 2);
    TZelDatabaseParamArray params;
    // In and Out chain and record the types in call order. Out-parameters alone do not make a
    // result set necessary.
    params.In(code).Out(name).Out(date);
    EXPECT_TRUE(params.ContainsOutParameters());
    EXPECT_FALSE(params.NeedResultSet());
    EXPECT_EQ(params.ParamTypes, (std::vector<TZelDataType>{dtInteger, dtString, dtDateTime}));
    // Zeroing empties a string but leaves a date-time unchanged. Nulling sets an integer to -1 and
    // a date-time to NullDate.
    SetParamToZero(&name, dtString);
    SetParamToZero(&date, dtDateTime);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(date, ZelDateTime(2020, 1, 2)) << "a date-time out-parameter keeps its value";
    SetParamToNull(&code, dtInteger);
    SetParamToNull(&date, dtDateTime);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(date, NullDate());
}

TEST(DatabaseFormat, FixedFormatWhateverTheLocale) {
    // The Swedish locale writes decimals with a comma. The conversions still use a dot, reject
    // "1,5", accept spaces around integers, read ".5" seconds as 500 ms, and always write three
    // millisecond digits.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(DatabaseStrToFloat("12.5"), 12.5);
    EXPECT_EQ(DatabaseFloatToStr(12.5), "12.5");
    EXPECT_EQ(DatabaseStrToInt(" 42 "), 42);
    EXPECT_THROW(DatabaseStrToInt("abc"), EZelConvertError);
    EXPECT_THROW(DatabaseStrToFloat("1,5"), EZelConvertError);
    EXPECT_EQ(DatabaseStrToDateTime("2024-05-17 13:45:01.5"), ZelDateTime(2024, 5, 17, 13, 45, 1, 500));
    EXPECT_EQ(DatabaseStrToDateTime("2024-05-17"), ZelDateTime(2024, 5, 17));
    EXPECT_FALSE(DatabaseStrToDateTime("not a date").isValid());
    EXPECT_EQ(DatabaseDateTimeToStr(ZelDateTime(2024, 5, 17, 13, 45)), "2024-05-17 13:45:00.000");
    // Puts the C locale back so later tests are not affected.
    QLocale::setDefault(QLocale::c());
}
