// What every back end does alike, whatever way it reaches the server: how
// each kind of value reads, which values travel as NULL and come back as the
// NULL markers, out-parameters, rows and their counts, long values, the blob
// marker, failing statements, column descriptions and the alternate
// connection's transactions.
#include "BackEndTestDatabase.h"

#include "Zel/Database/ZelSQLWait.h"

#include <QCryptographicHash>

#include <variant>

namespace {
using BackEndConformance = BackEndTest;

// What one column of a row reads as; a missing expectation is not checked,
// a thrown conversion error is expected where Throws stands.
struct TThrows {};
// A column expectation has three states: std::monostate leaves the reading unchecked, a T value
// must equal what the reading returns, and TThrows expects the reading to throw EZelConvertError.
template <class T>
using TRead = std::variant<std::monostate, T, TThrows>;

// One select column and how each reader must treat it. isNull is always compared. The five TRead
// members are checked only where they hold a value or Throws.
struct TColumnCase {
    const char* expression;
    bool isNull;
    TRead<int> integer;
    TRead<QString> text;
    TRead<double> number;
    TRead<QDateTime> date;
    TRead<bool> boolean;
};

// Runs read only when the expectation is not monostate, so a column whose reading is left open
// never calls that reader.
template <class T, class Read>
void expectRead(const TRead<T>& expected, Read read, const char* expression, const char* what) {
    if (std::holds_alternative<T>(expected)) {
        EXPECT_EQ(read(), std::get<T>(expected)) << expression << ' ' << what;
    } else if (std::holds_alternative<TThrows>(expected)) {
        EXPECT_THROW(read(), EZelConvertError) << expression << ' ' << what;
    }
}

// Matches the Changed value of Thing row 1 in the setup SQL and the millisecond timestamp literal
// in ValuesReadAlike, so one constant serves fetched rows, out-parameters and echoed dates.
const QDateTime kChanged = ZelDateTime(2024, 5, 17, 13, 45, 1, 123);
}  // namespace

TEST_P(BackEndConformance, SessionOptions) {
    EXPECT_EQ(GetSQLText("show DateStyle"), "ISO, YMD");
    EXPECT_EQ(GetSQLText("show client_encoding"), "UTF8");
    EXPECT_EQ(GetSQLText("show standard_conforming_strings"), "on");
    EXPECT_EQ(GetSQLText("select 'a\\b'"), "a\\b") << "QuotedSQLText needs literal backslashes";
    // This session option differs by kind: the streaming ODBC back end reports "off", and every
    // other kind reports "on".
    EXPECT_EQ(GetSQLText("show transform_null_equals"), Streaming() ? "off" : "on");
}

