// Lost connections on every back end, against real servers: a backend
// terminated between two commands and inside a transaction, a statement cut
// off while it runs, a server restarted (a cluster of the test's own), and a
// fetch cut by a loopback proxy the test owns. Each time the program goes on,
// the next command after recovery works, and nothing is half-written.
#include "BackEndTestDatabase.h"

#include "LokraAdmin/Tools/lokra-db/PgCluster.h"
#include "LokraAdmin/Tools/lokra-db/PgConnection.h"
#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Database/ZelDatabaseSwitches.h"
#include "Zel/Database/ZelTransaction.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <thread>

namespace {
// What a command went through, run on the calling thread's back end.
template <class Work>
TZelCommandConnectionNote inCommand(Work work) {
    // The note is taken while command is still alive, so it covers exactly the statements work ran
    // inside this one command scope.
    const TZelCommandScope command;
    work();
    return ZelConnectionOutage().TakeNote(command.Command());
}

// Long enough idle for the next command to check its connections first.
void idle() { QThread::msleep(TZelConnectionOutage::QuietMilliseconds + 200); }

// Ends the sessions of the tests' login in a database, as an administrator's pg_terminate_backend does.
int terminateProgramConnections(const QString& database) {
    // A separate superuser session that is not this program's. It terminates every session of the
    // test login in the database and returns how many were ended.
    TPgConnection superuser({database});
    return superuser
        .Value(QStringLiteral(
                   "select count(pg_terminate_backend(pid)) from pg_stat_activity where datname=current_database() "
                   "and usename='%1'")
                   .arg(TTestDatabase::Login()))
        .toInt();
}

// SetUp empties Note and opens the alternate connection as well, so each test starts with two
// program sessions that can be lost.
class ConnectionLoss : public BackEndTest {
protected:
    void SetUp() override {
        BackEndTest::SetUp();
        db->Execute("delete from Note");
        ASSERT_TRUE(MakeAlternateDatabaseConnection(DataSource(), TTestDatabase::Login(), TTestDatabase::Password()));
    }
    // Counts through the suite's own database connection rather than the back end under test, so
    // it still works while the program's sessions are lost or recovering.
    int notes(const QString& text) const {
        return db->Value(QStringLiteral("select count(*) from Note where Text='%1'").arg(text)).toInt();
    }
};
}  // namespace

TEST(ConnectionLostState, ConnectionExceptionsAndTheServerEndingTheSession) {
    // The 08 connection-exception class and 57P01 to 57P03 count as a lost connection. A cancelled
    // statement (57014), 57P04, a serialization failure, a syntax error, HY000 and an empty state
    // do not.
    const std::pair<const char*, bool> states[] = {
        {"08000", true},  {"08003", true},  {"08006", true},  {"08S01", true},  {"08P01", true},
        {"57P01", true},  {"57P02", true},  {"57P03", true},  {"57014", false},  // a cancelled statement
        {"57P04", false}, {"40001", false}, {"42601", false}, {"HY000", false}, {"", false}};
    for (const auto& [state, lost] : states)
        EXPECT_EQ(IsConnectionLostState(QString::fromLatin1(state)), lost) << state;
}

TEST_P(ConnectionLoss, TerminatedBetweenCommandsTheNextCommandGoesOn) {
    EXPECT_FALSE(inCommand([] { EXPECT_EQ(GetSQLInteger("select 1"), 1); }).Any());
    // At least 2 because both the standard and the alternate connection of the fixture are ended.
    ASSERT_GE(terminateProgramConnections(db->Name()), 2);
    idle();
    // After the idle pause, this command must reconnect both connections before its statements
    // run. The empty note shows the recovery went unnoticed by the user.
    const TZelCommandConnectionNote note = inCommand([] {
        EXPECT_EQ(GetSQLInteger("select 5"), 5);
        TZelAlternateConnection alternate;
        EXPECT_EQ(GetSQLInteger("select 7"), 7) << "the alternate connection came back too";
    });
    EXPECT_FALSE(note.Any()) << "nothing the user must be told: nothing was lost";
    // The reconnected session carries the same per-kind session option as a fresh connection, as
    // in SessionOptions.
    EXPECT_EQ(GetSQLText("show transform_null_equals"), Streaming() ? "off" : "on") << "with the session options again";
}

