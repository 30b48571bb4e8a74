#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelProgram.h"

#include "tests/support/LokraMobileSimProcess.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <thread>

namespace {
using TKind = EZelSoapError::TKind;
const QString kPath = QStringLiteral("/LokraWebService/WebServiceLokra.asmx");

QDateTime date(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC); }

QStringList parameterNames(const QJsonObject& request) {
    QStringList names;
    for (const QJsonValue& p : request.value("parameters").toArray())
        names << p.toObject().value("name").toString();
    return names;
}

QString parameter(const QJsonObject& request, const QString& name) {
    for (const QJsonValue& p : request.value("parameters").toArray())
        if (p.toObject().value("name").toString() == name) return p.toObject().value("value").toString();
    return QStringLiteral("<missing>");
}

QStringList operations(const QJsonArray& requests) {
    QStringList names;
    for (const QJsonValue& r : requests)
        names << r.toObject().value("operation").toString();
    return names;
}

// Runs action and returns the EZelSoapError it raises.
template <class Action>
EZelSoapError soapErrorOf(Action action) {
    try {
        action();
    } catch (const EZelSoapError& e) {
        return e;
    }
    ADD_FAILURE() << "no EZelSoapError";
    return EZelSoapError(TKind::Address, QString());
}

// Sends request over a connection of its own, then piece again and again
// (at most 32 times) until an answer comes, as a client would that does not
// stop by itself; returns the answer once it is whole (its Content-Length),
// or what came until the simulator fell silent.
QByteArray SendUntilAnswered(quint16 port, const QByteArray& request, const QByteArray& piece) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10000)) return "no connection";
    socket.write(request);
    socket.waitForBytesWritten(10000);
    for (int i = 0; i < 32 && !piece.isEmpty() && !socket.waitForReadyRead(0); ++i) {
        socket.write(piece);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(10000)) {
        }
    }
    static const QRegularExpression contentLength(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QByteArray answer = socket.readAll();
    for (;;) {
        const qsizetype end = answer.indexOf("\r\n\r\n");
        const QRegularExpressionMatch length = contentLength.match(QString::fromLatin1(answer.left(end)));
        if (end >= 0 && length.hasMatch() && answer.size() >= end + 4 + length.captured(1).toLongLong()) break;
        if (!socket.waitForReadyRead(10000)) break;
        answer += socket.readAll();
    }
    return answer;
}

// Settings in memory, and no cached client before or after a test.
class WebServiceLokra : public ::testing::Test {
protected:
    void SetUp() override { DropLokraWebService(); }
    void TearDown() override { DropLokraWebService(); }

    void SetHost(const QString& host) { mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), host); }
    void SetPath(const QString& path) { mSettings->WriteSetting(QStringLiteral("LokraWebServicePath"), path); }
    void SetTimeout(int seconds) { mSettings->WriteSetting(QStringLiteral("LokraWebServiceTimeout"), seconds); }

    std::shared_ptr<TZelMemorySettings> mSettings = std::make_shared<TZelMemorySettings>();
    TZelSettingsAccessOverride mOverride{mSettings};
};

// A simulator for each test, with the client pointed at it.
class WebServiceLokraSim : public WebServiceLokra {
protected:
    void SetUp() override {
        WebServiceLokra::SetUp();
        SetHost(mSim.HostName());
        SetTimeout(2);
    }
    TWebServiceLokraSoap& Client() { return *GetLokraWebService(false); }
    QString CallPrefix(const QString& operation) const {
        return QStringLiteral("Anropet %1 till %2%3 misslyckades: ").arg(operation, mSim.HostName(), kPath);
    }

    TLokraMobileSimProcess mSim;
};
}  // namespace

