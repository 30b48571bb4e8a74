// Delivering readings to Kvarn through the simulated mobile web service:
// every reading the service took is marked delivered and no other, every
// delivery opened is closed, and no reading is delivered twice.
#include "LokraAdmin/Review/ReadingDelivery.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "tests/LokraAdmin/Review/ReviewTestSuite.h"
#include "tests/support/LokraMobileSimProcess.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Each test delivers readings of its own: code = counter = base + i.
class ReadingDeliveryTest : public ::testing::Test {
protected:
    // The service is dropped before this test's simulator address goes into the in-memory
    // settings, and dropped again in TearDown. The fault test repeats the drop each time it
    // switches to another simulator or rule.
    void SetUp() override {
        DropLokraWebService();
        mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), mSim.HostName());
    }
    void TearDown() override { DropLokraWebService(); }

    // n approved readings from base + 1 on; the one at counterChangeAt (if any) with a counter change.
    static QList<int> approvedReadings(int base, int n, int counterChangeAt = 0) {
        // Each row is approved, dated 20 April 2024, with code and counter both base + i and
        // reading 100.5 + i. With the default counterChangeAt of 0 no row gets a change, because i
        // starts at 1. The changed row stops the old counter at 900 and starts the new one at 0
        // with constant 10.
        QList<int> codes;
        for (int i = 1; i <= n; ++i) {
            TReadingRow row{base + i, base + i, rsApproved, at(2024, 4, 20), 100.5 + i};
            if (i == counterChangeAt) {
                row.NewCounter = true;
                row.StopReading = 900;
                row.StartReading = 0;
                row.NewConstant = 10;
            }
            ReviewRows().AddReading(row);
            codes << base + i;
        }
        return codes;
    }

    static TDeliveryReport send(const QList<int>& codes) {
        // The loaded infos live in infos for the whole call. The raw pointers handed to
        // SendReadingsToKvarn are only valid while it runs.
        const auto infos = TReadingInfoLoader::Load(codes);
        std::vector<TReadingInfo*> pointers;
        for (const auto& info : infos) pointers.push_back(info.get());
        return SendReadingsToKvarn(pointers);
    }

    static QMap<int, TDeliveryOutcome> outcomes(const TDeliveryReport& report) {
        QMap<int, TDeliveryOutcome> map;
        // Keyed by reading code, so that a test can check every reading's outcome in one
        // comparison.
        for (const TReadingDelivery& r : report.Readings) map.insert(r.ReadingCode, r.Outcome);
        return map;
    }

    static QMap<int, int> statuses(const QList<int>& codes) {
        QMap<int, int> map;
        // Statuses are read back from the database rows, not from the report, so they show what
        // was really recorded.
        for (int code : codes) map.insert(code, ReviewRows().StatusOf(code));
        return map;
    }

    // How often the service stored a reading of each counter.
    QMap<int, int> storedPerCounter() { return storedPerCounter(mSim); }
    static QMap<int, int> storedPerCounter(TLokraMobileSimProcess& sim) {
        QMap<int, int> map;
        // Counts are keyed by counterCode. These rows use the same number for counter and reading,
        // so the keys are the reading codes.
        for (const QJsonValue& r : sim.State().value("readings").toArray()) ++map[r.toObject().value("counterCode").toInt()];
        return map;
    }

    // Every delivery the service opened was closed again.
    void expectDeliveriesClosed() { expectDeliveriesClosed(mSim); }
    static void expectDeliveriesClosed(TLokraMobileSimProcess& sim) {
        // A delivery the service still has open fails the test, and the message names its
        // syncLogCode.
        for (const QJsonValue& log : sim.State().value("syncLogs").toArray())
            EXPECT_FALSE(log.toObject().value("open").toBool()) << log.toObject().value("syncLogCode").toInt();
    }

    // mOverride is built from mSettings, so mSettings must be declared, and so constructed, before
    // it.
    std::shared_ptr<TZelMemorySettings> mSettings = std::make_shared<TZelMemorySettings>();
    TZelSettingsAccessOverride mOverride{mSettings};
    TLokraMobileSimProcess mSim;
};

