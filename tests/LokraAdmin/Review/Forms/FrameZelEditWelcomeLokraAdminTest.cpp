// The welcome dashboard on a small set of readings in the review databases:
// which readings it lists, which commands a selection allows, and approve,
// send (against the simulator) and settle carried out from it.
#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/Forms/FrameZelEditWelcomeLokraAdmin.h"
#include "LokraAdmin/Review/Forms/ReadingListModel.h"
#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Records/ZelSession.h"
#include "Zel/Report/ZelReportExecutor.h"
#include "tests/LokraAdmin/Review/ReviewTestSuite.h"
#include "tests/support/LokraMobileSimProcess.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QFile>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// One column of a CSV file of the reports, line by line ("" where a line has fewer fields).
QStringList CsvColumn(const QString& fileName, int column) {
    // A file that cannot be opened gives an empty list. Blank lines are skipped, the rest are
    // split on ';' after trimming, and value(column) yields an empty string where a line has too
    // few fields.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList values;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) values << QString::fromUtf8(line.trimmed()).split(u';').value(column);
    return values;
}

// One reading of every status that matters here; code = 100 + status, on counter 10 + status.
class FrameWelcomeTest : public ::testing::Test {
protected:
    // Replaces all readings with nine: status s gives reading 100 + s on counter 10 + s with value
    // 100 + s, so status 6 is reading 106 on counter 16. The service is dropped before the host is
    // set, so a new one is built for this test's simulator, and the list is reloaded last.
    void SetUp() override {
        ReviewDatabases().Product().Execute(QStringLiteral("delete from Reading"));
        for (int status : {1, 2, 3, 4, 5, 6, 7, 8, int(rsDeliveryUnconfirmed)})
            ReviewRows().AddReading({100 + status, 10 + status, status, at(2024, 4, 20), 100.0 + status});
        DropLokraWebService();
        mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), mSim.HostName());
        mFrame.ReloadReadings();
    }
    // Dropped again so that no later test reuses a service bound to this fixture's simulator,
    // which is destroyed with the fixture.
    void TearDown() override { DropLokraWebService(); }

    // Sorted so the comparisons do not depend on the list's row order.
    QList<int> listed() const {
        QList<int> codes;
        for (int row = 0; row < mFrame.Model().rowCount(); ++row) codes << mFrame.Model().Row(row).ReadingCode;
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    // The frame is declared last, so it is built after both overrides are in force and destroyed
    // before they are removed.
    std::shared_ptr<TZelMemorySettings> mSettings = std::make_shared<TZelMemorySettings>();
    TZelSettingsAccessOverride mOverride{mSettings};
    std::shared_ptr<TScriptedMessageBox> mBox = std::make_shared<TScriptedMessageBox>();
    TZelMessageBoxOverride mBoxOverride{mBox};
    TLokraMobileSimProcess mSim;
    TFrameZelEditWelcomeLokraAdmin mFrame;
};

TEST_F(FrameWelcomeTest, ListsTheCheckedStatusesOnly) {
    // Five of the nine readings pass the default status filter: 102, 104, 106, 107 and the
    // unconfirmed one.
    EXPECT_EQ(listed(), (QList<int>{102, 104, 106, 107, 100 + rsDeliveryUnconfirmed}));
    EXPECT_EQ(mFrame.LabelInfo->text(), QStringLiteral("Avläsningar (Totalt: 5 Markerade: 0)"));
    const int row = mFrame.Model().RowOfReading(100 + rsDeliveryUnconfirmed);
    EXPECT_EQ(mFrame.Model().index(row, TReadingListModel::cStatus).data().toString(),
              QStringLiteral("Leverans till Kvarn obekräftad"));

    mFrame.ButtonStatusesNone->click();
    EXPECT_EQ(listed().size(), 5) << "the buttons do not reload by themselves";
    mFrame.ReloadReadings();
    EXPECT_EQ(listed(), QList<int>());
    EXPECT_EQ(mFrame.LabelInfo->text(), QStringLiteral("Avläsningar (Totalt: 0 Markerade: 0)"));
}

