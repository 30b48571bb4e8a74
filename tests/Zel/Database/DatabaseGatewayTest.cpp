// The database gateway (lokra-db-gateway) as its clients meet it: who may
// open a session, that a session is only its owner's, what it refuses, and
// the back end's reconnecting when the gateway goes away.
#include "BackEndTestDatabase.h"
#include "GatewaySession.h"

#include "Zel/Database/WebService/ZelDatabaseWebServices.h"
#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Database/ZelDatabaseSwitches.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {
// Fixture for the suite: one test database and one gateway process are made in SetUpTestSuite and
// kept in static members, so every test of the suite, and of WebServiceClient below, talks to the
// same gateway process.
class DatabaseGateway : public ::testing::Test {
protected:
    // Four remote users: the one most tests log in with, a second with a password of its own, one
    // with an empty password, and one added with the extra true argument, which the login cases
    // expect to be refused even with its right password. The gateway is built last, from the
    // finished database.
    static void SetUpTestSuite() {
        db = std::make_unique<TTestDatabase>("gateway", BackEndTestSetupSql);
        AddRemoteUser(*db, RemoteUser, RemotePassword);
        AddRemoteUser(*db, QStringLiteral("berit"), QStringLiteral("beritslösen"));
        AddRemoteUser(*db, QStringLiteral("utanlösen"), QString());
        AddRemoteUser(*db, QStringLiteral("spärrad"), QStringLiteral("spärradslösen"), true);
        gateway = std::make_unique<TGatewayProcess>(*db);
    }
    // Reverse of the setup order: the gateway process goes before the database it was built from.
    static void TearDownTestSuite() {
        gateway.reset();
        db.reset();
    }
    // Tests tell whether a statement ran by counting rows in Note, so the table is emptied before
    // each test.
    void SetUp() override { db->Execute("delete from Note"); }

    // A session of a user, connected to the test database.
    using TSession = TGatewaySession;
    // Binds OpenGatewaySession to the suite's database DSN, so tests pass only the client and the
    // credentials.
    static TSession open(TZelDatabaseWebServicesSoap& service, const QString& user, const QString& password) {
        return OpenGatewaySession(service, db->DSN(), user, password);
    }
    // Counted over the test's own connection to the database, not through the gateway, so it shows
    // what reached the table whatever the gateway answered.
    static int notes() { return db->Value("select count(*) from Note").toInt(); }

    static inline std::unique_ptr<TTestDatabase> db;
    static inline std::unique_ptr<TGatewayProcess> gateway;
};
}  // namespace

TEST_F(DatabaseGateway, OnlyUsersWithTheirPasswordOpenSessions) {
    // userName carries login and password joined by '|', as Connect takes them; version is
    // Connect's first argument, and the one case with 1 also has no '|'.
    struct Case {
        int version;
        QString userName;
        bool opens;
    } cases[] = {
        {3, RemoteUser + u'|' + RemotePassword, true},
        {3, RemoteUser.toUpper() + u'|' + RemotePassword, true},  // login names ignore case, as the program's login
        {3, RemoteUser + QStringLiteral("|fel"), false},
        {3, RemoteUser, false},
        {3, QStringLiteral("okänd|") + RemotePassword, false},
        {3, QStringLiteral("utanlösen|"), false},  // without a password only at the own machine
        {3, QStringLiteral("spärrad|spärradslösen"), false},
        {1, QStringLiteral("Orvast"), false},
    };
    for (const Case& c : cases) {
        // A fresh client per case, so no session key from one case carries into the next.
        TZelDatabaseWebServicesSoap service(gateway->Url());
        TZelDatabaseSessionID id = 0;
        QByteArray key;
        // GatewayFaultOf gives the call's fault code, which this test expects to be empty on
        // success; a refused login must give exactly ZelLoginFaultCode and no other fault.
        const QString fault = GatewayFaultOf([&] { service.Connect(c.version, c.userName, id, key); });
        EXPECT_EQ(fault, c.opens ? QString() : ZelLoginFaultCode) << c.userName.toStdString();
        // A session counts as opened only with a nonzero ID and a key of at least 32 bytes; id and
        // key start as 0 and empty, so a refused login must leave them so.
        EXPECT_EQ(id != 0 && key.size() >= 32, c.opens) << c.userName.toStdString();
        // The key is set before Finish, so an opened session is ended by its owner and does not
        // stay open into the next case.
        service.SetSessionKey(key);
        if (c.opens) service.Finish(id);
    }
}

