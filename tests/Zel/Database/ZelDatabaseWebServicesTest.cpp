// The web-service database's forms, without a server: the address, the
// encoded call and its answer, and the parameter records.
#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/WebService/ZelDatabaseParamArrayEncoded.h"
#include "Zel/Database/WebService/ZelDatabaseRemotable.h"
#include "Zel/Database/WebService/ZelDatabaseWebServicesClient.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// The end-marker byte, used to build the expected request text.
const char end = TransferEndMarker;
}  // namespace

// An empty scheme gives http and the default path, a scheme written with its colon is accepted,
// and a full address in the seventh field overrides host and port. The eighth field set true gives
// a fixed localhost test-server address.
TEST(WebServicesAddress, UrlOrItsParts) {
    const QString path = QStringLiteral("/") + ZelDatabaseWebServicesDefaultPath();
    struct Case {
        TZelRemoteDatabaseLogin login;
        QString address;
    } cases[] = {
        {{"", "db.example.org", "", "", "", "", "", false, ""}, "http://db.example.org" + path},
        {{"https:", "db.example.org", "8443", "zel/db", "", "", "", false, ""}, "https://db.example.org:8443/zel/db"},
        {{"https", "db.example.org", "", "", "", "", "http://annan:9/wsdl", false, ""}, "http://annan:9/wsdl"},
        {{"", "", "", "", "", "", "", true, ""},
         "http://localhost:8080/TestServer.TZelDatabaseServerTest/wsdl/IZelDatabaseWebServices"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZelDatabaseWebServicesEndpoint(c.login), c.address);
}

TEST(WebServicesEncoding, ACallWithoutResultSet) {
    std::int32_t in = 42, out = 0;
    QString text = QStringLiteral("Åsa § ½ ~");
    TZelDatabaseParamArray params;
    params.In(in).In(text).Out(out);
    // The request is the procedure name, the parameter count, a type string, and then each
    // in-value packed. Each item is followed by the end marker, and the out-parameter sends no
    // value.
    const QByteArray request = TZelDatabaseParamArrayEncodedInput::Encode("UpdateThing", params, PackVersion3);
    EXPECT_EQ(request, "UpdateThing" + QByteArray(1, end) + "3" + end + "AHa" + end + "42" + end +
                           PackTransferValue(text.toUtf8(), PackVersion3) + end);

    TZelDatabaseParamArrayEncodedInput read;
    // Parameters read back are indexed from 0, so 1 is the text and 2 is the out-parameter.
    read.UnPackTransferValue(request, PackVersion3);
    ASSERT_EQ(read.NumberOfParameters(), 3);
    EXPECT_EQ(read.ProcedureName(), "UpdateThing");
    EXPECT_EQ(read.ParamTypes(1), dtString);
    EXPECT_TRUE(read.ParamOuts(2));
    EXPECT_EQ(QString::fromUtf8(read.ParameterValues(1)), text);

    // The answer: the result, the out-parameters, and a failure's report when there is one.
    out = 7;
    TZelDatabaseParamArrayEncodedOutput answer;
    std::int32_t received = 0;
    TZelDatabaseParamArray callers;
    callers.In(in).In(text).Out(received);
    // The answer is encoded from params after out is set to 7. Reading it against callers writes 7
    // into that array's out-parameter, received.
    answer.UnPackTransferValue(TZelDatabaseParamArrayEncodedOutput::Encode(true, params, PackVersion3), PackVersion3,
                               callers);
    EXPECT_TRUE(answer.ResultOK());
    EXPECT_EQ(received, 7);
    // A failed answer carries the error text given to Encode, quotes included.
    answer.UnPackTransferValue(
        TZelDatabaseParamArrayEncodedOutput::Encode(false, params, PackVersion3, "State=\"42883\""), PackVersion3,
        callers);
    EXPECT_FALSE(answer.ResultOK());
    EXPECT_EQ(answer.ErrorText(), "State=\"42883\"");

    QUuid guid;
    TZelDatabaseParamArray unknown;
    unknown.In(guid);
    // A QUuid parameter has no encoded form, so Encode throws an EZelInternalError.
    EXPECT_THROW(TZelDatabaseParamArrayEncodedInput::Encode("X", unknown, PackVersion3), EZelInternalError);
}

TEST(WebServicesEncoding, ValuesComeBackAsSent) {
    TZelCurrency currency = 12345678912345, currencyBack = 0;
    double number = 0.1, numberBack = 0;
    QDateTime date = ZelDateTime(2024, 5, 17, 13, 45, 1, 123), dateBack;
    QString longText = QString(300, u'ö'), shortBack, longBack;
    bool yes = true, yesBack = false;
    const struct {
        void* sent;
        void* back;
        TZelDataType type;
    } cases[] = {{&currency, &currencyBack, dtCurrency}, {&number, &numberBack, dtDouble},
                 {&date, &dateBack, dtDateTime},         {&longText, &shortBack, dtShortString},
                 {&longText, &longBack, dtString},       {&yes, &yesBack, dtBoolean}};
    // Each value is encoded as text by its type and read back into its own variable.
    for (const auto& c : cases)
        ReadEncodedParameter(EncodedParameterText(c.sent, c.type), c.back, c.type);
    EXPECT_EQ(currencyBack, currency);
    EXPECT_EQ(numberBack, number);
    EXPECT_EQ(dateBack, date);
    EXPECT_EQ(shortBack, longText.left(255)) << "a short string comes back cut to 255 characters";
    EXPECT_EQ(longBack, longText);
    EXPECT_TRUE(yesBack);

    // The records of a call with a result set: the in-values go, the out-values come back.
    std::int32_t in = -1, out = 0;
    QString name = QStringLiteral("x"), outName;
    TZelDatabaseParamArray params;
    params.In(in).In(name).Out(out).Out(outName);
    TZelDatabaseRemotableParamArray sent;
    // AssignFrom copies the parameter array into remotable records, which then make a SOAP round
    // trip.
    sent.AssignFrom(params);
    TZelDatabaseRemotableParamArray received = TZelDatabaseRemotableParamArray::FromSoap(sent.ToSoap("Params"));
    ASSERT_EQ(received.ParamArray.size(), 4u);
    EXPECT_EQ(received.ParamArray[0].IntegerValue, -1);
    EXPECT_TRUE(received.ParamArray[3].IsOutParameter);
    received.ParamArray[2].IntegerValue = 5;
    received.ParamArray[3].StringValue = QStringLiteral("svar");
    // AssignTo writes back only the out-records (indexes 2 and 3), so the changed values reach out
    // and outName while in keeps -1.
    received.AssignTo(params);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(outName, "svar");
    EXPECT_EQ(in, -1) << "in-parameters are not written";
}