TEST_F(FrameWelcomeTest, TheSelectionDecidesWhichCommandsAreOffered) {
    struct TCase {
        QList<int> Selected;
        bool Approve, Send, Settle;
    };
    // A command is offered only when the whole selection allows it. 106 alone may be approved and
    // 107 alone sent, but together neither; 102, 104 and 106 share approval, and the unconfirmed
    // reading alone may be settled. Delete needs only a non-empty selection.
    const TCase cases[] = {
        {{106}, true, false, false},
        {{107}, false, true, false},
        {{106, 107}, false, false, false},
        {{102, 104, 106}, true, false, false},
        {{100 + rsDeliveryUnconfirmed}, false, false, true},
        {{107, 100 + rsDeliveryUnconfirmed}, false, false, false},
        {{}, false, false, false},
    };
    for (const TCase& c : cases) {
        mFrame.SelectReadings(c.Selected);
        SCOPED_TRACE(::testing::PrintToString(c.Selected));
        EXPECT_EQ(mFrame.ActionReadingApprove->isEnabled(), c.Approve);
        EXPECT_EQ(mFrame.ActionReadingSend->isEnabled(), c.Send);
        EXPECT_EQ(mFrame.ActionReadingSettle->isEnabled(), c.Settle);
        EXPECT_EQ(mFrame.ButtonReadingSend->isEnabled(), c.Send) << "the button follows its action";
        EXPECT_EQ(mFrame.ActionReadingDelete->isEnabled(), !c.Selected.isEmpty());
    }
}

TEST_F(FrameWelcomeTest, ApproveKeepsTheReadingSelectedAndSendDeliversTheApproved) {
    mFrame.SelectReadings({106});
    // Approving 106 brings it to rsApproved, so "select all approved" then picks 106 and 107 out
    // of the five.
    mFrame.ActionReadingApprove->trigger();
    EXPECT_EQ(ReviewRows().StatusOf(106), int(rsApproved));
    EXPECT_EQ(mFrame.SelectedReadingCodes(), QList<int>{106});

    mFrame.ActionReadingSelectAllApproved->trigger();
    QList<int> selected = mFrame.SelectedReadingCodes();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (QList<int>{106, 107}));
    EXPECT_EQ(mFrame.LabelInfo->text(), QStringLiteral("Avläsningar (Totalt: 5 Markerade: 2)"));
    // Sending delivers both to the simulator and marks them rsApprovedAndSaved, a status the
    // default filter does not list.
    mFrame.ActionReadingSend->trigger();
    EXPECT_EQ(mBox->Shown, QStringList()) << "no error";
    EXPECT_EQ(ReviewRows().StatusOf(106), int(rsApprovedAndSaved));
    EXPECT_EQ(ReviewRows().StatusOf(107), int(rsApprovedAndSaved));
    EXPECT_EQ(mSim.State().value("readings").toArray().size(), 2);
    EXPECT_EQ(listed(), (QList<int>{102, 104, 100 + rsDeliveryUnconfirmed})) << "delivered ones leave the list";
}

TEST_F(FrameWelcomeTest, ADeadServiceStopsTheSendAndReportsTheRest) {
    // A closed local port makes each call fail at once; the service is dropped so the new host
    // takes effect.
    mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"),
                            QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort()));
    DropLokraWebService();
    // Moving 102 and 104 to status 7 gives three readings selected as approved: 102, 104 and 107.
    // The message counts two as not sent, and all three keep rsApproved.
    ReviewDatabases().Product().Execute(QStringLiteral("update Reading set StatusCode=7 where ReadingCode in (102,104)"));
    mFrame.ReloadReadings();
    mFrame.ActionReadingSelectAllApproved->trigger();
    mFrame.ActionReadingSend->trigger();
    ASSERT_EQ(mBox->Shown.size(), 1);
    EXPECT_TRUE(mBox->Shown.first().endsWith(QStringLiteral("2 avläsningar skickades inte."))) << mBox->Shown.first().toStdString();
    for (int code : {102, 104, 107}) EXPECT_EQ(ReviewRows().StatusOf(code), int(rsApproved)) << code;
}