TEST_F(DatabaseGateway, ASessionIsOnlyItsOwners) {
    TZelDatabaseWebServicesSoap anna(gateway->Url()), berit(gateway->Url());
    const TSession annas = open(anna, RemoteUser, RemotePassword);
    const TSession berits = open(berit, QStringLiteral("berit"), QStringLiteral("beritslösen"));
    const QString insert = QStringLiteral("insert into Note(Text) values ('inte min')");
    // Each case pairs a key with a session ID that do not belong together: a foreign session, a
    // foreign key, no key, and an ID XORed with 0x5555, which always differs from the real one
    // because the mask is nonzero.
    struct Case {
        const char* what;
        QByteArray key;
        TZelDatabaseSessionID session;
    } cases[] = {
        {"the other's session with one's own key", annas.Key, berits.ID},
        {"one's own session with the other's key", berits.Key, annas.ID},
        {"a session without a key", QByteArray(), annas.ID},
        {"a session that does not exist", annas.Key, annas.ID ^ 0x5555},
    };
    // Each mismatched pair is tried on three operations, a statement, a stored procedure and
    // Finish, and each must give the session fault rather than some other error.
    for (const Case& c : cases) {
        anna.SetSessionKey(c.key);
        // The session ID travels as a prefix of the SQL text while the key is a separate setting
        // of the client, so the gateway has to check the two against each other before running
        // anything.
        EXPECT_EQ(GatewayFaultOf([&] { anna.ExecuteSQL(ZelSessionPrefix(c.session) + insert, false); }),
                  ZelSessionFaultCode)
            << c.what;
        TZelDatabaseRemotableParamArray none;
        EXPECT_EQ(GatewayFaultOf(
                      [&] { anna.CallStoredProcedure(false, ZelSessionPrefix(c.session) + "ListThings", none, true); }),
                  ZelSessionFaultCode)
            << c.what;
        // Finish is refused too, so a foreign key cannot end the other user's session; the inserts
        // below show both sessions still work.
        EXPECT_EQ(GatewayFaultOf([&] { anna.Finish(c.session); }), ZelSessionFaultCode) << c.what;
    }
    // None of the refused calls may have inserted a row.
    EXPECT_EQ(notes(), 0) << "nothing was done";
    // The loop left the first client with the last case's key, so each client gets its own key
    // back.
    anna.SetSessionKey(annas.Key);
    berit.SetSessionKey(berits.Key);
    EXPECT_TRUE(anna.ExecuteSQL(ZelSessionPrefix(annas.ID) + insert, false)->ResultOK);
    EXPECT_TRUE(berit.ExecuteSQL(ZelSessionPrefix(berits.ID) + insert, false)->ResultOK) << "both sessions live on";
    // Exactly the two inserts made with a matching key and ID.
    EXPECT_EQ(notes(), 2);
    anna.Finish(annas.ID);
    // After Finish the same ID and key give the session fault, the same as for a session that
    // never existed.
    EXPECT_EQ(GatewayFaultOf([&] { anna.ExecuteSQL(ZelSessionPrefix(annas.ID) + insert, false); }), ZelSessionFaultCode)
        << "a finished session is gone";
}