TEST_P(ConnectionLoss, ATransactionCutOffIsRolledBackAndTheNextCommandWorks) {
    if (WebService()) GTEST_SKIP() << "the web service has no transactions";
    // The session ends between the two inserts inside an open transaction. The second insert
    // fails, Commit returns false, and the note records both Lost and RolledBack.
    const TZelCommandConnectionNote note = inCommand([&] {
        TZelTransaction transaction;
        EXPECT_TRUE(ExecuteSQL("insert into Note(Text) values ('före')"));
        terminateProgramConnections(db->Name());
        {
            TZelHideSQLErrors quiet;
            EXPECT_FALSE(ExecuteSQL("insert into Note(Text) values ('efter')"));
        }
        EXPECT_FALSE(transaction.Commit()) << "reported as rolled back, never as done";
    });
    EXPECT_TRUE(note.Lost);
    EXPECT_TRUE(note.RolledBack);
    // The server discarded the transaction with its session, so neither the insert before the cut
    // nor the one after it exists.
    EXPECT_EQ(notes("före") + notes("efter"), 0) << "nothing half-written";
    EXPECT_FALSE(inCommand([] { EXPECT_TRUE(ExecuteSQL("insert into Note(Text) values ('sedan')")); }).Any());
    EXPECT_EQ(notes("sedan"), 1);
}

TEST_P(ConnectionLoss, AStatementCutOffIsNeverSentAgain) {
    std::atomic<bool> done{false};
    // This thread polls every 20 ms until the pg_sleep(2) insert shows up in pg_stat_activity,
    // then terminates the sessions while the insert is running. done stops the polling if the
    // statement ends before it is seen.
    std::thread terminator([&] {
        TPgConnection superuser({db->Name()});
        while (!done &&
               superuser.Value("select count(*) from pg_stat_activity where query like 'insert into Note%mitt i%'")
                       .toInt() == 0)
            QThread::msleep(20);
        terminateProgramConnections(db->Name());
    });
    const TZelCommandConnectionNote note = inCommand([&] {
        TZelHideSQLErrors quiet;
        EXPECT_FALSE(ExecuteSQL("insert into Note(Text) select 'mitt i' from pg_sleep(2)"));
        done = true;
        // The gateway's own connection broke, not the program's: its statements go on.
        if (!WebService()) {
            // Once the connection is lost, a later statement in the same command is not sent and
            // returns GetSQLInteger's no-row value, -1.
            EXPECT_EQ(GetSQLInteger("select 7"), -1) << "not sent on a new connection in the same command";
        }
    });
    terminator.join();
    if (!WebService()) {
        EXPECT_TRUE(note.Lost);
    }
    // The insert was not retried on a new connection, not even in a later command.
    EXPECT_EQ(notes("mitt i"), 0) << "the statement died with its session and was not sent again";
    EXPECT_FALSE(inCommand([] { EXPECT_EQ(GetSQLInteger("select 5"), 5); }).Any());
}

INSTANTIATE_BACK_END_TEST(ConnectionLoss);

