// The program's main workflow as an administrator meets it: LokraAdmin
// started on the demo data (lokra-db demo) with the mobile web-service
// simulator on both databases, wired as scripts/run-demo wires it; on the
// welcome dashboard a selection of readings is approved and the approved ones
// are sent, and the deliveries are found in Kvarn's CounterReading rows and in
// the synchronisation log the simulator wrote.
#include "LokraAdmin/App/FormZelMainLokraAdmin.h"
#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/Forms/FrameZelEditWelcomeLokraAdmin.h"
#include "LokraAdmin/Review/Forms/ReadingListModel.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelMain.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"

#include "tests/LokraAdmin/App/LokraAdminDemoRun.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
QStringList gMessages;

// The values of a query as one text per row, columns joined by "|".
QStringList rows(const TTestDatabase& database, const QString& sql) {
    return database
        .Value(QStringLiteral("select coalesce(string_agg(r, ';'), '') from (") + sql + QStringLiteral(") q(r)"))
        .split(u';', Qt::SkipEmptyParts);
}
}  // namespace

class TestLokraAdminEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir mSettingsDir;

private slots:
    void initTestCase() {
        QVERIFY(mSettingsDir.isValid());
        TLokraAdminDemoRun::PrepareProgram(mSettingsDir.path(), gMessages);
    }

    void approveAndSendFromTheDashboardReachesKvarn() {
        TLokraAdminDemoRun run(QStringLiteral("lokraadmin_e2e"));
        const TProductTestDatabases& databases = run.Databases();
        TLokraMobileSimProcess& sim = run.Sim();
        run.PrepareStart();
        gMessages.clear();
        TFormZelMainLokraAdmin form;
        form.show();
        QVERIFY2(form.FrameZelMain() && form.FrameZelMain()->CompleteStartOK(), qPrintable(gMessages.join(u'\n')));

        // The root's view is the dashboard, on the default statuses.
        TFrameZelEditWelcomeLokraAdmin* dashboard = nullptr;
        QTRY_VERIFY((dashboard = form.findChild<TFrameZelEditWelcomeLokraAdmin*>()) && dashboard->isVisible());
        const TReadingListModel& list = dashboard->Model();
        QList<int> waiting, approvedBefore;
        for (int row = 0; row < list.rowCount(); ++row) {
            const TReadingListRow& reading = list.Row(row);
            if (reading.StatusCode == rsNeedsApproval && waiting.size() < 5) waiting << reading.ReadingCode;
            if (reading.StatusCode == rsApproved) approvedBefore << reading.ReadingCode;
        }
        QCOMPARE(waiting.size(), 5);
        QVERIFY(!approvedBefore.isEmpty());

        const int lastLogBefore =
            databases.Value(QStringLiteral("select coalesce(max(SyncLogCode),0) from SyncLog")).toInt();
        dashboard->SelectReadings(waiting);
        QTest::mouseClick(dashboard->ButtonReadingApprove, Qt::LeftButton);
        QVERIFY2(gMessages.isEmpty(), qPrintable(gMessages.join(u'\n')));
        QTest::mouseClick(dashboard->ButtonReadingSelectAllApproved, Qt::LeftButton);
        QList<int> selected = dashboard->SelectedReadingCodes();
        QList<int> expected = waiting + approvedBefore;
        std::sort(selected.begin(), selected.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(selected, expected);
        QVERIFY(dashboard->ButtonReadingSend->isEnabled());
        QTest::mouseClick(dashboard->ButtonReadingSend, Qt::LeftButton);
        QVERIFY2(gMessages.isEmpty(), qPrintable(gMessages.join(u'\n')));

        // Every one delivered once, and gone from the list.
        QStringList codes;
        for (int code : expected)
            codes << QString::number(code);
        const QString sent = codes.join(u',');
        QCOMPARE(rows(databases.Product(), QStringLiteral("select distinct StatusCode::text from Reading "
                                                          "where ReadingCode in (%1)")
                                               .arg(sent)),
                 QStringList{QString::number(rsApprovedAndSaved)});
        for (int code : expected)
            QCOMPARE(list.RowOfReading(code), -1);
        // Kvarn holds each reading for its counter and day, with its value.
        const QStringList delivered = rows(
            databases.Product(),
            QStringLiteral("select CounterCode||'|'||date_trunc('day',ReadingDate)::date||'|'||Reading from Reading "
                           "where ReadingCode in (%1) order by 1")
                .arg(sent));
        QCOMPARE(delivered.size(), expected.size());
        QStringList inKvarn;
        for (const QString& reading : delivered) {
            const QStringList parts = reading.split(u'|');
            inKvarn +=
                rows(databases.Kvarn(),
                     QStringLiteral("select CounterCode||'|'||ReadingDate::date||'|'||Reading from CounterReading "
                                    "where CounterCode=%1 and ReadingDate::date='%2'")
                         .arg(parts[0], parts[1]));
        }
        QCOMPARE(inKvarn, delivered);
        // The simulator's synchronisation log: one closed entry a delivery, linking its reading.
        const QString newLogs = QStringLiteral("SyncLogCode>%1").arg(lastLogBefore);
        QCOMPARE(rows(databases.Product(), QStringLiteral("select Comment||case when StopTime is null then ' (öppen)' "
                                                          "else '' end from SyncLog where %1")
                                               .arg(newLogs)),
                 QStringList(expected.size(), QStringLiteral("Mottagna avläsningar: 1")));
        QCOMPARE(rows(databases.Product(), QStringLiteral("select distinct ReadingCode::text from SyncLogReading "
                                                          "where %1 and ReadingCode in (%2)")
                                               .arg(newLogs, sent))
                     .size(),
                 expected.size());
        QCOMPARE(sim.State().value("readings").toArray().size(), expected.size());
        form.close();
    }
};

#include "LokraAdminEndToEndTest.moc"
QTEST_MAIN(TestLokraAdminEndToEnd)
