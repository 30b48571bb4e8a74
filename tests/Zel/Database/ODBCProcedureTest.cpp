// Stored-procedure calls through the real driver: every parameter type there
// and back, the NULL markers, long values and failing calls.
#include "ODBCTestDatabase.h"

#include <QCryptographicHash>

namespace {
class ODBCProcedure : public ODBCTest {
protected:
    // Calls Echo<function>(in, out o, out wasNull) and checks o and wasNull.
    template <class T>
    void ExpectEcho(const char* function, TZelDataType type, T in, const T& expected, bool expectNull) {
        T value = in;
        T out{};
        std::int32_t wasNull = -2;
        TZelDatabaseParamArray params;
        params.add(&value, type, false).add(&out, type, true).Out(wasNull);
        ASSERT_TRUE(CallStoredProcedure(false, QString::fromLatin1(function), params)) << log.Lines.join('\n').toStdString();
        EXPECT_EQ(out, expected) << function;
        EXPECT_EQ(wasNull, expectNull ? 1 : 0) << function;
    }
};
}  // namespace

TEST_P(ODBCProcedure, IntegersAndNullMarker) {
    struct Case {
        std::int32_t in;
        bool useNull;
        std::int32_t out;
        bool sentAsNull;
    } cases[] = {{42, true, 42, false}, {0, true, 0, false}, {-1, true, -1, true}, {-1, false, -1, false},
                 {-2147483647, true, -2147483647, false}};
    for (const Case& c : cases) {
        TZelUseNullIntegers useNull(c.useNull);
        ExpectEcho<std::int32_t>("EchoInteger", dtInteger, c.in, c.out, c.sentAsNull);
    }
}

TEST_P(ODBCProcedure, BooleansTravelAsIntegers) {
    ExpectEcho<bool>("EchoBoolean", dtBoolean, true, true, false);
    ExpectEcho<bool>("EchoBoolean", dtBoolean, false, false, false);
}

TEST_P(ODBCProcedure, DoublesAndNullMarker) {
    struct Case {
        double in;
        bool useNull;
        double out;
        bool sentAsNull;
    } cases[] = {{2.5, true, 2.5, false}, {1e-9, true, 1e-9, false}, {-1.0, true, -1.0, true}, {-1.0, false, -1.0, false}};
    for (const Case& c : cases) {
        TZelUseNullDoubles useNull(c.useNull);
        ExpectEcho<double>("EchoDouble", dtDouble, c.in, c.out, c.sentAsNull);
    }
}

TEST_P(ODBCProcedure, CurrencyExactToFourDecimals) {
    struct Case {
        TZelCurrency in;
        bool sentAsNull;
    } cases[] = {{12345678912345, false}, {1, false}, {-1, false}, {99999999999, false}, {-10000, true}};
    for (const Case& c : cases) ExpectEcho<TZelCurrency>("EchoCurrency", dtCurrency, c.in, c.in, c.sentAsNull);
    EXPECT_EQ(db->Value("select 1234567891.2345::numeric(19,4) = (EchoCurrency(1234567891.2345)).o"), "t");
}

TEST_P(ODBCProcedure, TextsWhole) {
    const QString swedish = QStringLiteral("Räksmörgås ÅÄÖ åäö – “citat” €");
    const QString long9000 = QString(9000, QChar(u'ö'));
    const QString long300 = QString(300, QChar(u'x'));
    for (const QString& text : {swedish, long9000, long300, QString()}) {
        ExpectEcho<QString>("EchoText", dtString, text, text, false);  // an empty text is not NULL
        ExpectEcho<QString>("EchoText", dtShortString, text, text, false);
    }
    QString text = long9000;
    std::int32_t characters = 0;
    TZelDatabaseParamArray params;
    params.In(text).Out(characters);
    ASSERT_TRUE(CallStoredProcedure(false, "TextLength", params));
    EXPECT_EQ(characters, 9000) << "the 9,000-character text reaches the procedure whole";
}

TEST_P(ODBCProcedure, LongOutTextIsReadWhole) {
    for (std::int32_t length : {3999, 4000, 8000, 150000}) {
        QString text;
        TZelDatabaseParamArray params;
        params.In(length).Out(text);
        ASSERT_TRUE(CallStoredProcedure(false, "LongText", params)) << log.Lines.join('\n').toStdString();
        EXPECT_EQ(text, QString(length, QChar(u'ö'))) << length;
    }
}