TEST_F(WebServiceLokra, AddressAddsHttpsOnlyWhenTheHostNamesNoScheme) {
    const struct {
        const char* host;
        const char* url;
    } cases[] = {
        {"lokra.kommun.se", "https://lokra.kommun.se/p.asmx"},
        {"http://lokra.kommun.se", "http://lokra.kommun.se/p.asmx"},
        {"https://lokra.kommun.se:8443", "https://lokra.kommun.se:8443/p.asmx"},
        {"HTTP://LOKRA", "HTTP://LOKRA/p.asmx"},
        {"httpserver.local", "https://httpserver.local/p.asmx"},
        {"https-gateway.local", "https://https-gateway.local/p.asmx"},
        {"10.0.0.5:8080", "https://10.0.0.5:8080/p.asmx"},
    };
    SetPath(QStringLiteral("/p.asmx"));
    for (const auto& c : cases) {
        SetHost(QString::fromUtf8(c.host));
        EXPECT_EQ(GetLokraWebServiceURL(), QString::fromUtf8(c.url)) << c.host;
    }
}

TEST_F(WebServiceLokra, AddressDefaults) {
    EXPECT_EQ(GetLokraWebServiceURL(), "https://lokrademo.zel.example/LokraWebService/WebServiceLokra.asmx");
    EXPECT_EQ(LokraWebServiceTimeoutSetting().Read(), 30);
}

TEST_F(WebServiceLokra, AnUnusableAddressFailsTheBuildAndLeavesNoClient) {
    const struct {
        const char* host;
        const char* shown;
    } cases[] = {
        {"", "https:///p"},
        {"bad host", "https://bad host/p"},
        {"http://", "http:///p"},
        {"https://[::1", "https://[::1/p"},
        {"https://admin:hemligt@bad host", "https://bad host/p"},
    };
    SetPath(QStringLiteral("/p"));
    for (const auto& [host, shown] : cases) {
        SetHost(QString::fromUtf8(host));
        const EZelSoapError error = soapErrorOf([] { GetLokraWebService(false); });
        EXPECT_EQ(error.Kind(), TKind::Address) << host;
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Ogiltig adress till webbtjänsten: \"%1\"").arg(QString::fromUtf8(shown)));
        EXPECT_EQ(GetLokraWebService(true), nullptr) << host;
        EXPECT_EQ(GetLokraInterfaceVersion(), -1) << host;
    }
}

TEST_F(WebServiceLokra, UnreachableServiceIsATransportErrorWithoutThePassword) {
    SetHost(QStringLiteral("http://admin:hemligt@127.0.0.1:%1").arg(ClosedLocalPort()));
    const EZelSoapError error = soapErrorOf([] { GetLokraWebService(false)->LokraGetErrorLog(); });
    EXPECT_EQ(error.Kind(), TKind::Transport);
    EXPECT_TRUE(error.Message().contains("127.0.0.1")) << error.Message().toStdString();
    EXPECT_FALSE(error.Message().contains("hemligt")) << error.Message().toStdString();
    EXPECT_EQ(GetLokraInterfaceVersion(), -1);
    EXPECT_NE(GetLokraWebService(true), nullptr);  // a failed call leaves the client cached
}

TEST_F(WebServiceLokraSim, VersionOperations) {
    EXPECT_EQ(GetLokraInterfaceVersion(), 4);
    EXPECT_EQ(Client().LokraVersionName(), "2.3.0");
    EXPECT_EQ(Client().LokraWebServiceVersionName(), "2.3.1");
    mSim.Configure(QJsonObject{{"interfaceVersion", 3}, {"versionName", "2.4.0 beta"}});
    EXPECT_EQ(GetLokraInterfaceVersion(), 3);
    EXPECT_EQ(Client().LokraVersionName(), "2.4.0 beta");
}

TEST_F(WebServiceLokraSim, UpgradeOperationsReachTheServiceWithTheVersion) {
    Client().LokraWebServiceUpgrade(QStringLiteral("2.4.0"));
    EXPECT_TRUE(Client().LokraDownloadNewVersion(QStringLiteral("2.5.0")));
    const QJsonArray requests = mSim.Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(operations(requests), QStringList({"LokraWebServiceUpgrade", "LokraDownloadNewVersion"}));
    EXPECT_EQ(parameter(requests[0].toObject(), "versionName"), "2.4.0");
    EXPECT_EQ(parameter(requests[1].toObject(), "versionName"), "2.5.0");
    EXPECT_EQ(requests[0].toObject().value("soapAction").toString(),
              "\"http://webservice.zel.example/Lokra/LokraWebServiceUpgrade\"");
}