TEST_F(DatabaseGateway, RefusesWhatItDoesNotServe) {
    TZelDatabaseWebServicesSoap service(gateway->Url());
    const TSession session = open(service, RemoteUser, RemotePassword);
    // A live session with valid credentials still gets false for a data source the gateway does
    // not serve.
    EXPECT_FALSE(service.MakeDatabaseConnection(session.ID,
                                                QStringLiteral("Driver={PostgreSQL Unicode};Servername=db.example.org"),
                                                RemoteUser, RemotePassword))
        << "only the data sources the gateway serves";

    // An operation the interface does not have, and a request beyond the SOAP layer's limit.
    TZelSoapClient raw(gateway->Url(), ZelDatabaseWebServicesNamespace());
    // The plain SOAP client lets the test name operations and sizes the typed client does not
    // offer, so the session key header is set by hand.
    raw.SetRequestHeader(ZelSessionKeyHeader, session.Key);
    // An operation name the interface lacks is answered with soap:Client, the fault for a request
    // that is wrong as sent.
    EXPECT_EQ(GatewayFaultOf([&] { raw.Call(QStringLiteral("DropEverything"), {}); }), QStringLiteral("soap:Client"));
    // The filler alone is SoapMaxMessageSize characters, so with the SQL and envelope around it
    // the request exceeds the limit; it must be refused at the HTTP level with 413, and notes()
    // confirms the insert never ran.
    const QString huge = ZelSessionPrefix(session.ID) + QStringLiteral("insert into Note(Text) values ('") +
                         QString(int(SoapMaxMessageSize), u'x') + QStringLiteral("')");
    EXPECT_EQ(GatewayFaultOf([&] {
                  raw.Call(QStringLiteral("ExecuteSQL"),
                           {TZelSoapValue::String("sqlClause", huge), TZelSoapValue::Bool("needResultSet", false)});
              }),
              QStringLiteral("HTTP 413"));
    EXPECT_EQ(notes(), 0);
}

// Rows are fetched in blocks on the server's side: a failure in a later
// block fails the whole result, as it does where rows are read at once.
TEST_F(DatabaseGateway, AResultThatFailsPartWayIsNoSuccess) {
    TZelDatabaseWebServicesSoap service(gateway->Url());
    const TSession session = open(service, RemoteUser, RemotePassword);
    // g runs from 1 to 3000 and the divisor 2000 - g is zero at g = 2000, so the first 1999 rows
    // divide fine and the error comes only after them; 22012 is the SQLSTATE for division by zero.
    const auto result = service.ExecuteSQL(
        ZelSessionPrefix(session.ID) + "select 10 / (2000 - g) from generate_series(1, 3000) g", true);
    EXPECT_FALSE(result->ResultOK);
    // No partial result set comes back with the failure.
    EXPECT_FALSE(result->ResultSet);
    EXPECT_TRUE(result->ErrorText.contains("22012")) << result->ErrorText.toStdString();
    // The session stays usable after the failed statement.
    EXPECT_TRUE(service.ExecuteSQL(ZelSessionPrefix(session.ID) + "select 1", true)->ResultOK);
}

TEST_F(DatabaseGateway, IdleSessionsEnd) {
    // A separate gateway with --idle-timeout 1, so the suite's gateway keeps its own settings; the
    // session is left unused for 1500 ms and must then be refused as one that does not exist.
    TGatewayProcess impatient(*db, {QStringLiteral("--idle-timeout"), QStringLiteral("1")});
    TZelDatabaseWebServicesSoap service(impatient.Url());
    const TSession session = open(service, RemoteUser, RemotePassword);
    QThread::msleep(1500);
    EXPECT_EQ(GatewayFaultOf([&] { service.ExecuteSQL(ZelSessionPrefix(session.ID) + "select 1", true); }),
              ZelSessionFaultCode);
}

namespace {
// The thread's web-service back end on the test database, with the back office as its alternate connection.
class WebServiceClient : public DatabaseGateway {
protected:
    void SetUp() override {
        DatabaseGateway::SetUp();
        // Tests of this fixture kill the shared gateway, and one that stops early may leave it
        // stopped, so it is started again before each test.
        if (!gateway->Running()) gateway->Start();
        // The back end connects through the gateway and writes to log, which the assertion prints
        // if it did not connect.
        backEnd.emplace(*db, TBackEndKind::WebService, log, gateway.get());
        ASSERT_TRUE(backEnd->Connected()) << log.Lines.join('\n').toStdString();
        // The alternate connection uses the database's own login, not a remote user's.
        ASSERT_TRUE(MakeAlternateDatabaseConnection(db->DSN(), TTestDatabase::Login(), TTestDatabase::Password()));
    }
    // Dropping the back end after each test makes the next SetUp build a fresh one.
    void TearDown() override { backEnd.reset(); }

