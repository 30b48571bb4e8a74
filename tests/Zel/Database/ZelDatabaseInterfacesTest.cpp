#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSelection.h"
#include "Zel/Core/ZelCommandLine.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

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
    SetZelDatabaseSelection({});
}

// The start-up hands its choice down; the program's parameter list alone changes nothing.
TEST(DatabaseConnectionType, TheStartUpsChoiceNotTheCommandLine) {
    InitCommandLine({"/odbc", "/dsn", "Test", "/alternatedsn", "Kvarn2"});
    SetZelDatabaseSelection({});
    EXPECT_EQ(GetDatabaseConnectionType(), ctODBCPrefetch);
    EXPECT_EQ(GetDSN("Lokra"), "Lokra");
    EXPECT_EQ(GetAlternateDSN("Kvarn"), "Kvarn");
    SetZelDatabaseSelection(DatabaseSelectionFromParameters(CommandLineParameters()));
    EXPECT_EQ(GetDatabaseConnectionType(), ctODBC);
    EXPECT_EQ(GetDSN("Lokra"), "Test");
    EXPECT_EQ(GetAlternateDSN("Kvarn"), "Kvarn2");
    InitCommandLine({});
    SetZelDatabaseSelection({});
}

TEST(DatabaseConnectionType, AdoNetHasNoBackEnd) {
    EXPECT_FALSE(CreateZelDatabase(ctADONET));
    EXPECT_FALSE(ZelDatabaseCreated());
}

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
class TSwitchDatabase : public TZelDatabase {
public:
    int changes = 0;

protected:
    void ShowSQLErrorsChanged() override { ++changes; }
};
}  // namespace

TEST(SwitchPairs, OneLevelOfHistory) {
    TSwitchDatabase db;
    db.Init();
    EXPECT_TRUE(db.CurrentShowSQLErrors());
    db.HideSQLErrors();
    db.HideSQLErrors();
    db.RestoreSQLErrors();
    EXPECT_FALSE(db.CurrentShowSQLErrors()) << "hide, hide, restore leaves errors hidden";
    EXPECT_EQ(db.changes, 3);
    db.ShowSQLErrors();
    db.RestoreSQLErrors();
    EXPECT_FALSE(db.CurrentShowSQLErrors());

    EXPECT_TRUE(db.CurrentUseNullIntegers());
    db.UseNullIntegers(false);
    EXPECT_FALSE(db.CurrentUseNullIntegers());
    db.RestoreUseNullIntegers();
    EXPECT_TRUE(db.CurrentUseNullIntegers());
    db.UseNullIntegers(false);
    db.UseNullIntegers(false);
    db.RestoreUseNullIntegers();
    EXPECT_FALSE(db.CurrentUseNullIntegers());

    db.UseNullDoubles(false);
    db.RestoreUseNullDoubles();
    EXPECT_TRUE(db.CurrentUseNullDoubles());
    db.AllowMultipleStatements();
    EXPECT_TRUE(db.MultipleStatements());
    db.RestoreMultipleStatements();
    EXPECT_FALSE(db.MultipleStatements());
}

TEST(ParamArray, OutParametersAndNullValues) {
    int code = 5;
    QString name = "x";
    QDateTime date = ZelDateTime(2020, 1, 2);
    TZelDatabaseParamArray params;
    params.In(code).Out(name).Out(date);
    EXPECT_TRUE(params.ContainsOutParameters());
    EXPECT_FALSE(params.NeedResultSet());
    EXPECT_EQ(params.ParamTypes, (std::vector<TZelDataType>{dtInteger, dtString, dtDateTime}));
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
    QLocale::setDefault(QLocale::c());
}