TEST_F(WebServiceLokraSim, NormalDeliveryIsStoredUnderItsSyncLog) {
    const int logCode = Client().LokraBeginSaveCounterReadings(0, 0);
    EXPECT_TRUE(Client().LokraSaveCounterReadingNormal(0, logCode, 4711, 98765.4, date(2024, 1, 14), true));
    Client().LokraEndSaveCounterReadings(logCode);

    const QJsonObject state = mSim.State();
    const QJsonArray logs = state.value("syncLogs").toArray();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].toObject().value("syncLogCode").toInt(), logCode);
    EXPECT_FALSE(logs[0].toObject().value("open").toBool());
    EXPECT_EQ(logs[0].toObject().value("numberOfReadings").toInt(), 1);
    const QJsonObject reading = state.value("readings").toArray().at(0).toObject();
    EXPECT_EQ(reading.value("counterCode").toInt(), 4711);
    EXPECT_EQ(reading.value("reading").toDouble(), 98765.4);
    EXPECT_EQ(reading.value("readingDate").toString(), "2024-01-14T00:00:00.000");
    EXPECT_TRUE(reading.value("wrapAround").toBool());
    EXPECT_FALSE(reading.value("newCounter").toBool());

    const QJsonArray requests = mSim.Requests();
    EXPECT_EQ(operations(requests), QStringList({"LokraBeginSaveCounterReadings", "LokraSaveCounterReadingNormal",
                                                 "LokraEndSaveCounterReadings"}));
    EXPECT_EQ(parameterNames(requests[1].toObject()),
              QStringList({"userID", "syncLogCode", "counterCode", "reading", "readingDate", "wrapAround"}));
    EXPECT_EQ(parameter(requests[1].toObject(), "readingDate"), "2024-01-14T00:00:00");
}

TEST_F(WebServiceLokraSim, CounterChangeTravelsInDeclarationOrder) {
    const int logCode = Client().LokraBeginSaveCounterReadings(0, 0);
    const QString number = QStringLiteral("Mätare Å-1 <ny> & \"gammal\"");
    EXPECT_TRUE(Client().LokraSaveCounterReadingNewCounter(0, logCode, 815, 50, date(2024, 3, 1), false, 10,
                                                           date(2024, 2, 28), number, QStringLiteral("Ö2"), QString(),
                                                           0, 800, true, false));
    Client().LokraEndSaveCounterReadings(logCode);

    const QJsonObject request = mSim.Requests().at(1).toObject();
    EXPECT_EQ(parameterNames(request),
              QStringList({"userID", "syncLogCode", "counterCode", "reading", "readingDate", "wrapAround",
                           "newConstant", "newCounterDate", "newCounterNumber", "newCounterNumber2",
                           "newCounterNumber3", "startReading", "stopReading", "wrapAroundBeforeChange", "needInfo"}));
    const QJsonObject reading = mSim.State().value("readings").toArray().at(0).toObject();
    EXPECT_EQ(reading.value("counterCode").toInt(), 815);
    EXPECT_EQ(reading.value("newConstant").toDouble(), 10);
    EXPECT_EQ(reading.value("newCounterDate").toString(), "2024-02-28T00:00:00.000");
    EXPECT_EQ(reading.value("newCounterNumber").toString(), number);
    EXPECT_EQ(reading.value("newCounterNumber2").toString(), "Ö2");
    EXPECT_EQ(reading.value("newCounterNumber3").toString(), "");
    EXPECT_EQ(reading.value("startReading").toDouble(), 0);
    EXPECT_EQ(reading.value("stopReading").toDouble(), 800);
    EXPECT_TRUE(reading.value("wrapAroundBeforeChange").toBool());
    EXPECT_FALSE(reading.value("needInfo").toBool());
}