TEST_F(ReadingDeliveryTest, AllAcceptedAreDeliveredOnceAndMarked) {
    const QList<int> codes = approvedReadings(300, 3, 2);
    const TDeliveryReport report = send(codes);

    // Statuses 8 and one stored reading per counter show that each reading reached Kvarn exactly
    // once. The empty message means nothing went wrong.
    EXPECT_EQ(report.Count(TDeliveryOutcome::Delivered), 3);
    EXPECT_EQ(report.Message(), QString());
    EXPECT_EQ(statuses(codes), (QMap<int, int>{{301, 8}, {302, 8}, {303, 8}}));
    EXPECT_EQ(storedPerCounter(), (QMap<int, int>{{301, 1}, {302, 1}, {303, 1}}));
    expectDeliveriesClosed();
    const QJsonArray readings = mSim.State().value("readings").toArray();
    // The readings were stored in sending order, so index 1 is reading 302, the one
    // approvedReadings gave a counter change.
    const QJsonObject change = readings.at(1).toObject();
    EXPECT_TRUE(change.value("newCounter").toBool());
    EXPECT_EQ(change.value("stopReading").toDouble(), 900);
    EXPECT_EQ(change.value("newConstant").toDouble(), 10);
    // The date at() gives is sent as local midnight, with milliseconds and without a time zone.
    EXPECT_EQ(change.value("readingDate").toString(), "2024-04-20T00:00:00.000");
    EXPECT_FALSE(readings.at(0).toObject().value("newCounter").toBool());
}

TEST_F(ReadingDeliveryTest, ARefusedReadingKeepsItsStatusAndIsReported) {
    const QList<int> codes = approvedReadings(310, 3);
    // The simulator refuses counter 312, whose code is also 312.
    mSim.Configure(QJsonObject{{"refuseCounters", QJsonArray{312}}});
    const TDeliveryReport report = send(codes);

    EXPECT_EQ(outcomes(report), (QMap<int, TDeliveryOutcome>{{311, TDeliveryOutcome::Delivered},
                                                             {312, TDeliveryOutcome::Refused},
                                                             {313, TDeliveryOutcome::Delivered}}));
    // The refused reading keeps 7, the approved status the rows were made with, while the others
    // become 8.
    EXPECT_EQ(statuses(codes), (QMap<int, int>{{311, 8}, {312, 7}, {313, 8}}));
    EXPECT_EQ(report.Message(), QStringLiteral("Kvarn tog inte emot avläsning 312."));
    expectDeliveriesClosed();
}

// The service fails on the first reading of three in each way the simulator
// can: where the save may have reached Kvarn without a clear answer, the
// reading stays unconfirmed; where it surely did not, it goes back. A service
// that stops answering stops the batch. Nothing is ever stored twice.
struct TFaultCase {
    // A failure rule as the simulator's "fail" list takes it: a kind, a service method and a call
    // count.
    const char* Rule;
    int FirstStatus;             // after the first send
    bool RestSent;               // the batch went on after the failure
};

TEST_F(ReadingDeliveryTest, EveryFaultLeavesEachReadingDeliveredAtMostOnce) {
    // The smallest timeout setting, so that the stall case gives up quickly instead of hanging the
    // test.
    mSettings->WriteSetting(QStringLiteral("LokraWebServiceTimeout"), 1);
    // A clear refusal (fault) leaves the first reading approved and lets the batch go on. A lost
    // or unreadable answer after the save may have arrived leaves it unconfirmed. Garbage still
    // goes on, but drop, drop-after and stall stop the batch. When opening the delivery fails,
    // nothing was saved, so the reading stays approved.
    const TFaultCase cases[] = {
        {"fault:LokraSaveCounterReadingNormal:1", rsApproved, true},
        {"drop:LokraSaveCounterReadingNormal:1", rsDeliveryUnconfirmed, false},
        {"drop-after:LokraSaveCounterReadingNormal:1", rsDeliveryUnconfirmed, false},
        {"stall:LokraSaveCounterReadingNormal:1", rsDeliveryUnconfirmed, false},
        {"garbage:LokraSaveCounterReadingNormal:1", rsDeliveryUnconfirmed, true},
        {"fault:LokraBeginSaveCounterReadings:1", rsApproved, true},
        {"drop:LokraBeginSaveCounterReadings:1", rsApproved, false},
    };
    // Steps of 10 give each case codes of its own: 401–403, 411–413, and so on.
    int base = 400;
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(c.Rule);
        // A simulator of its own, so that the rule counts this case's calls.
        TLokraMobileSimProcess sim;
        mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), sim.HostName());
        DropLokraWebService();
        sim.Configure(QJsonObject{{"fail", QJsonArray{c.Rule}}});
        const QList<int> codes = approvedReadings(base, 3);
        const int first = codes[0];
        const TDeliveryReport report = send(codes);

        EXPECT_EQ(ReviewRows().StatusOf(first), c.FirstStatus);
        // The two readings after the first end at 8 if the batch went on, and keep 7 if it
        // stopped.
        for (int code : codes.mid(1)) EXPECT_EQ(ReviewRows().StatusOf(code), c.RestSent ? 8 : 7) << code;
        EXPECT_EQ(report.Count(TDeliveryOutcome::NotSent), c.RestSent ? 0 : 2);
        // The warning that Kvarn may have received the reading appears exactly when the first
        // reading was left unconfirmed.
        EXPECT_EQ(report.Message().contains(QStringLiteral("Kvarn kan ha tagit emot den")),
                  c.FirstStatus == rsDeliveryUnconfirmed)
            << report.Message().toStdString();
        expectDeliveriesClosed(sim);

        // A second round with no failure rules sends the same three codes again, as a retry after
        // the failure would.
        DropLokraWebService();
        sim.Configure(QJsonObject{{"fail", QJsonArray()}});
        send(codes);
        const QMap<int, int> stored = storedPerCounter(sim);
        // Across both rounds no counter is stored twice, whether the first save reached the
        // simulator or not.
        for (int code : codes) EXPECT_LE(stored.value(code), 1) << code;
        // A reading that went back to approved is delivered now. An unconfirmed one is not resent
        // and keeps its status.
        EXPECT_EQ(ReviewRows().StatusOf(first), c.FirstStatus == rsApproved ? 8 : int(rsDeliveryUnconfirmed));
        for (int code : codes.mid(1)) EXPECT_EQ(ReviewRows().StatusOf(code), 8) << code;
        base += 10;
    }
}