// The service stalls; while the send waits for it, events run: a remove
// started then must not touch the reading whose lock the delivery holds.
TEST_F(FrameWelcomeTest, NoReviewCommandRunsWhileASendWaits) {
    // A timeout of 1 and a stalled first save keep the send waiting. After 300 ms the timer
    // triggers Delete, with the answers Yes and then Ok ready.
    mSettings->WriteSetting(QStringLiteral("LokraWebServiceTimeout"), 1);
    mSim.Configure(QJsonObject{{"fail", QJsonArray{"stall:LokraSaveCounterReadingNormal:1"}}});
    mFrame.SelectReadings({107});
    mBox->Answers = {mrYes, mrOk};
    bool triggered = false;
    QTimer::singleShot(300, &mFrame, [&] {
        triggered = true;
        mFrame.ActionReadingDelete->trigger();
    });
    mFrame.ActionReadingSend->trigger();
    // triggered shows the delete was attempted during the send. The single message is the
    // delivery's, so the delete did not even ask its question.
    EXPECT_TRUE(triggered);
    EXPECT_EQ(ReviewRows().StatusOf(107), int(rsDeliveryUnconfirmed)) << "left unconfirmed, not removed";
    ASSERT_EQ(mBox->Shown.size(), 1) << mBox->Shown.join(u'|').toStdString();
    EXPECT_TRUE(mBox->Shown.first().contains(QStringLiteral("Kvarn kan ha tagit emot den")));
}

// "Avbryt" while a save waits for a stalled service ends the wait at once
// (not after the timeout): that reading stays unconfirmed, the rest are not sent.
TEST_F(FrameWelcomeTest, AvbrytEndsAWaitingSendAtOnce) {
    // Three approved readings are selected. The first one's save stalls, and the clicker presses
    // the progress dialog's button once the simulator has received that call.
    mSim.Configure(QJsonObject{{"fail", QJsonArray{"stall:LokraSaveCounterReadingNormal:1"}}});
    ReviewDatabases().Product().Execute(QStringLiteral("update Reading set StatusCode=7 where ReadingCode in (102,104)"));
    mFrame.ReloadReadings();
    mFrame.ActionReadingSelectAllApproved->trigger();
    const QList<int> selected = mFrame.SelectedReadingCodes();
    ASSERT_EQ(selected.size(), 3);
    QTimer clicker;  // "Avbryt" once the save waits
    QObject::connect(&clicker, &QTimer::timeout, &mFrame, [&] {
        auto* progress = mFrame.findChild<QProgressDialog*>();
        if (progress && mSim.Received(QStringLiteral("LokraSaveCounterReadingNormal"))) {
            clicker.stop();
            progress->findChild<QPushButton*>()->click();
        }
    });
    clicker.start(20);
    mFrame.ActionReadingSend->trigger();
    ASSERT_EQ(mBox->Shown.size(), 1);
    const QString message = mBox->Shown.first();
    EXPECT_TRUE(message.contains(QStringLiteral("avbröts av användaren")) &&
                message.contains(QStringLiteral("Kvarn kan ha tagit emot den")))
        << message.toStdString();
    // Only the reading whose call was cut off becomes unconfirmed; the others were never sent, and
    // the simulator stored none.
    EXPECT_EQ(ReviewRows().StatusOf(selected[0]), int(rsDeliveryUnconfirmed));
    for (int code : selected.mid(1)) EXPECT_EQ(ReviewRows().StatusOf(code), int(rsApproved)) << code;
    EXPECT_EQ(mSim.State().value("readings").toArray().size(), 0);
}