TEST_F(WebServiceLokraSim, RefusedCounterAnswersFalseAndStoresNothing) {
    mSim.Configure(QJsonObject{{"refuseCounters", QJsonArray{4711}}});
    const int logCode = Client().LokraBeginSaveCounterReadings(0, 0);
    EXPECT_FALSE(Client().LokraSaveCounterReadingNormal(0, logCode, 4711, 1, date(2024, 1, 14), false));
    EXPECT_TRUE(Client().LokraSaveCounterReadingNormal(0, logCode, 4712, 1, date(2024, 1, 14), false));
    Client().LokraEndSaveCounterReadings(logCode);
    const QJsonArray readings = mSim.State().value("readings").toArray();
    ASSERT_EQ(readings.size(), 1);
    EXPECT_EQ(readings[0].toObject().value("counterCode").toInt(), 4712);
}

TEST_F(WebServiceLokraSim, SavingIntoAClosedSyncLogIsAFault) {
    const int logCode = Client().LokraBeginSaveCounterReadings(0, 0);
    Client().LokraEndSaveCounterReadings(logCode);
    const EZelSoapError error =
        soapErrorOf([&] { Client().LokraSaveCounterReadingNormal(0, logCode, 4711, 1, date(2024, 1, 14), false); });
    EXPECT_EQ(error.Kind(), TKind::Fault);
    EXPECT_EQ(error.FaultCode(), "soap:Client");
    EXPECT_EQ(error.FaultString(), QStringLiteral("Synkroniseringsloggen %1 är inte öppen").arg(logCode));
    EXPECT_EQ(error.Message(), CallPrefix("LokraSaveCounterReadingNormal") +
                                   QStringLiteral("tjänsten svarade med felet \"Synkroniseringsloggen %1 är inte "
                                                  "öppen\" (soap:Client)")
                                       .arg(logCode));
}

TEST_F(WebServiceLokraSim, RoutesAreRefreshedForTheCounterReader) {
    mSim.Configure(QJsonObject{{"routes", QJsonObject{{"12", QJsonArray{"Norra slingan", "Östra <slingan> & co"}}}}});
    const TLokraGetRoutesResult result = Client().LokraGetRoutes(0, 12);
    QStringList names;
    QXmlStreamReader schema(result.schema);
    while (schema.readNextStartElement() || !schema.atEnd())
        if (schema.isStartElement() && schema.name() == u"Name") names << schema.readElementText();
    EXPECT_EQ(names, QStringList({"Norra slingan", "Östra <slingan> & co"}));
    const QJsonArray refreshes = mSim.State().value("routeRefreshes").toArray();
    ASSERT_EQ(refreshes.size(), 1);
    EXPECT_EQ(refreshes[0].toObject().value("userID").toInt(), 0);
    EXPECT_EQ(refreshes[0].toObject().value("organizationCode").toInt(), 12);
}

TEST_F(WebServiceLokraSim, ErrorLogArrivesExactly) {
    const QString text = QStringLiteral("Fel: räkneverk <4711> & \"Östra\"\r\nrad två\n");
    mSim.Configure(QJsonObject{{"errorLog", text}});
    EXPECT_EQ(Client().LokraGetErrorLog(), text);
}

