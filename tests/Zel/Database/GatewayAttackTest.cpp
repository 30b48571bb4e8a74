// The database gateway against what a client past the workstation could
// try: naming a role or another data source, leaving the password out,
// calling what only a superuser may, oversized, malformed, slow and
// half-sent requests, guessing passwords, and keeping a session its user no
// longer has a right to; and the web-service back end refusing to send its
// logins in plain text past this machine. Each attack is refused with
// nothing done, and the gateway goes on serving the others.
#include "BackEndTestDatabase.h"
#include "GatewaySession.h"

#include "Zel/Database/WebService/ZelDatabaseWebServices.h"
#include "Zel/Login/ZelPassword.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <functional>

namespace {
// Path of the service endpoint with a leading slash, for the hand-built request lines.
const QString kPath = u'/' + ZelDatabaseWebServicesDefaultPath();

using TSession = TGatewaySession;

// What the gateway answers to raw bytes on a connection of their own, until it closes it or falls silent.
QByteArray sendRaw(quint16 port, const QByteArray& bytes) {
    // Reads until the gateway closes the connection or 10 s pass with nothing new; the last
    // readAll picks up bytes that came with the close. A failed connect returns "no connection",
    // which no expected status prefix matches, so the caller's check fails.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10000)) return "no connection";
    socket.write(bytes);
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

// A complete HTTP/1.1 POST whose Content-Length is taken from the body and with Connection: close,
// so the gateway closes after answering and sendRaw stops reading. An empty session key leaves the
// key header out, which makes a request without a session.
QByteArray post(const QByteArray& body, const QByteArray& sessionKey = QByteArray()) {
    return "POST " + kPath.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n" +
           (sessionKey.isEmpty() ? QByteArray() : "Zel-Session-Key: " + sessionKey + "\r\n") +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Wraps inner in a SOAP envelope calling ExecuteSQL, so malformed payloads reach the parsing of
// that operation's parameters.
QByteArray envelope(const QByteArray& inner) {
    return "<s:Envelope xmlns:s=\"" + SoapEnvelopeNamespace().toUtf8() + "\"><s:Body><ExecuteSQL xmlns=\"" +
           ZelDatabaseWebServicesNamespace().toUtf8() + "\">" + inner + "</ExecuteSQL></s:Body></s:Envelope>";
}

class GatewayAttacks : public ::testing::Test {
protected:
    // One extra user per account a case alters or guesses at, so disabling a user, changing a
    // password or taking back administrator rights never touches the login that expectServesOthers
    // uses.
    static void SetUpTestSuite() {
        db = std::make_unique<TTestDatabase>("attacks", BackEndTestSetupSql);
        for (const char* user : {"berit", "cecilia", "david", "erik"})
            AddRemoteUser(*db, user, QStringLiteral("lösen ") + user);
        AddRemoteUser(*db, RemoteUser, RemotePassword);
        // Small limits, so each case reaches its timeout, size cap or connection cap well within
        // the tests' waits; UserCheckInterval 1 lets changed users be noticed within sessionEnds'
        // 20 s.
        gateway = std::make_unique<TGatewayProcess>(*db, QStringList(),
                                                    QMap<QString, QString>{{"HeaderTimeout", "1"},
                                                                           {"BodyTimeout", "1"},
                                                                           {"StatementTimeout", "4"},
                                                                           {"MaxResultMiB", "1"},
                                                                           {"UserCheckInterval", "1"},
                                                                           {"MaxConnectionsPerAddress", "30"},
                                                                           {"FreeFailedLoginsPerAddress", "1000"}});
        // One session made before every case and used by all of them, as the session of before in
        // expectServesOthers and as a valid key for oversized payloads.
        control = std::make_unique<TZelDatabaseWebServicesSoap>(gateway->Url());
        controlSession = open(*control, RemoteUser, RemotePassword);
    }
    static void TearDownTestSuite() {
        control.reset();
        gateway.reset();
        db.reset();
    }

    // A session of a user, with its database connection.
    static TSession open(TZelDatabaseWebServicesSoap& service, const QString& user, const QString& password) {
        return OpenGatewaySession(service, db->DSN(), user, password);
    }
    // The key is set before each call because a client may hold another session's key from an
    // earlier call; callers dereference the result directly.
    static std::optional<TZelDatabaseRemotableResult> run(TZelDatabaseWebServicesSoap& service, const TSession& session,
                                                          const QString& sql) {
        service.SetSessionKey(session.Key);
        return service.ExecuteSQL(ZelSessionPrefix(session.ID) + sql, true);
    }
    static int notes() { return db->Value("select count(*) from Note").toInt(); }

    // The others are served: a session made before, and one made now.
    static void expectServesOthers() {
        EXPECT_TRUE(run(*control, controlSession, "select 1")->ResultOK) << "a session of before";
        TZelDatabaseWebServicesSoap service(gateway->Url());
        const TSession fresh = open(service, RemoteUser, RemotePassword);
        EXPECT_TRUE(run(service, fresh, "select 1")->ResultOK) << "a session of now";
        // The fresh session is finished, so sessions do not pile up over the cases.
        service.Finish(fresh.ID);
    }

    // Waits (processing events) until done() or seconds have passed.
    static bool waitUntil(const std::function<bool()>& done, int seconds) {
        // Checks seconds * 10 times, 100 ms apart, processing Qt events between checks so queued
        // network replies make progress; done() is asked once more at the end, so a condition met
        // during the last sleep still counts.
        for (int i = 0; i < seconds * 10; ++i) {
            if (done()) return true;
            QCoreApplication::processEvents();
            QThread::msleep(100);
        }
        return done();
    }

    // Whether the session ends within 20 s: its requests are refused as a session's that does not exist.
    static bool sessionEnds(TZelDatabaseWebServicesSoap& service, const TSession& s) {
        // Each check runs a statement, so the session is kept busy while waiting.
        return waitUntil([&] { return GatewayFaultOf([&] { run(service, s, "select 1"); }) == ZelSessionFaultCode; },
                         20);
    }

    static inline std::unique_ptr<TTestDatabase> db;
    static inline std::unique_ptr<TGatewayProcess> gateway;
    static inline std::unique_ptr<TZelDatabaseWebServicesSoap> control;
    // Filled in by SetUpTestSuite and used by all cases.
    static inline TSession controlSession;
};
}  // namespace

TEST_F(GatewayAttacks, EachIsRefusedWithNothingDoneAndTheOthersAreServed) {
    const QString insert = QStringLiteral("insert into Note(Text) values ('intrång')");
    const struct {
        const char* attack;
        std::function<void()> tryIt;
    } attacks[] = {
        {"a role chosen by the client",
         [&] {
             TZelDatabaseWebServicesSoap service(gateway->Url());
             TSession s;
             // Connect alone, without OpenGatewaySession, so the session has no database
             // connection until one of the logins below would make it.
             ASSERT_EQ(service.Connect(3, RemoteUser + u'|' + RemotePassword, s.ID, s.Key), "OK");
             service.SetSessionKey(s.Key);
             // lokra_dba with an empty password, the database's own login, and another remote
             // user's login: none may become the session's database login.
             for (const auto& [login, password] : {std::pair{QStringLiteral("lokra_dba"), QString()},
                                                   std::pair{TTestDatabase::Login(), TTestDatabase::Password()},
                                                   std::pair{QStringLiteral("berit"), QStringLiteral("lösen berit")}})
                 EXPECT_FALSE(service.MakeDatabaseConnection(s.ID, db->DSN(), login, password)) << login.toStdString();
             // Every attempt was refused, so the session still has no database connection and the
             // insert fails with the gateway's exact error text for that case.
             const auto result = run(service, s, insert);
             EXPECT_FALSE(result->ResultOK);
             EXPECT_EQ(result->ErrorText, "Sessionen har ingen databasförbindelse");
         }},
        {"an empty password",
         [&] {
             TZelDatabaseWebServicesSoap service(gateway->Url());
             TSession s;
             // Empty password after '|' for a remote user, for lokra_dba, and with no user at all:
             // each is a login fault.
             for (const QString& userName : {RemoteUser + u'|', QStringLiteral("lokra_dba|"), QStringLiteral("|")})
                 EXPECT_EQ(GatewayFaultOf([&] { service.Connect(3, userName, s.ID, s.Key); }), ZelLoginFaultCode);
             ASSERT_EQ(service.Connect(3, RemoteUser + u'|' + RemotePassword, s.ID, s.Key), "OK");
             service.SetSessionKey(s.Key);
             // Once logged in, an empty password or empty credentials are refused for the database
             // connection too.
             EXPECT_FALSE(service.MakeDatabaseConnection(s.ID, db->DSN(), RemoteUser, QString()));
             EXPECT_FALSE(service.MakeDatabaseConnection(s.ID, db->DSN(), QString(), QString()));
         }},
        {"a superuser-only function",
         [&] {
             TZelDatabaseWebServicesSoap service(gateway->Url());
             const TSession s = open(service, RemoteUser, RemotePassword);
             // Reading a server file needs rights the session's role must not have, so this insert
             // fails.
             EXPECT_FALSE(run(service, s, "insert into Note(Text) select pg_read_file('/etc/hostname')")->ResultOK);
             // The insert selects from pg_roles only when the current role is a superuser, so for
             // any other role it succeeds with zero rows, and the notes() check after the case
             // proves the role is none.
             EXPECT_TRUE(run(service, s,
                             "insert into Note(Text) select 'superanvändare' from pg_roles "
                             "where rolname = current_user and rolsuper")
                             ->ResultOK);
         }},
        {"another data source",
         [&] {
             TZelDatabaseWebServicesSoap service(gateway->Url());
             TSession s;
             ASSERT_EQ(service.Connect(3, RemoteUser + u'|' + RemotePassword, s.ID, s.Key), "OK");
             service.SetSessionKey(s.Key);
             // Another database on the server, a bare name, and an empty DSN: all refused.
             for (const QString& dsn : {TestDSN(QStringLiteral("postgres")), QStringLiteral("Lokra"), QString()})
                 EXPECT_FALSE(service.MakeDatabaseConnection(s.ID, dsn, RemoteUser, RemotePassword))
                     << dsn.toStdString();
         }},
        {"a request beyond 64 KiB without a session",
         [&] {
             const QByteArray answer =
                 sendRaw(gateway->Port(), post(envelope("<sqlClause>" + QByteArray(100 * 1024, 'x') + "</sqlClause>")));
             EXPECT_TRUE(answer.startsWith("HTTP/1.1 413")) << answer.left(200).toStdString();
         }},
        {"40,000 attributes on one element",
         [&] {
             QByteArray attributes;
             for (int i = 0; i < 40000; ++i)
                 attributes += " a" + QByteArray::number(i) + "=\"\"";
             const QByteArray answer =
                 sendRaw(gateway->Port(), post(envelope("<sqlClause" + attributes + "/>"), controlSession.Key));
             EXPECT_TRUE(answer.startsWith("HTTP/1.1 500")) << answer.left(200).toStdString();
             EXPECT_TRUE(answer.contains("attribut")) << answer.right(300).toStdString();
             EXPECT_TRUE(
                 sendRaw(gateway->Port(), post(envelope("<sqlClause" + attributes + "/>"))).startsWith("HTTP/1.1 413"))
                 << "without a session it is not even read";
         }},
        {"15 MiB of empty elements",
         [&] {
             const QByteArray answer = sendRaw(
                 gateway->Port(),
                 post(envelope(QByteArray(15 * 1024 * 1024 / 4, 'x').replace("x", "<a/>")), controlSession.Key));
             EXPECT_TRUE(answer.startsWith("HTTP/1.1 500")) << answer.left(200).toStdString();
             EXPECT_TRUE(answer.contains("element")) << answer.right(300).toStdString();
         }},
        {"60 half-sent requests",
         [&] {
             // All at once: each sends the start of a header, and no more.
             std::vector<std::unique_ptr<QTcpSocket>> sockets;
             // Sixty sockets from one address against a cap of 30, each sending only the request
             // line and Host header.
             for (int i = 0; i < 60; ++i) {
                 auto socket = std::make_unique<QTcpSocket>();
                 socket->connectToHost(QHostAddress::LocalHost, gateway->Port());
                 socket->write("POST " + kPath.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n");
                 sockets.push_back(std::move(socket));
             }
             // Those beyond the cap at once, the others when their header is late.
             EXPECT_TRUE(waitUntil(
                 [&] {
                     for (const auto& socket : sockets)
                         if (socket->state() != QAbstractSocket::UnconnectedState) return false;
                     return true;
                 },
                 30))
                 << "half-sent requests are not kept";
             // Each socket must have got either 408, its header was late, or 503, turned away at
             // the cap, and at least one of each.
             int late = 0, turnedAway = 0;
             for (const auto& socket : sockets) {
                 const QByteArray answer = socket->readAll();
                 late += answer.startsWith("HTTP/1.1 408");
                 turnedAway += answer.startsWith("HTTP/1.1 503");
             }
             // How many of each depends on how fast they came; none is served.
             EXPECT_EQ(late + turnedAway, int(sockets.size()));
             EXPECT_GE(turnedAway, 1) << "beyond the connections of one address";
             EXPECT_GE(late, 1);
         }},
        {"a body that stops half-way",
         [&] {
             const QByteArray answer = sendRaw(
                 gateway->Port(), post(envelope("<sqlClause>select 1</sqlClause>"), controlSession.Key).chopped(20));
             EXPECT_TRUE(answer.startsWith("HTTP/1.1 408")) << answer.left(200).toStdString();
         }},
        {"a slow statement in another session",
         [&] {
             // One session's statement waits for a lock this test holds until
             // another client has logged in and been answered.
             db->Value("select pg_advisory_lock(4711)");
             // QNetworkAccessManager sends the slow request without blocking, so the test can go
             // on while the statement waits on the lock.
             QNetworkAccessManager network;
             QNetworkRequest request(QUrl(gateway->Url()));
             request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
             request.setRawHeader(ZelSessionKeyHeader, controlSession.Key);
             const std::unique_ptr<QNetworkReply> slow(network.post(
                 request,
                 envelope("<sqlClause>" + ZelSessionPrefix(controlSession.ID).toUtf8() +
                          "select pg_advisory_xact_lock(4711)</sqlClause><needResultSet>false</needResultSet>")));
             // Exactly one advisory lock waiting means the slow statement has reached the server
             // and is blocked.
             EXPECT_TRUE(waitUntil(
                 [] {
                     return db->Value("select count(*) from pg_locks where locktype = 'advisory' and not granted") ==
                            "1";
                 },
                 20));
             // A second user logs in and runs a statement while the slow one is blocked, and must
             // be answered before it.
             TZelDatabaseWebServicesSoap other(gateway->Url());
             const TSession s = open(other, QStringLiteral("berit"), QStringLiteral("lösen berit"));
             EXPECT_TRUE(run(other, s, "select 1")->ResultOK);
             EXPECT_FALSE(slow->isFinished()) << "the other session waited for the slow one";
             // Releasing the lock lets the slow statement finish, and its reply must report
             // success.
             db->Value("select pg_advisory_unlock(4711)");
             EXPECT_TRUE(waitUntil([&] { return slow->isFinished(); }, 20));
             EXPECT_TRUE(slow->readAll().contains("<ResultOK>true</ResultOK>"));
         }},
        {"a statement beyond the statement timeout",
         [&] {
             const auto result =
                 run(*control, controlSession, "insert into Note(Text) select 'sent' from pg_sleep(30)");
             EXPECT_FALSE(result->ResultOK);
             EXPECT_TRUE(result->ErrorText.contains("statement timeout")) << result->ErrorText.toStdString();
         }},
        {"a result beyond the largest",
         [&] {
             const auto result =
                 run(*control, controlSession, "select repeat('x', 1000) from generate_series(1, 3000)");
             EXPECT_FALSE(result->ResultOK);
             EXPECT_FALSE(result->ResultSet);
             EXPECT_TRUE(result->ErrorText.contains("större än gatewayen skickar")) << result->ErrorText.toStdString();
             EXPECT_TRUE(
                 run(*control, controlSession, "select repeat('x', 1000) from generate_series(1, 500)")->ResultOK);
         }},
        {"100 wrong passwords",
         [&] {
             TZelDatabaseWebServicesSoap service(gateway->Url());
             TSession s;
             // Each of the hundred wrong passwords is a login fault.
             for (int i = 0; i < 100; ++i)
                 ASSERT_EQ(
                     GatewayFaultOf([&] { service.Connect(3, QStringLiteral("berit|fel%1").arg(i), s.ID, s.Key); }),
                     ZelLoginFaultCode);
             // After the hundred failures the right password gets the same fault, so the answer
             // does not tell a caller whether the guess was right.
             EXPECT_EQ(GatewayFaultOf([&] { service.Connect(3, QStringLiteral("berit|lösen berit"), s.ID, s.Key); }),
                       ZelLoginFaultCode)
                 << "the right password waits too";
         }},
        {"the session of a user who is disabled",
         [&] {
             TZelDatabaseWebServicesSoap service(gateway->Url());
             const TSession s = open(service, QStringLiteral("cecilia"), QStringLiteral("lösen cecilia"));
             // Disabled after the session is open; the session must then end within sessionEnds'
             // wait.
             db->Execute("update ZelUser set DisableLogin = 1 where LoginName = 'cecilia'");
             EXPECT_TRUE(sessionEnds(service, s));
         }},
        {"the session of a user whose password changed",
         [&] {
             TZelDatabaseWebServicesSoap service(gateway->Url());
             const TSession s = open(service, QStringLiteral("david"), QStringLiteral("lösen david"));
             // The stored password becomes the hash of a new one, so the password the session
             // logged in with no longer matches.
             db->Execute(QStringLiteral("update ZelUser set Password = '%1' where LoginName = 'david'")
                             .arg(ZelPasswordHash(QStringLiteral("nytt"))));
             EXPECT_TRUE(sessionEnds(service, s));
         }},
        {"the session of an administrator who is one no more",
         [&] {
             // Made administrator before the session opens and demoted after, so the session began
             // with rights its user then loses.
             db->Execute("update ZelUser set Administrator = 1 where LoginName = 'erik'");
             TZelDatabaseWebServicesSoap service(gateway->Url());
             const TSession s = open(service, QStringLiteral("erik"), QStringLiteral("lösen erik"));
             db->Execute("update ZelUser set Administrator = 0 where LoginName = 'erik'");
             EXPECT_TRUE(sessionEnds(service, s));
         }},
        {"http to a host past this machine",
         [&] {
             RegisterZelDatabaseWebServices();
             // http to a host that is not this machine must be refused when the back end is built:
             // an Address EZelSoapError whose message mentions https, and any other exception is a
             // failure. FreeZelDatabase and the reset run in either case.
             SetZelDatabaseSelection(WebServiceSelection(QStringLiteral("http://gateway.example.org") + kPath));
             try {
                 TTestBackEnd backEnd(ctWebServices);
                 ADD_FAILURE() << "the back end was made";
             } catch (const EZelSoapError& e) {
                 EXPECT_EQ(e.Kind(), EZelSoapError::TKind::Address);
                 EXPECT_TRUE(e.Message().contains("https")) << e.Message().toStdString();
             } catch (const std::exception& e) {
                 ADD_FAILURE() << e.what();
             }
             FreeZelDatabase();
             SetZelDatabaseSelection(TZelDatabaseSelection());
         }},
    };
    // After each case nothing may be in Note and the gateway must still serve others, before the
    // next case starts.
    for (const auto& a : attacks) {
        SCOPED_TRACE(a.attack);
        a.tryIt();
        EXPECT_EQ(notes(), 0) << "nothing was done";
        expectServesOthers();
    }
}

// A session lives no longer than its lifetime, however busy.
TEST_F(GatewayAttacks, ASessionEndsAtItsLifetime) {
    // A separate gateway with SessionLifetime 2; sessionEnds runs a statement every 100 ms, so the
    // session never sits idle and only its lifetime can end it.
    TGatewayProcess shortLived(*db, {}, {{"SessionLifetime", "2"}});
    TZelDatabaseWebServicesSoap service(shortLived.Url());
    const TSession s = open(service, RemoteUser, RemotePassword);
    EXPECT_TRUE(sessionEnds(service, s));
}

// A plain-text password of an older version becomes a salted hash at its
// first right login at the gateway, and goes on working.
TEST_F(GatewayAttacks, APlainTextPasswordIsHashedAtItsFirstLogin) {
    // A user stored with PasswordType 1 and the password as plain text.
    db->Execute(
        "insert into ZelUser(ZelUserID, LoginName, DisableLogin, PasswordType, Password) "
        "values (90, 'gammal', 0, 1, 'klartext')");
    TZelDatabaseWebServicesSoap service(gateway->Url());
    TSession s;
    ASSERT_EQ(service.Connect(3, QStringLiteral("gammal|klartext"), s.ID, s.Key), "OK");
    // After the first right login the type is 2 and the stored value starts with $y$ instead of
    // the plain text.
    EXPECT_EQ(db->Value("select PasswordType || ' ' || left(Password, 3) from ZelUser where ZelUserID = 90"), "2 $y$");
    // A second login with the same password succeeds against the stored hash.
    EXPECT_EQ(service.Connect(3, QStringLiteral("gammal|klartext"), s.ID, s.Key), "OK");
}