    TTestLog log;
    std::optional<TKindBackEnd> backEnd;
};
}  // namespace

TEST_F(WebServiceClient, ReconnectsWhenTheGatewayComesBack) {
    // Message boxes are recorded instead of shown, so the last check can require that none
    // appeared.
    TScriptedMessageBoxScope box;
    gateway->Kill();
    {
        // The command scope is what TakeNote is asked about, so the outage is noted against this
        // command.
        const TZelCommandScope command;
        TZelHideSQLErrors quiet;
        // GetSQLInteger gives -1 when the statement fails.
        EXPECT_EQ(GetSQLInteger("select 42"), -1) << "fails while the gateway is away, without waiting for it";
        EXPECT_TRUE(ZelConnectionOutage().TakeNote(command.Command()).Any());
    }
    gateway->Start();
    // The next command comes only after QuietMilliseconds plus a 200 ms margin, the wait this test
    // gives the outage before it expects the back end to reach the gateway again.
    QThread::msleep(TZelConnectionOutage::QuietMilliseconds + 200);
    {
        const TZelCommandScope command;
        EXPECT_EQ(GetSQLInteger("select 42"), 42) << "the next command runs once the gateway is back";
        // Inside this scope the query goes over the alternate connection, which must also have
        // come back.
        TZelAlternateConnection alternate;
        EXPECT_EQ(GetSQLInteger("select 7"), 7) << "the alternate connection came back too";
        // A command that succeeded has no outage noted.
        EXPECT_FALSE(ZelConnectionOutage().TakeNote(command.Command()).Any());
    }
    EXPECT_TRUE(box->Shown.isEmpty()) << "the back end shows nothing; the command runner tells the user";
}

TEST_F(WebServiceClient, AStatementCutOffIsReportedAsFailed) {
    TScriptedMessageBoxScope box;
    // Once the statement runs on the server, the gateway dies under it.
    QTimer watch;
    // Polled every 20 ms: the gateway is killed only once the insert shows as running on the
    // server, so the cut falls during the statement, not before it was sent; pg_sleep(1) keeps it
    // running long enough to be seen.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (db->Value("select count(*) from pg_stat_activity where query like 'insert into Note%avbruten%'").toInt() >
            0) {
            watch.stop();
            gateway->Kill();
        }
    });
    watch.start(20);
    {
        const TZelCommandScope command;
        EXPECT_FALSE(ExecuteSQL("insert into Note(Text) select 'avbruten' from pg_sleep(1)")) << "never reported as done";
        // Lost, not just Any, since the connection broke while a statement was under way.
        EXPECT_TRUE(ZelConnectionOutage().TakeNote(command.Command()).Lost);
    }
    EXPECT_TRUE(box->Shown.isEmpty());
    // The server may still finish the statement after the gateway is gone, so rows are counted
    // only once the insert has left pg_stat_activity.
    while (db->Value("select count(*) from pg_stat_activity where query like 'insert into Note%avbruten%'").toInt() > 0)
        QThread::msleep(50);
    // At most one row: the statement may have completed on the server once, but the back end must
    // not send it again.
    EXPECT_LE(notes(), 1) << "not sent again";
    gateway->Start();
    // The same back end, not rebuilt, must now work through the restarted gateway.
    EXPECT_EQ(GetSQLInteger("select 5"), 5) << "the back end goes on with the gateway that came back";
}

TEST_F(DatabaseGateway, AServiceDescriptionLeadsToTheService) {
    TTestLog log;
    RegisterZelDatabaseWebServices();
    // The selection names the service description, not the endpoint, and the back end must find
    // the service from it.
    SetZelDatabaseSelection(
        WebServiceSelection(QStringLiteral("http://127.0.0.1:%1/wsdl/IZelDatabaseWebServices").arg(gateway->Port())));
    TTestBackEnd backEnd(ctWebServices);
    // The selection is reset right after the back end is built, so later tests do not inherit it;
    // the back end already built keeps working.
    SetZelDatabaseSelection(TZelDatabaseSelection());
    ASSERT_TRUE(MakeDatabaseConnection(db->DSN(), TTestDatabase::Login(), TTestDatabase::Password()));
    EXPECT_EQ(GetSQLInteger("select 42"), 42);
}