TEST_F(WebServiceLokraSim, EachFailureModeGivesItsErrorAndLeavesTheClientCached) {
    SetTimeout(1);
    const struct {
        const char* rule;
        TKind kind;
        const char* reason;
    } cases[] = {
        {"fault:LokraGetErrorLog", TKind::Fault,
         "tjänsten svarade med felet \"Simulerat fel i LokraGetErrorLog\" (soap:Server)"},
        {"drop:LokraGetErrorLog", TKind::Transport, "förbindelsen bröts innan svaret kom. Anropet skickas inte om"},
        {"drop-after:LokraGetErrorLog", TKind::Transport,
         "förbindelsen bröts innan svaret kom. Anropet skickas inte om"},
        {"stall:LokraGetErrorLog", TKind::Timeout, "inget svar inom 1 sekunder"},
        {"garbage:LokraGetErrorLog", TKind::Protocol, "meddelandet är inte ett SOAP-kuvert (rotelementet är html)"},
        {"deep:LokraGetErrorLog", TKind::Protocol, "meddelandet är nästlat i mer än 32 nivåer"},
        // Refused on the Content-Length alone: the body never comes.
        {"huge:LokraGetErrorLog", TKind::Protocol, "meddelandet är större än 16 MiB"},
        // Refused while it arrives: the body has no length and does not end.
        {"huge-stream:LokraGetErrorLog", TKind::Protocol, "meddelandet är större än 16 MiB"},
    };
    const std::shared_ptr<TWebServiceLokraSoap> client = GetLokraWebService(false);
    for (const auto& c : cases) {
        mSim.Configure(QJsonObject{{"fail", QJsonArray{c.rule}}});
        const EZelSoapError error = soapErrorOf([&] { client->LokraGetErrorLog(); });
        EXPECT_EQ(error.Kind(), c.kind) << c.rule;
        EXPECT_TRUE(error.Message().startsWith(CallPrefix("LokraGetErrorLog") + QString::fromUtf8(c.reason)))
            << c.rule << ": " << error.Message().toStdString();
        EXPECT_EQ(GetLokraWebService(false), client) << c.rule;
        mSim.Configure(QJsonObject{{"fail", QJsonArray()}});
        EXPECT_FALSE(client->LokraGetErrorLog().isEmpty()) << c.rule;
    }
}

TEST_F(WebServiceLokraSim, ConnectionDroppedOnTheSecondCallFailsOnlyThatCall) {
    mSim.Configure(QJsonObject{{"fail", QJsonArray{"drop:*:2"}}});
    EXPECT_EQ(Client().LokraVersionName(), "2.3.0");
    EXPECT_EQ(soapErrorOf([&] { Client().LokraWebServiceVersionName(); }).Kind(), TKind::Transport);
    EXPECT_EQ(Client().LokraVersionName(), "2.3.0");
    QStringList outcomes;
    for (const QJsonValue& r : mSim.Requests())
        outcomes << r.toObject().value("outcome").toString();
    EXPECT_EQ(outcomes, QStringList({"ok", "drop", "ok"}));
}

TEST_F(WebServiceLokraSim, ACallWhoseAnswerIsLostIsNotSentAgain) {
    const int logCode = Client().LokraBeginSaveCounterReadings(0, 0);
    mSim.Configure(QJsonObject{{"fail", QJsonArray{"drop-after:LokraSaveCounterReadingNormal"}}});
    EXPECT_EQ(soapErrorOf([&] {
                  Client().LokraSaveCounterReadingNormal(0, logCode, 4711, 1, date(2024, 1, 14), false);
              }).Kind(),
              TKind::Transport);
    EXPECT_EQ(operations(mSim.Requests()),
              QStringList({"LokraBeginSaveCounterReadings", "LokraSaveCounterReadingNormal"}));
    EXPECT_EQ(mSim.State().value("readings").toArray().size(), 1);
}

TEST_F(WebServiceLokra, SimulatorTakesFailuresFromItsCommandLine) {
    TLokraMobileSimProcess sim(
        {"--fail", "fault:LokraGetErrorLog:2", "--refuse-counter", "7", "--interface-version", "3"});
    SetHost(sim.HostName());
    TWebServiceLokraSoap& client = *GetLokraWebService(false);
    EXPECT_EQ(GetLokraInterfaceVersion(), 3);
    EXPECT_FALSE(client.LokraGetErrorLog().isEmpty());
    EXPECT_EQ(soapErrorOf([&] { client.LokraGetErrorLog(); }).Kind(), TKind::Fault);
    EXPECT_FALSE(client.LokraGetErrorLog().isEmpty());
    const int logCode = client.LokraBeginSaveCounterReadings(0, 0);
    EXPECT_FALSE(client.LokraSaveCounterReadingNormal(0, logCode, 7, 1, date(2024, 1, 14), false));
}