// The question names what each answer gives, from where the delivery came
// from; without a recorded origin, that of "Skicka till Kvarn" from "Godkänd".
TEST_F(FrameWelcomeTest, SettlingAnUnconfirmedDeliveryRecordsTheAnswer) {
    const int unconfirmed = 100 + rsDeliveryUnconfirmed;
    // Cancel leaves the reading unconfirmed. Without an origin, No gives rsApproved; with origin
    // "6,3", No gives rsNeedsApproval and Yes gives rsChangedAndSaved, and the question names
    // those statuses.
    const struct {
        const char* Name;
        const char* Origin;  // a ReadingDelivery row's "from,to", or none
        TZelModalResult Answer;
        int Status;
        const char* Question;
    } cases[] = {
        {"cancel", nullptr, mrCancel, rsDeliveryUnconfirmed,
         "Ja: avläsningen markeras \"Godkänd och sparad\" och skickas inte igen.\n"
         "Nej: avläsningen markeras \"Godkänd\" och kan skickas igen."},
        {"no origin, no", nullptr, mrNo, rsApproved, "Nej: avläsningen markeras \"Godkänd\""},
        {"saved to Kvarn, no", "6,3", mrNo, rsNeedsApproval,
         "Ja: avläsningen markeras \"Ändrad och sparad\" och skickas inte igen.\n"
         "Nej: avläsningen markeras \"Behöver godkännande\" och kan skickas igen."},
        {"saved to Kvarn, yes", "6,3", mrYes, rsChangedAndSaved, "Ändrad och sparad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from the unconfirmed status with no ReadingDelivery rows. Origin, when
        // given, supplies the from and to status codes of one delivery row.
        ReviewDatabases().Product().Execute(
            QStringLiteral("update Reading set StatusCode=%1 where ReadingCode=%2; delete from ReadingDelivery;")
                .arg(int(rsDeliveryUnconfirmed))
                .arg(unconfirmed));
        if (c.Origin)
            ReviewDatabases().Product().Execute(
                QStringLiteral("insert into ReadingDelivery(ReadingCode,FromStatusCode,ToStatusCode) values (%1,%2)")
                    .arg(unconfirmed)
                    .arg(QLatin1String(c.Origin)));
        mFrame.ReloadReadings();
        mBox->Shown.clear();
        mBox->Answers = {c.Answer};
        mFrame.SelectReadings({unconfirmed});
        mFrame.ActionReadingSettle->trigger();
        EXPECT_EQ(ReviewRows().StatusOf(unconfirmed), c.Status);
        ASSERT_FALSE(mBox->Shown.isEmpty());
        EXPECT_TRUE(mBox->Shown.first().contains(QString::fromUtf8(c.Question))) << mBox->Shown.first().toStdString();
    }
}

// The printed list follows the dashboard's order column by column, both
// ways: texts in Swedish collation with numbers as numbers, figures and dates
// as values, the status by its code, ties in the order of the readings.
TEST_F(FrameWelcomeTest, ThePrintedListFollowsTheDashboardsOrder) {
    // Counters whose group orders sort differently by code point and in Swedish.
    const char* groups[] = {"Ö", "a", "Å", "Z", "Ä", "b", "z", "B"};
    // Counters 1401 to 1408 get group order groups[i], alternating "Väst" and "Öst". The point is
    // counter + (i%3)*7, so i=1 gives point 1409, and i=3 and i=7 get no stored reading. Statuses
    // cycle approved, needs information, needs approval, approved. Reading 1400+i is dated 20 +
    // i%3 April with value 100 + 10*(i*3%8), so i=3 gives 110.
    for (int i = 0; i < 8; ++i) {
        const int counter = 1401 + i;
        ReviewRows().AddCounter({counter, 1, false, false, groups[i], i % 2 ? "Öst" : "Väst"});
        ReviewRows().AddConsumptionPoint(counter + (i % 3) * 7, 1, {counter});
        if (i % 4 != 3) ReviewRows().AddStoredReading(counter, at(2024, 3, 20 - i), 100);
        ReviewRows().AddMonthValue(counter + (i % 3) * 7, {2023, 4, 30.0 * (i + 1)});
        const int statuses[] = {rsApproved, rsNeedsInformation, rsNeedsApproval, rsApproved};
        ReviewRows().AddReading({1400 + i, counter, statuses[i % 4], at(2024, 4, 20 + i % 3), 100 + 10.0 * (i * 3 % 8)});
    }
    mFrame.ReloadReadings();
    // Thirteen rows: the five from the set-up plus the eight new readings.
    ASSERT_EQ(mFrame.Model().rowCount(), 13);
    const QAbstractItemModel& proxy = *mFrame.ListViewReadings->model();
    QTemporaryDir folder;
    // For every column in both directions, the rows shown by the sorted view are compared with the
    // rows of a CSV report made from the frame's ReportViewValues.
    for (int column = 0; column < TReadingListModel::ColumnCount; ++column)
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(QStringLiteral("column %1 %2").arg(column).arg(order).toStdString());
            mFrame.ListViewReadings->sortByColumn(column, order);
            // Counter and status tell the rows apart.
            QStringList shown;
            for (int row = 0; row < proxy.rowCount(); ++row)
                shown << proxy.index(row, TReadingListModel::cCounter).data().toString().trimmed() + u'|' +
                             proxy.index(row, TReadingListModel::cStatus).data().toString();
            // The report as the print dialog writes it, its rows read back from the file.
            const auto kind = TZelReportKindReadingInfo::Class().Create();
            kind->SetSubject({nullptr, mFrame.ReportViewValues(), QString()});
            const QString file = folder.filePath(QStringLiteral("list.csv"));
            ASSERT_TRUE(TZelReportExecutor(*kind).SaveCSV(file));
            const QStringList counters = CsvColumn(file, TReadingListModel::cCounter);
            const QStringList statuses = CsvColumn(file, TReadingListModel::cStatus);
            QStringList printed;
            // Rows start after the header line, whose counter field reads "Räkneverk". Without
            // such a line, indexOf gives -1 and every line is taken.
            for (qsizetype line = counters.indexOf(QStringLiteral("Räkneverk")) + 1; line < counters.size(); ++line)
                printed << counters[line] + u'|' + statuses[line];
            EXPECT_EQ(printed, shown);
        }
    // Swedish: z before å, ä, ö; case only where the rest is equal.
    mFrame.ListViewReadings->sortByColumn(TReadingListModel::cCounter, Qt::AscendingOrder);
    QString firstLetters;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        const QString counter = proxy.index(row, TReadingListModel::cCounter).data().toString();
        // Rows showing UnknownCounterText are skipped, so only the eight group orders count.
        if (counter != UnknownCounterText()) firstLetters += counter.front();
    }
    EXPECT_EQ(firstLetters, QStringLiteral("abBZzÅÄÖ"));
}