TEST_P(BackEndConformance, ValuesReadAlike) {
    const TThrows throws;
    const std::monostate any;
    // Reading rules shown by these rows. Every NULL column reads as -1, an empty text, -1.0,
    // NullDate() and false. Values beyond int, such as 2147483648::bigint, throw on AsInteger. A
    // non-date that is not NULL, such as 2.5, reads as an invalid QDateTime rather than
    // NullDate(). NullDate() also comes back for timestamp '2100-12-31'.
    const TColumnCase cases[] = {
        {"null::int", true, -1, QString(), -1.0, NullDate(), false},
        {"0", false, 0, "0", 0.0, any, false},
        {"1", false, 1, "1", 1.0, any, true},
        {"-1", false, -1, "-1", -1.0, any, false},
        {"2147483647", false, 2147483647, "2147483647", 2147483647.0, any, true},
        {"(select count(*) from (values (1), (2)) v)", false, 2, "2", 2.0, any, true},
        {"2147483648::bigint", false, throws, "2147483648", 2147483648.0, any, throws},
        {"2.5::float8", false, throws, "2.5", 2.5, QDateTime(), throws},
        {"0.1::float8", false, throws, "0.1", 0.1, any, any},
        {"null::float8", true, -1, QString(), -1.0, NullDate(), false},
        {"12.5::numeric(19,4)", false, throws, "12.5000", 12.5, any, any},
        {"'Åsa Öberg'::varchar(20)", false, throws, "Åsa Öberg", throws, QDateTime(), throws},
        {"''::text", false, throws, "", throws, any, any},
        {"null::text", true, -1, "", -1.0, NullDate(), false},
        {"timestamp '2024-05-17 13:45:01.123'", false, throws, "2024-05-17 13:45:01.123", throws, kChanged, any},
        {"timestamp '2024-05-17 13:45:00'", false, any, "2024-05-17 13:45:00", any, ZelDateTime(2024, 5, 17, 13, 45), any},
        {"timestamp '2100-12-31'", false, any, any, any, NullDate(), any},
        {"null::timestamp", true, -1, "", -1.0, NullDate(), false},
        {"date '2024-05-17'", false, any, "2024-05-17", any, ZelDateTime(2024, 5, 17), any},
        {"true", false, 1, any, any, any, true},
        {"false", false, 0, any, any, any, false},
    };
    // All cases go into one select so that every back end describes and converts the same single
    // row. Column n holds cases[n-1].
    QStringList expressions;
    for (const TColumnCase& c : cases) expressions << QString::fromUtf8(c.expression);
    auto query = OpenQuery("select " + expressions.join(u','));
    ASSERT_FALSE(query->EoF()) << log.Lines.join('\n').toStdString();
    ASSERT_EQ(query->NumberOfFields(), int(std::size(cases)));
    // Fields are numbered from 1, hence the column - 1 index into cases.
    for (int column = 1; column <= int(std::size(cases)); ++column) {
        const TColumnCase& c = cases[column - 1];
        IZelDatabaseField& field = *query->DatabaseField(column);
        EXPECT_EQ(field.IsNull(), c.isNull) << c.expression;
        expectRead(c.integer, [&] { return field.AsInteger(); }, c.expression, "AsInteger");
        expectRead(c.text, [&] { return field.AsString(); }, c.expression, "AsString");
        expectRead(c.number, [&] { return field.AsFloat(); }, c.expression, "AsFloat");
        expectRead(c.date, [&] { return field.AsDate(); }, c.expression, "AsDate");
        expectRead(c.boolean, [&] { return field.AsBoolean(); }, c.expression, "AsBoolean");
    }
    // Columns 1 to 3 are null::int, 0 and 1. Both NULL and 0 give "Nej", and 1 gives "Ja".
    EXPECT_EQ(query->DatabaseField(1)->AsBooleanString(), "Nej");
    EXPECT_EQ(query->DatabaseField(2)->AsBooleanString(), "Nej");
    EXPECT_EQ(query->DatabaseField(3)->AsBooleanString(), "Ja");
}

TEST_P(BackEndConformance, GuidsRead) {
    // The second column checks that a NULL uuid reads as NullGUID().
    auto query = OpenQuery("select '6f9619ff-8b86-d011-b42d-00c04fc964ff'::uuid, null::uuid");
    ASSERT_FALSE(query->EoF());
    EXPECT_EQ(query->DatabaseField(1)->AsGUID(), QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}")));
    EXPECT_EQ(query->DatabaseField(2)->AsGUID(), NullGUID());
}

namespace {
// One call of Echo<function>(in, out o, out wasNull): what comes back in o
// and whether the procedure saw NULL.
struct TEchoCase {
    // The name of the setup SQL's echo function that is called.
    const char* function;
    TZelDataType type;
    // The value sent. std::visit in ParametersAndTheirNullMarkers picks the matching expectEcho
    // instantiation from whichever alternative is held.
    std::variant<std::int32_t, bool, double, TZelCurrency, QString, QDateTime> in;
    // Empty means no null switch is set. true or false sets the switch for integers when type is
    // dtInteger, and the switch for doubles otherwise, which includes currency.
    std::optional<bool> useNull;  // the null switch of the type (integers or doubles)
    // Whether the procedure must report that it received NULL. The echoed value must still equal
    // in, so a marker value sent as NULL comes back as the same marker.
    bool sentAsNull;
};

// Sends in, reads back o and wasNull, and checks both against the case.
template <class T>
void expectEcho(const TEchoCase& c, T in, TTestLog& log) {
    T value = in;
    T out{};
    // -2 is neither 0 nor 1, so a wasNull the procedure never wrote fails the second expectation.
    std::int32_t wasNull = -2;
    TZelDatabaseParamArray params;
    // The third argument of add marks out-parameters. The value parameter is an in-parameter and
    // out is an out-parameter, followed by the integer wasNull.
    params.add(&value, c.type, false).add(&out, c.type, true).Out(wasNull);
    ASSERT_TRUE(CallStoredProcedure(false, QString::fromLatin1(c.function), params)) << log.Lines.join('\n').toStdString();
    EXPECT_EQ(out, in) << c.function << ' ' << int(c.type);
    EXPECT_EQ(wasNull, c.sentAsNull ? 1 : 0) << c.function << ' ' << int(c.type);
}
}  // namespace