TEST_F(WebServiceLokraSim, SimulatorChecksTheOperationAndItsNamespace) {
    TZelSoapClient declaredOnly(mSim.HostName() + kPath, LokraWebServiceNamespace());
    const EZelSoapError notSimulated =
        soapErrorOf([&] { declaredOnly.Call(QStringLiteral("SayHello"), {TZelSoapValue::String("name", "Åsa")}); });
    EXPECT_EQ(notSimulated.FaultString(), "Operationen SayHello finns inte i simulatorn");
    TZelSoapClient otherNamespace(mSim.HostName() + kPath, QStringLiteral("http://annan.example/Lokra/"));
    const EZelSoapError wrongNamespace =
        soapErrorOf([&] { otherNamespace.Call(QStringLiteral("LokraGetErrorLog"), {}); });
    EXPECT_EQ(wrongNamespace.FaultCode(), "soap:Client");
    EXPECT_EQ(mSim.State().value("calls").toInt(), 2);
}

TEST_F(WebServiceLokraSim, SimulatorRefusesTooDeepOrTooLargeRequestsAndStaysUp) {
    const QByteArray action = '"' + (LokraWebServiceNamespace() + "LokraGetErrorLog").toUtf8() + '"';
    const auto header = [&](const QByteArray& framing) {
        return "POST " + kPath.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n" +
               "SOAPAction: " + action + "\r\n" + framing + "\r\n\r\n";
    };
    const QByteArray deepBody = "<s:Envelope xmlns:s=\"" + SoapEnvelopeNamespace().toUtf8() +
                                "\"><s:Body><LokraGetErrorLog xmlns=\"" + LokraWebServiceNamespace().toUtf8() + "\">" +
                                QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000) +
                                "</LokraGetErrorLog></s:Body></s:Envelope>";
    const QByteArray megabyte(1024 * 1024, ' ');
    const struct {
        const char* what;
        QByteArray request;  // sent first
        QByteArray piece;    // then sent again and again until the simulator answers
        const char* status;
        const char* reason;
    } cases[] = {
        {"nested 200,000 deep",
         header("Content-Length: " + QByteArray::number(deepBody.size())) + deepBody,
         {},
         "HTTP/1.1 500",
         "meddelandet är nästlat i mer än 32 nivåer"},
        {"a Content-Length beyond the limit, without the body",
         header("Content-Length: " + QByteArray::number(SoapMaxMessageSize + 1)),
         {},
         "HTTP/1.1 413",
         "meddelandet är större än 16 MiB"},
        {"a chunked body that does not end", header("Transfer-Encoding: chunked"),
         QByteArray::number(megabyte.size(), 16) + "\r\n" + megabyte + "\r\n", "HTTP/1.1 413",
         "meddelandet är större än 16 MiB"},
    };
    for (const auto& c : cases) {
        const QString answer = QString::fromUtf8(SendUntilAnswered(mSim.Port(), c.request, c.piece));
        EXPECT_TRUE(answer.startsWith(c.status)) << c.what << ": " << answer.left(300).toStdString();
        EXPECT_TRUE(answer.contains(QString::fromUtf8(c.reason))) << c.what << ": " << answer.left(300).toStdString();
    }
    EXPECT_EQ(Client().LokraVersionName(), "2.3.0");
    QStringList outcomes;
    for (const QJsonValue& r : mSim.Requests())
        outcomes << r.toObject().value("outcome").toString();
    EXPECT_EQ(outcomes, QStringList({"fault", "ok"})) << "what is too large never reaches the service";
}