TEST_F(ReadingDeliveryTest, StoppedByProgressLeavesTheRestUntouched) {
    const QList<int> codes = approvedReadings(480, 3);
    const auto infos = TReadingInfoLoader::Load(codes);
    std::vector<TReadingInfo*> pointers;
    for (const auto& info : infos) pointers.push_back(info.get());
    // The progress callback returns false once one reading is done. The second and third are never
    // sent and keep their approved status 7.
    const TDeliveryReport report = SendReadingsToKvarn(pointers, [](int done, int) { return done < 1; });
    EXPECT_EQ(statuses(codes), (QMap<int, int>{{481, 8}, {482, 7}, {483, 7}}));
    EXPECT_EQ(report.Message(), QStringLiteral("2 avläsningar skickades inte."));
}

TEST_F(ReadingDeliveryTest, AcceptedButNotRecordedIsMarkedReportedAndNeverSentAgain) {
    const QList<int> codes = approvedReadings(330, 2);
    // The product database refuses to record reading 331 as delivered.
    ReviewDatabases().Product().Execute(QStringLiteral(
        "create function RefuseDelivered331() returns trigger language plpgsql as $$ begin "
        "if new.ReadingCode = 331 and new.StatusCode = 8 then raise exception 'disk full'; end if; "
        "return new; end $$; "
        "create trigger RefuseDelivered331 before update on Reading for each row execute function RefuseDelivered331()"));
    const TDeliveryReport first = send(codes);
    ReviewDatabases().Product().Execute(QStringLiteral("drop trigger RefuseDelivered331 on Reading"));

    EXPECT_EQ(outcomes(first), (QMap<int, TDeliveryOutcome>{{331, TDeliveryOutcome::Unconfirmed},
                                                            {332, TDeliveryOutcome::Delivered}}));
    // 331 was marked unconfirmed before it was sent. Kvarn took it, but the change to 8 failed, so
    // the mark stays.
    EXPECT_EQ(statuses(codes), (QMap<int, int>{{331, rsDeliveryUnconfirmed}, {332, 8}}));
    const QString marked = QStringLiteral("Status: Godkänd → Leverans till Kvarn obekräftad");
    EXPECT_EQ(ReadingHistoryOf(331), QStringList({marked})) << "the refused change left no note";
    // 332's history shows the same two steps: marked unconfirmed before sending, then delivered
    // and saved.
    EXPECT_EQ(ReadingHistoryOf(332),
              QStringList({marked, QStringLiteral("Status: Leverans till Kvarn obekräftad → Godkänd och sparad")}));
    EXPECT_EQ(first.Message(), QStringLiteral("Kvarn har tagit emot avläsning 331, men dess nya status kunde inte "
                                              "sparas. Den har markerats \"Leverans till Kvarn obekräftad\" och "
                                              "skickas inte igen."));

    // The second send must deliver nothing: 331 is unconfirmed and 332 is already delivered. Each
    // counter stays stored once.
    const TDeliveryReport second = send(codes);
    EXPECT_EQ(second.Count(TDeliveryOutcome::Delivered), 0);
    EXPECT_EQ(storedPerCounter(), (QMap<int, int>{{331, 1}, {332, 1}}));

    // An administrator who has seen the reading in Kvarn settles it.
    TReadingInfo unconfirmed;
    unconfirmed.SetReadingCode(331);
    unconfirmed.Load();
    // Settling Received moves 331 to 8 and adds one history entry. A second settle fails because
    // the reading is no longer unconfirmed.
    EXPECT_TRUE(SettleUnconfirmedDelivery(unconfirmed, TKvarnAnswer::Received));
    EXPECT_EQ(ReviewRows().StatusOf(331), 8);
    EXPECT_EQ(ReadingHistoryOf(331).size(), 2);
    EXPECT_FALSE(SettleUnconfirmedDelivery(unconfirmed, TKvarnAnswer::NotReceived)) << "settled once";
}