TEST_P(BackEndConformance, ParametersAndTheirNullMarkers) {
    const QString swedish = QStringLiteral("Räksmörgås ÅÄÖ åäö – “citat” €");
    // Integers, doubles and currency are each paired twice. With the null switch on, their marker
    // value travels as NULL; with it off, the same value travels as itself. NullDate() is sent as
    // NULL without any switch. An empty QString is sent as an empty text, not NULL.
    const TEchoCase cases[] = {
        {"EchoInteger", dtInteger, 42, true, false},
        {"EchoInteger", dtInteger, 0, true, false},
        {"EchoInteger", dtInteger, -2147483647, true, false},
        {"EchoInteger", dtInteger, -1, true, true},
        {"EchoInteger", dtInteger, -1, false, false},
        {"EchoBoolean", dtBoolean, true, {}, false},
        {"EchoBoolean", dtBoolean, false, {}, false},
        {"EchoDouble", dtDouble, 2.5, true, false},
        {"EchoDouble", dtDouble, 1e-9, true, false},
        {"EchoDouble", dtDouble, -1.0, true, true},
        {"EchoDouble", dtDouble, -1.0, false, false},
        {"EchoCurrency", dtCurrency, TZelCurrency(12345678912345), {}, false},
        {"EchoCurrency", dtCurrency, TZelCurrency(1), {}, false},
        {"EchoCurrency", dtCurrency, TZelCurrency(-1), {}, false},
        {"EchoCurrency", dtCurrency, TZelCurrency(-10000), true, true},
        {"EchoCurrency", dtCurrency, TZelCurrency(-10000), false, false},
        {"EchoText", dtString, swedish, {}, false},
        {"EchoText", dtString, QString(), {}, false},  // an empty text is not NULL
        {"EchoText", dtString, QString(9000, QChar(u'ö')), {}, false},
        {"EchoText", dtShortString, QStringLiteral("kort"), {}, false},
        {"EchoDate", dtDateTime, kChanged, {}, false},
        {"EchoDate", dtDateTime, ZelDateTime(1980, 1, 1), {}, false},
        {"EchoDate", dtDateTime, NullDate(), {}, true},
    };
    // integers and doubles live for the whole loop body, so the switch one of them sets covers the
    // echo call below and ends with this iteration.
    for (const TEchoCase& c : cases) {
        std::optional<TZelUseNullIntegers> integers;
        std::optional<TZelUseNullDoubles> doubles;
        if (c.useNull && c.type == dtInteger) integers.emplace(*c.useNull);
        if (c.useNull && c.type != dtInteger) doubles.emplace(*c.useNull);
        std::visit([&](const auto& in) { expectEcho(c, in, log); }, c.in);
    }
}

TEST_P(BackEndConformance, GuidParameters) {
    if (WebService()) GTEST_SKIP() << "the web service has no form for GUID parameters";
    const QUuid guid = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
    // A real GUID, then NullGUID(). The wasNull check shows that only the zero GUID arrives as
    // NULL.
    for (const QUuid& in : {guid, NullGUID()}) {
        QUuid value = in, out;
        std::int32_t wasNull = -2;
        TZelDatabaseParamArray params;
        params.In(value).Out(out).Out(wasNull);
        ASSERT_TRUE(CallStoredProcedure(false, "EchoGuid", params)) << log.Lines.join('\n').toStdString();
        EXPECT_EQ(out, in);
        EXPECT_EQ(wasNull, in.isNull() ? 1 : 0) << "the zero GUID travels as NULL";
    }
}