namespace {
// The back ends that reach a server directly, each through a data source of a cluster of its own.
class ServerRestart : public ::testing::TestWithParam<TBackEndKind> {
protected:
    // A cluster of the suite's own, with its own login and a restart database owning Note.
    // Restarting or stopping it disturbs no other suite.
    static void SetUpTestSuite() {
        cluster = std::make_unique<TPgCluster>();
        TPgConnection superuser(cluster->SuperuserParameters());
        ASSERT_TRUE(superuser.Exec(QStringLiteral("create role lokra_restart login password 'omstart'")))
            << superuser.Error().toStdString();
        ASSERT_TRUE(superuser.Exec(QStringLiteral("create database restart owner lokra_restart")));
        TPgConnection owner(cluster->SuperuserParameters(QStringLiteral("restart")));
        ASSERT_TRUE(
            owner.Exec(QStringLiteral("create table Note(NoteID serial primary key, Text text); "
                                      "alter table Note owner to lokra_restart")));
    }
    static void TearDownTestSuite() { cluster.reset(); }
    void SetUp() override {
        // An earlier test may have left the cluster stopped, so it is started again if needed.
        ASSERT_TRUE(cluster->Running() || cluster->Start());
        TPgConnection(cluster->SuperuserParameters(QStringLiteral("restart"))).Exec(QStringLiteral("delete from Note"));
        // Only the three kinds that reach the server directly; anything other than Streaming or
        // Prefetch becomes ctADO.
        backEnd.emplace(GetParam() == TBackEndKind::Streaming  ? ctODBC
                        : GetParam() == TBackEndKind::Prefetch ? ctODBCPrefetch
                                                               : ctADO);
        SetZelLogErrors(&log);
        ASSERT_TRUE(MakeDatabaseConnection(dataSource(cluster->Port()), "lokra_restart", "omstart"))
            << log.Lines.join('\n').toStdString();
    }
    void TearDown() override { backEnd.reset(); }
    QString dataSource(int port) const {
        // The libpq form is "host,port:database", and the ODBC kinds take a driver connection
        // string, both pointing at the cluster's port.
        if (GetParam() == TBackEndKind::Libpq) return QStringLiteral("127.0.0.1,%1:restart").arg(port);
        return QStringLiteral("Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=%1;Database=restart").arg(port);
    }
    static int notes() {
        TPgConnection superuser(cluster->SuperuserParameters(QStringLiteral("restart")));
        return superuser.Value("select count(*) from Note").toInt();
    }

    static inline std::unique_ptr<TPgCluster> cluster;
    TTestLog log;
    std::optional<TTestBackEnd> backEnd;
};
}  // namespace

TEST_P(ServerRestart, TheNextCommandAfterTheServerCameBackWorks) {
    // One insert before the restart and one after it give the 2 counted by notes().
    EXPECT_FALSE(inCommand([] { EXPECT_TRUE(ExecuteSQL("insert into Note(Text) values ('före')")); }).Any());
    ASSERT_TRUE(cluster->Restart());
    idle();
    EXPECT_FALSE(inCommand([] { EXPECT_TRUE(ExecuteSQL("insert into Note(Text) values ('efter')")); }).Any())
        << log.Lines.join('\n').toStdString();
    EXPECT_EQ(notes(), 2);

    // While the server is away every command fails, without waiting for ever, and the program goes on.
    ASSERT_TRUE(cluster->Stop());
    idle();
    // Two commands in a row, each failing with a note rather than hanging. The 'borta' rows are
    // never written, so the count is still 2 once the server is back.
    for (int command = 0; command < 2; ++command) {
        const TZelCommandConnectionNote away = inCommand([] {
            TZelHideSQLErrors quiet;
            EXPECT_FALSE(ExecuteSQL("insert into Note(Text) values ('borta')"));
        });
        EXPECT_TRUE(away.Any()) << command;
    }
    ASSERT_TRUE(cluster->Start());
    idle();
    EXPECT_FALSE(inCommand([] { EXPECT_EQ(GetSQLInteger("select count(*) from Note"), 2); }).Any())
        << log.Lines.join('\n').toStdString();
}

// The web service is left out because it reaches the server only through its gateway.
INSTANTIATE_TEST_SUITE_P(BackEnds, ServerRestart,
                         ::testing::Values(TBackEndKind::Prefetch, TBackEndKind::Streaming, TBackEndKind::Libpq),
                         BackEndName);