// A delivery records where it came from, and settling keeps it: the path's
// status when Kvarn has the reading ("Skicka till Kvarn" 8, "Spara till Kvarn"
// 3), the status it left when Kvarn has not. A reading left unconfirmed before
// origins were recorded settles as a "Skicka till Kvarn" from "Godkänd".
TEST_F(ReadingDeliveryTest, SettlingKeepsWhereTheDeliveryCameFrom) {
    const struct {
        const char* Name;
        int Status;     // before the delivery
        // For example, "send, not received" starts from approved, sends with path 8, ends
        // unconfirmed, and settles back to approved.
        int Path;       // the status the delivery gives: 8 send, 3 save; -1 no delivery, the row made unconfirmed
        TKvarnAnswer Answer;
        int Settled;
    } cases[] = {
        {"send, received", rsApproved, rsApprovedAndSaved, TKvarnAnswer::Received, rsApprovedAndSaved},
        {"send, not received", rsApproved, rsApprovedAndSaved, TKvarnAnswer::NotReceived, rsApproved},
        {"save, received", rsNeedsApproval, rsChangedAndSaved, TKvarnAnswer::Received, rsChangedAndSaved},
        {"save, not received", rsNeedsApproval, rsChangedAndSaved, TKvarnAnswer::NotReceived, rsNeedsApproval},
        {"save from approved, received", rsApproved, rsChangedAndSaved, TKvarnAnswer::Received, rsChangedAndSaved},
        {"no origin, received", rsDeliveryUnconfirmed, -1, TKvarnAnswer::Received, rsApprovedAndSaved},
        {"no origin, not received", rsDeliveryUnconfirmed, -1, TKvarnAnswer::NotReceived, rsApproved},
    };
    // The service stores each reading and then drops the connection: no answer comes back.
    mSim.Configure(QJsonObject{{"fail", QJsonArray{"drop-after:LokraSaveCounterReadingNormal"}}});
    int code = 520;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Codes 521–527, one row per case.
        ++code;
        ReviewRows().AddReading({code, code, c.Status, at(2024, 4, 20), 100.5});
        TReadingInfo info;
        info.SetReadingCode(code);
        info.Load();
        // Path -1 rows are made unconfirmed directly, so no delivery origin is recorded for them.
        // Settling then falls back to the send path from approved.
        if (c.Path != -1) {
            DropLokraWebService();
            EXPECT_EQ(TransferReadingToKvarn(info, c.Path).Outcome, TDeliveryOutcome::Unconfirmed);
            // The origin records both the status the reading left and the status the path would
            // have given.
            const QHash<int, TReadingDeliveryOrigin> origins = LoadReadingDeliveryOrigins({code});
            ASSERT_TRUE(origins.contains(code));
            EXPECT_EQ(origins.value(code).FromStatusCode, c.Status);
            EXPECT_EQ(origins.value(code).ToStatusCode, c.Path);
        }
        ASSERT_EQ(ReviewRows().StatusOf(code), int(rsDeliveryUnconfirmed));
        // Settling updates both the database row and the TReadingInfo held in memory.
        EXPECT_TRUE(SettleUnconfirmedDelivery(info, c.Answer));
        EXPECT_EQ(ReviewRows().StatusOf(code), c.Settled);
        EXPECT_EQ(info.Reading().StatusCode, c.Settled);
    }
}

TEST_F(ReadingDeliveryTest, ALockedReadingIsNotSent) {
    const QList<int> codes = approvedReadings(340, 2);
    // Another administrator's session holds the lock of reading 341.
    ASSERT_EQ(ReviewDatabases().Product().Value(QStringLiteral("select GetReadingLock(341, 99)")), "1");
    const TDeliveryReport report = send(codes);
    ReviewDatabases().Product().Value(QStringLiteral("select ReleaseReadingLock(341, 99)"));

    EXPECT_EQ(outcomes(report), (QMap<int, TDeliveryOutcome>{{341, TDeliveryOutcome::Skipped},
                                                             {342, TDeliveryOutcome::Delivered}}));
    // The locked reading is skipped without being stored and keeps status 7, and the batch goes on
    // to 342.
    EXPECT_EQ(report.Message(), QStringLiteral("Avläsning 341 är låst av en annan användare och skickades inte."));
    EXPECT_EQ(storedPerCounter(), (QMap<int, int>{{342, 1}}));
    EXPECT_EQ(ReviewRows().StatusOf(341), 7);
}

