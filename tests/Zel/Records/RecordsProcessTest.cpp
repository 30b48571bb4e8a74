// Key counters and record locks shared by two client processes.
#include "RecordsDatabase.h"

#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/DatabaseZelCommon.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <memory>
#include <set>

namespace {
// The helper's main splits its arguments at "--", with the mode before it and the connection
// arguments after it. Stderr is forwarded to the test's log, while stdout stays readable for the
// results.
std::unique_ptr<QProcess> startHelper(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(RECORDS_HELPER),
                   arguments + QStringList{"--"} + RecordsDatabaseTest::HelperConnectionArguments());
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
}

QStringList finishedOutput(QProcess& process) {
    // A wait of up to 240 seconds covers 500 contended lock rounds.
    EXPECT_TRUE(process.waitForFinished(240000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // SkipEmptyParts drops the empty piece after the last newline.
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

class RecordsProcesses : public RecordsDatabaseTest {};
}  // namespace

// Two helpers draw 1000 keys each at the same time; 2000 lines with 2000 distinct values mean no
// key was handed out twice.
TEST_F(RecordsProcesses, KeyCounterHandsOutDistinctKeys) {
    auto first = startHelper({"keys", "1000"});
    auto second = startHelper({"keys", "1000"});
    std::set<int> keys;
    int drawn = 0;
    for (QProcess* process : {first.get(), second.get()}) {
        for (const QString& line : finishedOutput(*process)) {
            keys.insert(line.toInt());
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, 2000);
    EXPECT_EQ(keys.size(), 2000u);
}

TEST_F(RecordsProcesses, OneLockHolderAtATime) {
    // The probe table must exist before the helpers start, because contend updates it in every
    // round.
    MustExecute("create table LockProbe(Holders integer not null)");
    MustExecute("insert into LockProbe values (0)");
    // The helpers run under different users (801, 802). Each counts the rounds in which Holders
    // was not 1 right after its own increment.
    auto first = startHelper({"contend", "801", "500"});
    auto second = startHelper({"contend", "802", "500"});
    EXPECT_EQ(finishedOutput(*first), QStringList({"violations 0"}));
    EXPECT_EQ(finishedOutput(*second), QStringList({"violations 0"}));
}

TEST_F(RecordsProcesses, LockOfAKilledHolderIsFreed) {
    auto holder = startHelper({"hold", "803"});
    ASSERT_TRUE(holder->waitForReadyRead(30000));
    ASSERT_EQ(holder->readLine().trimmed(), "locked");

    SetCurrentUserID(804);
    auto journal = TZelJournal::New();
    journal->ZelJournalCode = 1;
    // User 804 is refused while the helper's session still holds journal 1.
    EXPECT_FALSE(journal->GetLock());

    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(10000));
    // The server notices the lost session on its own schedule.
    QElapsedTimer waited;
    waited.start();
    bool locked = false;
    while (!(locked = journal->GetLock()) && waited.elapsed() < 20000) QThread::msleep(100);
    EXPECT_TRUE(locked);
    journal->ReleaseLock();
}