// A web page in a browser of this machine cannot change the simulator: its
// admin addresses take only requests to this machine by name, with JSON.
TEST_F(WebServiceLokraSim, SimulatorAdminTakesOnlyLoopbackHostsAndJson) {
    const auto request = [](const QByteArray& host, const QByteArray& type, const QByteArray& body) {
        return "POST /admin/config HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    };
    const QByteArray versionName = "{\"versionName\": \"9.9.9\"}";
    const struct {
        const char* what;
        QByteArray host;
        QByteArray type;
        const char* status;
    } cases[] = {
        {"a name that leads here", "lokra.attacker.example:8080", "application/json", "HTTP/1.1 403"},
        {"a form", "127.0.0.1", "text/plain", "HTTP/1.1 403"},
        {"a form by another name", "localhost", "application/x-www-form-urlencoded", "HTTP/1.1 403"},
        {"JSON to this machine", "localhost:1234", "application/json; charset=utf-8", "HTTP/1.1 200"},
    };
    for (const auto& c : cases) {
        const QByteArray answer = SendUntilAnswered(mSim.Port(), request(c.host, c.type, versionName), {});
        EXPECT_TRUE(answer.startsWith(c.status)) << c.what << ": " << answer.left(200).toStdString();
        EXPECT_EQ(Client().LokraVersionName() == "9.9.9", QByteArray(c.status).endsWith("200")) << c.what;
    }
}

TEST(ZelSettingsAccess, ReadsTheProgramsQSettingsUnlessReplaced) {
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings(GetCompanyName(), GetProgramName()).setValue("LokraWebServiceHostName", "lokra.kommun.se");
    EXPECT_EQ(LokraWebServiceHostNameSetting().Read(), "lokra.kommun.se");
    EXPECT_EQ(LokraWebServicePathSetting().Read(), "/LokraWebService/WebServiceLokra.asmx");
    {
        auto memory = std::make_shared<TZelMemorySettings>();
        memory->WriteSetting("LokraWebServiceHostName", "test.local");
        TZelSettingsAccessOverride override(memory);
        EXPECT_EQ(LokraWebServiceHostNameSetting().Read(), "test.local");
    }
    EXPECT_EQ(LokraWebServiceHostNameSetting().Read(), "lokra.kommun.se");
}

TEST_F(WebServiceLokraSim, WrongPathIsAnHttpError) {
    SetPath(QStringLiteral("/Fel/WebServiceLokra.asmx"));
    const EZelSoapError error = soapErrorOf([&] { Client().LokraGetErrorLog(); });
    EXPECT_EQ(error.Kind(), TKind::Http);
    EXPECT_EQ(error.HttpStatus(), 404);
}

TEST_F(WebServiceLokraSim, ClientKeepsItsAddressUntilDropped) {
    TLokraMobileSimProcess other;
    const std::shared_ptr<TWebServiceLokraSoap> first = GetLokraWebService(false);
    SetHost(other.HostName());
    EXPECT_EQ(GetLokraWebService(false), first);
    first->LokraGetErrorLog();
    DropLokraWebService();
    GetLokraWebService(false)->LokraGetErrorLog();
    EXPECT_EQ(GetLokraWebService(false)->URL().toString(), other.HostName() + kPath);
    EXPECT_EQ(mSim.Requests().size(), 1);
    EXPECT_EQ(other.Requests().size(), 1);
}

// A client belongs to the thread that built it: another thread builds, calls
// and drops its own, and this thread's stays.
TEST_F(WebServiceLokraSim, EachThreadHasItsOwnClient) {
    const std::shared_ptr<TWebServiceLokraSoap> mine = GetLokraWebService(false);
    const TWebServiceLokraSoap* theirs = nullptr;
    bool cachedThere = false;
    QString answer;
    std::thread([&] {
        const std::shared_ptr<TWebServiceLokraSoap> client = GetLokraWebService(false);
        theirs = client.get();
        cachedThere = GetLokraWebService(false) == client;
        answer = client->LokraVersionName();
        DropLokraWebService();
    }).join();
    EXPECT_NE(theirs, mine.get());
    EXPECT_TRUE(cachedThere);
    EXPECT_EQ(answer, "2.3.0");
    EXPECT_EQ(GetLokraWebService(false), mine);
    EXPECT_EQ(mine->LokraVersionName(), "2.3.0");
}

TEST_F(WebServiceLokraSim, RequestLogFileHoldsWhatTheAdminEndpointShows) {
    Client().LokraBeginSaveCounterReadings(0, 3);
    Client().LokraGetErrorLog();
    QFile file(mSim.RequestLogFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonArray lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) lines.append(QJsonDocument::fromJson(line).object());
    EXPECT_EQ(lines, mSim.Requests());
    EXPECT_EQ(parameter(lines[0].toObject(), "organizationCode"), "3");
}