TEST(DatabaseGatewayTls, HttpsWithACertificatePlainOnlyOnLoopback) {
    TTestDatabase db("gateway_tls", BackEndTestSetupSql);
    AddRemoteUser(db, RemoteUser, RemotePassword);
    QTemporaryDir folder;
    const QString certificate = folder.filePath("gateway.pem"), key = folder.filePath("gateway.key");
    ASSERT_EQ(QProcess::execute(
                  "openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate}),
              0);
    QProcess plain;
    plain.start(QCoreApplication::applicationDirPath() + "/lokra-db-gateway",
                {"--port", "0", "--config", WriteGatewayConfig(folder.path(), db), "--listen", "0.0.0.0"});
    ASSERT_TRUE(plain.waitForFinished(20000));
    EXPECT_NE(plain.exitCode(), 0) << "no plain HTTP beyond this machine";
    EXPECT_TRUE(plain.readAllStandardError().contains("loopback"));

    TGatewayProcess tls(db, {"--certificate", certificate, "--key", key});
    // The default configuration trusts the self-signed certificate only for this Connect and is
    // restored from saved right after, so the cases below test the back end's own choice of
    // authorities.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    const QSslConfiguration saved = trusting;
    QFile pem(certificate);
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    trusting.addCaCertificates(QSslCertificate::fromData(pem.readAll()));
    QSslConfiguration::setDefaultConfiguration(trusting);
    TZelDatabaseWebServicesSoap service(QString(tls.Url()).replace("http://", "https://"));
    TZelDatabaseSessionID id = 0;
    QByteArray sessionKey;
    EXPECT_EQ(service.Connect(3, RemoteUser + u'|' + RemotePassword, id, sessionKey), "OK");
    QSslConfiguration::setDefaultConfiguration(saved);
    // The same TLS port over plain http must fail with a SOAP error.
    TZelDatabaseWebServicesSoap overPlain(tls.Url());
    EXPECT_THROW(overPlain.Connect(3, RemoteUser + u'|' + RemotePassword, id, sessionKey), EZelSoapError)
        << "a TLS gateway speaks no plain HTTP";

    // The back end checks the gateway's certificate: against the system's
    // authorities, which do not know it, and those of the installation's
    // WebServiceCAFile, also on the way through a service description.
    const QString https = QString(tls.Url()).replace("http://", "https://");
    const QString wsdl = QStringLiteral("https://127.0.0.1:%1/wsdl/IZelDatabaseWebServices").arg(tls.Port());
    RegisterZelDatabaseWebServices();
    const struct {
        const char* what;
        QString url;
        QString authorities;
        bool connects;
    } cases[] = {
        {"the system's authorities alone", https, QString(), false},
        {"the installation's authority", https, certificate, true},
        {"a description with the system's authorities", wsdl, QString(), false},
        {"a description with the installation's authority", wsdl, certificate, true},
    };
    // Each case builds a fresh back end with the given authorities file; an untrusted certificate
    // must show as a Transport EZelSoapError thrown while building, and a trusted one must then
    // connect and query. FreeZelDatabase after each case lets the next selection start clean.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TZelDatabaseSelection selection = WebServiceSelection(c.url);
        selection.RemoteDatabase.CertificateAuthorities = c.authorities;
        SetZelDatabaseSelection(selection);
        try {
            TTestBackEnd backEnd(ctWebServices);
            // Reaching this line means the back end was built, which only the cases with the
            // installation's authority may allow.
            EXPECT_TRUE(c.connects) << "a gateway with an unknown certificate was trusted";
            EXPECT_TRUE(MakeDatabaseConnection(db.DSN(), QString(), QString()));
            EXPECT_EQ(GetSQLInteger("select 7"), 7);
        } catch (const EZelSoapError& e) {
            EXPECT_FALSE(c.connects) << e.Message().toStdString();
            EXPECT_EQ(e.Kind(), EZelSoapError::TKind::Transport) << e.Message().toStdString();
        }
        FreeZelDatabase();
    }
    // The selection is reset so no later test inherits the last case's.
    SetZelDatabaseSelection(TZelDatabaseSelection());
}