TEST_P(ODBCProcedure, GuidsAndNullGuid) {
    const QUuid guid = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
    ExpectEcho<QUuid>("EchoGuid", dtGUID, guid, guid, false);
    ExpectEcho<QUuid>("EchoGuid", dtGUID, NullGUID(), NullGUID(), true);
}

TEST_P(ODBCProcedure, DatesAndNullDate) {
    const QDateTime date = ZelDateTime(2024, 5, 17, 13, 45, 1, 123);
    ExpectEcho<QDateTime>("EchoDate", dtDateTime, date, date, false);
    ExpectEcho<QDateTime>("EchoDate", dtDateTime, ZelDateTime(1980, 1, 1), ZelDateTime(1980, 1, 1), false);
    ExpectEcho<QDateTime>("EchoDate", dtDateTime, NullDate(), NullDate(), true);
}

TEST_P(ODBCProcedure, BlobOfOneMegabyteArrivesWhole) {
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

TEST_P(ODBCProcedure, MissingKeyGivesNullOuts) {
    struct Case {
        std::int32_t key;
        QString name;
        std::int32_t amount;
        QDateTime changed;
    } cases[] = {{1, "Första", 10, ZelDateTime(2024, 5, 17, 13, 45, 1, 123)}, {2, "", -1, NullDate()}};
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

TEST_P(ODBCProcedure, RowsOfAProcedure) {
    TZelProcedure procedure;
    procedure.NeedResultSet = true;
    std::int32_t from = 1;
    TZelDatabaseParamArray params;
    params.In(from);
    ASSERT_TRUE(procedure.CallStoredProcedure(false, "ListThings", params));
    ASSERT_FALSE(procedure.EoF());
    EXPECT_EQ(procedure.DatabaseField(1)->AsInteger(), 1);
    EXPECT_EQ(procedure.DatabaseField(2)->AsString(), "Första");
    procedure.Next();
    EXPECT_TRUE(procedure.EoF());
}

TEST_P(ODBCProcedure, UnknownProcedureFailsAndIsLogged) {
    std::int32_t value = 1;
    TZelDatabaseParamArray params;
    params.In(value);
    EXPECT_FALSE(CallStoredProcedure(false, "NoSuchProcedure", params));
    EXPECT_TRUE(log.Contains("ZelDatabaseODBC error: Fel vid SQLExecDirect ({call NoSuchProcedure( ?)})"))
        << log.Lines.join('\n').toStdString();
    EXPECT_TRUE(log.Contains("ZelDatabaseODBC error: State=\"42883\""));
}

TEST_P(ODBCProcedure, DisabledErrorsSucceedSilently) {
    std::int32_t value = 1;
    QString out = "kept?";
    TZelDatabaseParamArray params;
    params.In(value).Out(out);
    EXPECT_TRUE(CallStoredProcedure(true, "NoSuchProcedure", params));
    EXPECT_TRUE(out.isEmpty()) << "out-parameters keep their zero values";
    EXPECT_TRUE(log.Lines.isEmpty()) << log.Lines.join('\n').toStdString();
}

TEST_P(ODBCProcedure, HiddenErrorsWriteNothingAnywhere) {
    TTestLogWindow window;
    SetZelLogErrors(nullptr);
    std::int32_t value = 1;
    TZelDatabaseParamArray params;
    params.In(value);
    {
        TZelHideSQLErrors hidden;
        EXPECT_FALSE(CallStoredProcedure(false, "NoSuchProcedure", params));
    }
    EXPECT_TRUE(window.Log.Lines.isEmpty());
    EXPECT_FALSE(CallStoredProcedure(false, "NoSuchProcedure", params));
    EXPECT_TRUE(window.Log.Contains("Fel:  Fel vid SQLExecDirect")) << "without a log the log window gets the error";
}

TEST_P(ODBCProcedure, ParameterArrayMistakesAreInternalErrors) {
    std::int32_t value = 1;
    TZelDatabaseParamArray uneven;
    uneven.In(value);
    uneven.ParamOuts.push_back(false);
    EXPECT_THROW(CallStoredProcedure(false, "EchoInteger", uneven), EZelInternalError);
    TZelDatabaseParamArray many;
    for (int i = 0; i < 81; ++i) many.In(value);
    EXPECT_THROW(CallStoredProcedure(false, "EchoInteger", many), EZelInternalError);
}

INSTANTIATE_ODBC_TEST(ODBCProcedure);