TEST_F(ReadingDeliveryTest, AnUnreachableServiceChangesNothing) {
    const QList<int> codes = approvedReadings(350, 2);
    // An address on a local port with nothing listening.
    mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"),
                            QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort()));
    const TDeliveryReport report = send(codes);
    EXPECT_EQ(report.Count(TDeliveryOutcome::Failed), 1);
    // A connection failure stops the batch, so the second reading counts as not sent, not as
    // failed.
    EXPECT_EQ(report.Count(TDeliveryOutcome::NotSent), 1) << "the batch stops at the first";
    EXPECT_EQ(statuses(codes), (QMap<int, int>{{351, 7}, {352, 7}}));
    // The message ends with a summary line after the failure, with the singular form for one
    // reading.
    EXPECT_TRUE(report.Message().endsWith(QStringLiteral("\n1 avläsning skickades inte."))) << report.Message().toStdString();
}

TEST_F(ReadingDeliveryTest, AServiceAddressThatIsNoURLIsReportedOnce) {
    const QList<int> codes = approvedReadings(370, 3);
    // An address with an unclosed bracket, which cannot be parsed as a URL.
    mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), QStringLiteral("http://[::1"));
    const TDeliveryReport report = send(codes);
    EXPECT_EQ(report.Count(TDeliveryOutcome::Failed), 1);
    EXPECT_EQ(report.Count(TDeliveryOutcome::NotSent), 2);
    // The bad address is reported once, followed by the not-sent summary, instead of once per
    // reading.
    EXPECT_EQ(report.Message().count(u'\n'), 1) << report.Message().toStdString();
    EXPECT_EQ(statuses(codes), (QMap<int, int>{{371, 7}, {372, 7}, {373, 7}}));
}

TEST_F(ReadingDeliveryTest, TwoProcessesSendingTheSameReadingsDeliverEachOnce) {
    const QList<int> codes = approvedReadings(360, 10);
    // The second goes through them backwards, so that the two meet on the same readings.
    std::vector<std::unique_ptr<QProcess>> helpers;
    for (int i = 0; i < 2; ++i) {
        // Each helper gets the database connection arguments, the simulator's address and then the
        // ten codes.
        QStringList arguments = ReviewDatabases().ConnectionArguments();
        arguments << mSim.HostName();
        for (int code : codes) arguments << QString::number(code);
        // Only the trailing codes are reversed, which leaves the connection arguments and host in
        // place.
        if (i == 1) std::reverse(arguments.end() - codes.size(), arguments.end());
        helpers.push_back(std::make_unique<QProcess>());
        helpers.back()->start(QCoreApplication::applicationDirPath() + QStringLiteral("/review-delivery-helper"),
                              arguments);
        ASSERT_TRUE(helpers.back()->waitForStarted(10000));
    }
    // Both have loaded the readings before either sends.
    for (auto& helper : helpers) {
        // Each helper prints "ready" once it has loaded the readings. Its stderr is shown if it
        // does not.
        ASSERT_TRUE(helper->waitForReadyRead(30000)) << helper->readAllStandardError().toStdString();
        EXPECT_EQ(helper->readLine().trimmed(), "ready");
    }
    // Written out at once: QProcess would otherwise hold the second one's line until it is waited for.
    for (auto& helper : helpers) {
        // "go" is written to both helpers before waiting for either, so that they send at the same
        // time.
        helper->write("go\n");
        ASSERT_TRUE(helper->waitForBytesWritten(10000));
    }
    int delivered = 0;
    for (auto& helper : helpers) {
        ASSERT_TRUE(helper->waitForFinished(60000));
        EXPECT_EQ(helper->exitCode(), 0) << helper->readAllStandardError().toStdString();
        // Each helper prints how many readings it delivered. Together the two counts must come to
        // 10, each reading stored once.
        delivered += helper->readAllStandardOutput().trimmed().toInt();
    }
    EXPECT_EQ(delivered, 10);
    QMap<int, int> once;
    for (int code : codes) once.insert(code, 1);
    EXPECT_EQ(storedPerCounter(), once);
    for (int code : codes) EXPECT_EQ(ReviewRows().StatusOf(code), 8) << code;
    expectDeliveriesClosed();
}
}  // namespace