namespace {
// A loopback TCP proxy to the test server, on a thread of its own, that cuts
// every connection through it once told to.
class TCuttingProxy : public QThread {
public:
    // run() sets mPort once its server listens, so the constructor spins until then and Port() is
    // valid on return.
    explicit TCuttingProxy(quint16 target) : mTarget(target) {
        start();
        while (mPort == 0)
            QThread::msleep(10);
    }
    // quit ends exec() in run(), and wait joins the thread. The server and its sockets, which are
    // QObject children of the server, go with run's stack.
    ~TCuttingProxy() override {
        quit();
        wait();
    }
    quint16 Port() const { return mPort; }
    // From now on, the connections open through the proxy are cut after this many bytes towards the client.
    void CutAfter(qint64 bytes) { mCutAfter = bytes; }
    // The total number of bytes sent towards clients over all connections. mCutAfter compares
    // against this total, not against one connection's count.
    qint64 Forwarded() const { return mForwarded; }

protected:
    // Everything here, including the lambdas, runs on the proxy thread. mCutAfter, mForwarded and
    // mPort are atomic because the test thread reads and sets them.
    void run() override {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* client = server.nextPendingConnection()) {
                // upstream is a child of client, so deleting the client later also frees its
                // upstream socket.
                auto* upstream = new QTcpSocket(client);
                upstream->connectToHost(QHostAddress::LocalHost, mTarget);
                QObject::connect(client, &QTcpSocket::readyRead, upstream, [=] { upstream->write(client->readAll()); });
                QObject::connect(upstream, &QTcpSocket::readyRead, client, [=, this] {
                    const QByteArray bytes = upstream->readAll();
                    mForwarded += bytes.size();
                    client->write(bytes);
                    // The cut fires once, because mCutAfter goes back to -1. Connections opened
                    // after it pass through untouched, which lets the next command work.
                    if (mCutAfter >= 0 && mForwarded >= mCutAfter) {
                        mCutAfter = -1;
                        upstream->abort();
                        client->abort();
                    }
                });
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                // When the server side closes, the client side is closed too.
                QObject::connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            }
        });
        mPort = server.serverPort();
        exec();
    }

private:
    quint16 mTarget;
    std::atomic<quint16> mPort{0};
    std::atomic<qint64> mCutAfter{-1};
    std::atomic<qint64> mForwarded{0};
};

class CutNetwork : public ::testing::TestWithParam<TBackEndKind> {
protected:
    // A database of this suite's own, built from the same setup SQL as the back-end tests.
    static void SetUpTestSuite() { db = std::make_unique<TTestDatabase>("cut_network", BackEndTestSetupSql); }
    static void TearDownTestSuite() { db.reset(); }
    static inline std::unique_ptr<TTestDatabase> db;
};
}  // namespace

TEST_P(CutNetwork, AFetchCutOffFailsAndTheNextCommandWorks) {
    // The proxy forwards to the port part of the test server's "host:port".
    TCuttingProxy proxy(quint16(TTestDatabase::Server().section(u':', 1).toUInt()));
    TTestLog log;
    TTestBackEnd backEnd(GetParam() == TBackEndKind::Libpq ? ctADO : ctODBCPrefetch);
    SetZelLogErrors(&log);
    const QString dataSource =
        GetParam() == TBackEndKind::Libpq
            ? QStringLiteral("127.0.0.1,%1:%2").arg(proxy.Port()).arg(db->Name())
            : QStringLiteral("Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=%1;Database=%2")
                  .arg(proxy.Port())
                  .arg(db->Name());
    ASSERT_TRUE(MakeDatabaseConnection(dataSource, TTestDatabase::Login(), TTestDatabase::Password()))
        << log.Lines.join('\n').toStdString();
    // The cut lands 200000 bytes after the traffic the login already used, partway into the large
    // result below.
    proxy.CutAfter(proxy.Forwarded() + 200000);
    const TZelCommandConnectionNote cut = inCommand([] {
        TZelHideSQLErrors quiet;
        // 200000 rows of about 200 characters each go far past the cut, so the result cannot
        // arrive whole and no partial rows must be shown.
        auto rows = OpenQuery("select g, repeat('x', 200) from generate_series(1, 200000) g");
        EXPECT_TRUE(rows->EoF()) << "no rows of a result that did not arrive whole";
    });
    EXPECT_TRUE(cut.Lost);
    // The next command reconnects through the same proxy, which no longer cuts, and reads its one
    // row.
    EXPECT_FALSE(
        inCommand([] { EXPECT_EQ(GetSQLInteger("select count(*) from generate_series(1, 200000)"), 200000); }).Any())
        << log.Lines.join('\n').toStdString();
}

// Runs on the Prefetch and Libpq kinds only.
INSTANTIATE_TEST_SUITE_P(BackEnds, CutNetwork, ::testing::Values(TBackEndKind::Prefetch, TBackEndKind::Libpq),
                         BackEndName);
