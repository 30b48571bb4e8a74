#include "LoginDatabase.h"

#include "Zel/Login/ZelPassword.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

class FirstAdministrator : public LoginDatabaseTest {};

// Two first users answer yes at the same moment: one of them becomes
// administrator. The test holds both user rows locked until both programs
// are waiting inside their claim, so that the claims overlap every time.
TEST_F(FirstAdministrator, TwoAtOnceGiveExactlyOne) {
    InsertUser(QStringLiteral("anna"), ZelPasswordTypeHash, QStringLiteral("a-lösen"));
    InsertUser(QStringLiteral("bertil"), ZelPasswordTypeHash, QStringLiteral("b-lösen"));
    Database().Execute(QStringLiteral("begin; select ZelUserID from ZelUser for update"));
    QProcess anna, bertil;
    anna.start(QStringLiteral(LOGIN_HELPER), {Database().DSN(), "anna", "a-lösen"});
    bertil.start(QStringLiteral(LOGIN_HELPER), {Database().DSN(), "bertil", "b-lösen"});
    ASSERT_TRUE(anna.waitForStarted() && bertil.waitForStarted());
    // The activity view holds still within a transaction unless asked afresh.
    const auto bothWaiting = [] {
        return Database().Value(QStringLiteral("select pg_stat_clear_snapshot(); select count(*) from pg_stat_activity "
                                               "where datname=current_database() and wait_event_type='Lock'")) ==
               QStringLiteral("2");
    };
    QElapsedTimer waited;
    waited.start();
    while (!bothWaiting() && waited.elapsed() < 30000) QThread::msleep(20);
    EXPECT_TRUE(bothWaiting());
    Database().Execute(QStringLiteral("commit"));
    ASSERT_TRUE(anna.waitForFinished(60000) && bertil.waitForFinished(60000));
    EXPECT_EQ(anna.exitCode(), 0) << anna.readAllStandardError().toStdString();
    EXPECT_EQ(bertil.exitCode(), 0) << bertil.readAllStandardError().toStdString();
    const QStringList answers{QString::fromUtf8(anna.readAllStandardOutput()).trimmed(),
                              QString::fromUtf8(bertil.readAllStandardOutput()).trimmed()};
    EXPECT_EQ(answers.count(QStringLiteral("administrator")), 1) << answers.join(u' ').toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZelUser where Administrator=1")), 1);
}