TEST_P(BackEndConformance, RawBytesParameters) {
    // 1 MiB of bytes from a repeating arithmetic pattern. The server's length and md5 of what it
    // stored must match the local size and hash, and the stored row read back must equal the
    // original.
    QByteArray blob(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < blob.size(); ++i) blob[i] = char((i * 7919) % 251);
    std::int32_t blobID = 0, bytes = 0;
    QString md5;
    TZelDatabaseParamArray params;
    params.In(blob).Out(blobID).Out(bytes).Out(md5);
    ASSERT_TRUE(CallStoredProcedure(false, "InsertBlob", params)) << log.Lines.join('\n').toStdString();
    EXPECT_EQ(bytes, blob.size());
    EXPECT_EQ(md5, QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(GetSQLBlobFormat("select Data from Blob where BlobID=%d", blobID), blob);
}

TEST_P(BackEndConformance, ExecutionShowsTheWaitCursorOnce) {
    int shown = 0, restored = 0;
    // The hooks count shows and restores. The standalone select shows once. The two selects inside
    // one TZelSQLWait scope add only one more, so both counts end at 2.
    SetSQLWaitHooks({[&] { ++shown; }, [&] { ++restored; }});
    GetSQLInteger("select 1");
    {
        TZelSQLWait wait;
        GetSQLInteger("select 2");
        GetSQLInteger("select 3");
    }
    // Clearing the hooks before the locals go out of scope stops later statements from calling
    // lambdas that hold dangling references to shown and restored.
    SetSQLWaitHooks({});
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(restored, 2);
}

TEST_P(BackEndConformance, LongTextsTravelWhole) {
    QString text = QString(9000, QChar(u'ö'));
    std::int32_t characters = 0;
    TZelDatabaseParamArray in;
    in.In(text).Out(characters);
    ASSERT_TRUE(CallStoredProcedure(false, "TextLength", in));
    // 9000 characters, each outside ASCII, sent as an in-parameter and counted by the server with
    // length().
    EXPECT_EQ(characters, 9000) << "the 9,000-character text reaches the procedure whole";
    // Out-parameter texts of several lengths generated server-side by repeat('ö', n). Each must
    // arrive at its full length.
    for (std::int32_t length : {3999, 8000, 150000}) {
        QString out;
        TZelDatabaseParamArray params;
        params.In(length).Out(out);
        ASSERT_TRUE(CallStoredProcedure(false, "LongText", params)) << log.Lines.join('\n').toStdString();
        EXPECT_EQ(out, QString(length, QChar(u'ö'))) << length;
    }
    // A long column followed by a short one. The integer 7 checks that reading past a 1 MiB text
    // still finds the next column.
    for (int length : {300, 1 << 20}) {
        auto query = OpenQueryFormat("select repeat('x', %d), 7", length);
        ASSERT_FALSE(query->EoF()) << log.Lines.join('\n').toStdString();
        EXPECT_EQ(query->DatabaseField(1)->AsString().size(), length);
        EXPECT_EQ(query->DatabaseField(2)->AsInteger(), 7);
    }
}

TEST_P(BackEndConformance, NullOutParametersGiveTheNullMarkers) {
    struct Case {
        std::int32_t key;
        QString name;
        std::int32_t amount;
        QDateTime changed;
    } cases[] = {{1, "Första", 10, kChanged}, {2, "", -1, NullDate()}};
    for (const Case& c : cases) {
        std::int32_t key = c.key, amount = 99;
        QString name = "x";
        QDateTime changed = ZelDateTime(2000, 1, 1);
        TZelDatabaseParamArray params;
        params.In(key).Out(name).Out(amount).Out(changed);
        ASSERT_TRUE(CallStoredProcedure(false, "FetchThing", params));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(amount, c.amount);
        EXPECT_EQ(changed, c.changed);
    }
}

TEST_P(BackEndConformance, RowsOfAProcedure) {
    TZelProcedure procedure;
    // NeedResultSet makes the call keep the function's rows, so EoF, DatabaseField and Next can
    // walk them on the procedure object.
    procedure.NeedResultSet = true;
    std::int32_t from = 1;
    TZelDatabaseParamArray params;
    params.In(from);
    ASSERT_TRUE(procedure.CallStoredProcedure(false, "ListThings", params)) << log.Lines.join('\n').toStdString();
    // ListThings(1) returns exactly the single Thing row, so one Next reaches EoF.
    ASSERT_FALSE(procedure.EoF());
    EXPECT_EQ(procedure.DatabaseField(1)->AsInteger(), 1);
    EXPECT_EQ(procedure.DatabaseField(2)->AsString(), "Första");
    procedure.Next();
    EXPECT_TRUE(procedure.EoF());
}

TEST_P(BackEndConformance, RowsAndCounts) {
    // Row counts from none to 2500, including 999, 1000 and 1001. SCOPED_TRACE tags any failure
    // inside ExpectNumberedRows with the count.
    for (int rows : {0, 1, 999, 1000, 1001, 2500}) {
        SCOPED_TRACE(rows);
        ExpectNumberedRows(rows);
    }
}

TEST_P(BackEndConformance, ModuleFunctionsWithoutRows) {
    // With no row, each helper returns its empty value: -1, "", NullDate() and false. The last
    // line shows that a real one-row result is not mistaken for none.
    EXPECT_EQ(GetSQLInteger("select 1 where false"), -1);
    EXPECT_EQ(GetSQLText("select 'a' where false"), "");
    EXPECT_EQ(GetSQLDate("select localtimestamp where false"), NullDate());
    EXPECT_FALSE(GetSQLBoolean("select 1 where false"));
    EXPECT_EQ(GetSQLInteger("select count(*) from Thing"), 1);
}

TEST_P(BackEndConformance, BlobMarkerKeepsEveryRow) {
    // The setup holds three rows: NULL, an empty bytea and five bytes in hex form. The delete
    // first makes the insert repeatable on the shared database.
    db->Execute("delete from Blob where BlobID between 1001 and 1003;"
                "insert into Blob(BlobID, Data) values (1001, null), (1002, ''), (1003, '\\x00ff41a7bd')");
    // The trailing --BLOB comment is the blob marker. All three rows must still be counted and
    // walked with it present.
    auto query = OpenQuery("select Data from Blob where BlobID between 1001 and 1003 order by BlobID --BLOB");
    ASSERT_EQ(query->Count(), 3) << log.Lines.join('\n').toStdString();
    // NULL and empty bytea both read as an empty QByteArray. Only IsNull on row 0 tells them
    // apart.
    const QByteArray expected[] = {QByteArray(), QByteArray(), QByteArray("\x00\xff\x41\xa7\xbd", 5)};
    int row = 0;
    for (query->First(); !query->EoF(); query->Next(), ++row) {
        EXPECT_EQ(query->DatabaseField(1)->IsNull(), row == 0);
        EXPECT_EQ(query->DatabaseField(1)->AsBlobAnsiString(), expected[row]);
    }
    EXPECT_EQ(row, 3);
    // A NULL blob read through GetSQLBlob also gives an empty QByteArray.
    EXPECT_EQ(GetSQLBlob("select Data from Blob where BlobID=1001"), QByteArray());
}

TEST_P(BackEndConformance, StatementsWithoutRows) {
    ASSERT_TRUE(ExecuteSQL("insert into Note(Text) values ('utan rader')")) << log.Lines.join('\n').toStdString();
    TZelQuery query;
    // The update is run with NeedResultSet off, and ExecuteSQL must still report success.
    query.NeedResultSet = false;
    EXPECT_TRUE(query.ExecuteSQL("update Note set Text='ändrad' where Text='utan rader'"));
    EXPECT_EQ(GetSQLText("select Text from Note where Text='ändrad'"), "ändrad");
    // db is shared by the whole suite, so Note is emptied for later tests.
    db->Execute("delete from Note");
}

TEST_P(BackEndConformance, FailuresReturnFalseOrSucceedSilently) {
    TZelQuery query;
    // A failing select returns false and leaves the query at EoF, with no stale row.
    EXPECT_FALSE(query.ExecuteSQL("select 1/0"));
    EXPECT_TRUE(query.EoF());
    EXPECT_FALSE(ExecuteSQL("insert into NoSuchTable values (1)"));
    std::int32_t value = 1;
    TZelDatabaseParamArray failing;
    failing.In(value);
    EXPECT_FALSE(CallStoredProcedure(false, "NoSuchProcedure", failing));
    EXPECT_FALSE(log.Lines.isEmpty()) << "failures are reported";

    // The log is emptied so that the checks below see only what the disabled and hidden calls
    // write.
    log.Lines.clear();
    QString out = "kept?";
    TZelDatabaseParamArray disabled;
    disabled.In(value).Out(out);
    // A true first argument disables errors. The missing procedure then counts as success, nothing
    // is logged, and out is reset from "kept?" to empty.
    EXPECT_TRUE(CallStoredProcedure(true, "NoSuchProcedure", disabled)) << "disabled errors succeed";
    EXPECT_TRUE(out.isEmpty()) << "out-parameters keep their zero values";
    EXPECT_TRUE(log.Lines.isEmpty()) << log.Lines.join('\n').toStdString();
    {
        // TZelHideSQLErrors keeps the false result but stops the failure reaching the log, for as
        // long as it lives.
        TZelHideSQLErrors hidden;
        EXPECT_FALSE(query.ExecuteSQL("select 1/0"));
    }
    EXPECT_TRUE(log.Lines.isEmpty()) << "hidden errors are not reported";
    EXPECT_EQ(GetSQLInteger("select 5"), 5) << "the connection goes on after failures";
}

TEST_P(BackEndConformance, ColumnDescriptions) {
    if (WebService()) GTEST_SKIP() << "the web service sends no column descriptions";
    TZelQuery query;
    // NeedDatabaseFieldInfo must be set before ExecuteSQL for DatabaseFieldInfo to describe the
    // columns.
    query.NeedDatabaseFieldInfo = true;
    ASSERT_TRUE(query.ExecuteSQL(
        "select 1::int as Nummer, count(*) as Antal, 2.5::float8 as Tal, 'a'::varchar(20) as Kort, 'b'::text as Lang, "
        "localtimestamp::timestamp(3) as Tid, 'c'::char(3) as Tecken, gen_random_uuid() as Guid"));
    struct Case {
        QString name;
        TZelDataType type;
    } cases[] = {{"nummer", dtInteger}, {"antal", dtInteger}, {"tal", dtDouble},  {"kort", dtString},
                 {"lang", dtString},    {"tid", dtDateTime},  {"tecken", dtChar}, {"guid", dtOther}};
    for (int column = 1; column <= 8; ++column) {
        IZelDatabaseFieldInfoPtr info = query.DatabaseFieldInfo(column);
        ASSERT_TRUE(info) << column;
        EXPECT_EQ(info->Name(), cases[column - 1].name);
        EXPECT_EQ(info->DataType(), cases[column - 1].type) << cases[column - 1].name.toStdString();
    }
    // Size reports the varchar(20) length of column 4.
    EXPECT_EQ(query.DatabaseFieldInfo(4)->Size(), 20);
}

TEST_P(BackEndConformance, AlternateConnectionTransactions) {
    if (WebService()) GTEST_SKIP() << "the web service has no transactions";
    ASSERT_TRUE(MakeAlternateDatabaseConnection(DataSource(), TTestDatabase::Login(), TTestDatabase::Password()));
    // Autocommit off on the alternate connection, so its inserts stay uncommitted until
    // CommitAlternateConnection or RollbackAlternateConnection.
    ASSERT_TRUE(SetAlternateConnectionAutoCommit(false));
    const auto notes = [] { return GetSQLInteger("select count(*) from Note where Text like 'alternativ%'"); };
    {
        // While a TZelAlternateConnection lives, statements go to the alternate connection. After
        // its scope they go to the standard connection, which cannot see the uncommitted row.
        TZelAlternateConnection alternate;
        ASSERT_TRUE(ExecuteSQL("insert into Note(Text) values ('alternativ 1')"));
        EXPECT_EQ(notes(), 1) << "seen inside the transaction";
    }
    EXPECT_EQ(notes(), 0) << "not seen on the standard connection before commit";
    ASSERT_TRUE(RollbackAlternateConnection());
    {
        TZelAlternateConnection alternate;
        EXPECT_EQ(notes(), 0) << "rollback undid the insert";
        ASSERT_TRUE(ExecuteSQL("insert into Note(Text) values ('alternativ 2')"));
    }
    ASSERT_TRUE(CommitAlternateConnection());
    EXPECT_EQ(notes(), 1) << "commit kept the insert";
    // Autocommit is restored and the connection closed before the final check, which shows that
    // statements return to the standard connection.
    ASSERT_TRUE(SetAlternateConnectionAutoCommit(true));
    CloseAlternateDatabaseConnection();
    EXPECT_EQ(GetSQLInteger("select 5"), 5) << "the standard connection is selected again";
    db->Execute("delete from Note");
}

// Runs every test above on all four kinds: Prefetch, Streaming, Libpq and WebService.
INSTANTIATE_BACK_END_TEST(BackEndConformance);