TEST_F(FrameWelcomeTest, RemoveOnlyOnYes) {
    // Answering No leaves 102 at status 2, after a question that names the two readings. The
    // selection is set again before Yes removes both.
    mFrame.SelectReadings({102, 104});
    mBox->Answers = {mrNo};
    mFrame.ActionReadingDelete->trigger();
    EXPECT_EQ(ReviewRows().StatusOf(102), 2);
    EXPECT_EQ(mBox->Shown.value(0), QStringLiteral("Är du säker på att du vill ta bort dessa 2 avläsningar?"));
    mFrame.SelectReadings({102, 104});
    mBox->Answers = {mrYes};
    mFrame.ActionReadingDelete->trigger();
    EXPECT_EQ(ReviewRows().StatusOf(102), int(rsRemoved));
    EXPECT_EQ(ReviewRows().StatusOf(104), int(rsRemoved));
}

// "Endast mina användare": the readings that came in through a synchronisation
// by a user (a device) whose home node is the administrator; a reading that
// several devices synchronised counts for each of their administrators.
TEST_F(FrameWelcomeTest, OnlyMyUsersListsWhatTheAdministratorsDevicesSynchronised) {
    const TTestDatabase& product = ReviewDatabases().Product();
    // Removes this test's users, logs and log rows. It runs before inserting and, through the
    // scope guard, again on any exit.
    const auto clean = [&product] {
        product.Execute(QStringLiteral("delete from SyncLogReading where SyncLogCode between 801 and 803; "
                                       "delete from SyncLog where SyncLogCode between 801 and 803; "
                                       "delete from ZelUser where ZelUserID between 801 and 904"));
    };
    clean();
    const auto cleanAfter = qScopeGuard(clean);
    // Devices 901, 902 and 903 have home nodes 801, 802 and 803. Logs 801 and 802 are by devices
    // 901 and 902, and log 803 is by administrator 801 himself. So 107 came in through both
    // administrators' devices, while 106 came in through no device.
    product.Execute(QStringLiteral(
        "insert into ZelUser(ZelUserID,LoginName,Administrator,HomeNodeCode) values "
        "(801,'chef1',1,null),(802,'chef2',1,null),(901,'handdator1',0,801),(902,'handdator2',0,802),(903,'handdator3',0,803);"
        "insert into SyncLog(SyncLogCode,SyncTypeCode,StartTime,UserID) values "
        "(801,1,'2024-04-20',901),(802,1,'2024-04-20',902),(803,1,'2024-04-20',801);"
        "insert into SyncLogReading(SyncLogCode,ReadingCode) values "
        "(801,102),(801,107),(801,103),(802,104),(802,107),(803,106)"));
    const int userBefore = ZelSession().UserID();
    // Restores the session's user on exit, since the cases switch it.
    const auto restoreUser = qScopeGuard([userBefore] { ZelSession().SetUserID(userBefore); });
    const struct {
        int User;
        bool Only;
        QList<int> Listed;
    } cases[] = {
        {801, true, {102, 107}},  // 103 synchronised too, but its status is not checked
        {802, true, {104, 107}},
        {803, true, {}},          // synchronised himself, no device of his
        {801, false, {102, 104, 106, 107, 100 + rsDeliveryUnconfirmed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.User);
        ZelSession().SetUserID(c.User);
        // The checkbox is clicked only when its state must change; otherwise the list is reloaded
        // by hand for the new user.
        if (mFrame.CheckBoxOnlyShowMyUsersReadings->isChecked() != c.Only) mFrame.CheckBoxOnlyShowMyUsersReadings->click();
        else mFrame.ReloadReadings();
        EXPECT_EQ(listed(), c.Listed);
        EXPECT_EQ(mFrame.LabelInfo->text(), QStringLiteral("Avläsningar (Totalt: %1 Markerade: 0)").arg(c.Listed.size()));
    }
    EXPECT_EQ(mBox->Shown, QStringList());
}

TEST_F(FrameWelcomeTest, SortingAndTheWarningLevelQueryNothing) {
    // Resets the back end's statement count, so the check sees only what sorting and the warning
    // level run: none.
    ReviewDatabases().BackEnd().ResetStatements();
    mFrame.ListViewReadings->sortByColumn(TReadingListModel::cStatus, Qt::DescendingOrder);
    mFrame.ZelEditWarnLevel->setText(QStringLiteral("5"));
    EXPECT_EQ(mFrame.Model().WarnLevel(), 5);
    EXPECT_EQ(ReviewDatabases().BackEnd().Statements(), 0);
}
}  // namespace
