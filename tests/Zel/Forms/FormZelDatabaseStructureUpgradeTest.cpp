// The upgrade window offscreen, driven by a real upgrade on the private
// server: closing is refused while it runs, the logs and the progress reach
// the end, and "Stäng" (or the switch "q") ends the wait.
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Forms/FormZelDatabaseStructureUpgrade.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/FrameZelProgress.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "tests/Zel/Database/Upgrade/UpgradeScene.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {
// The last line the main log must show after a finished upgrade; upgradeUntilClosed and
// switchQDoesNotWait both compare against it.
const QString kUpgraded = QStringLiteral(
    "Databasstrukturen är nu uppgraderad och programmet kommer nu att avslutas. Du kan sedan starta programmet igen "
    "som vanligt");
}  // namespace

class TestFormZelDatabaseStructureUpgrade : public QObject {
    Q_OBJECT
private slots:
    // Installs the user interface once for all slots and sends every message box through the hook,
    // so each box is answered at once with OK.
    void initTestCase() {
        InstallZelUserInterface();
        // Every message box records its text and answers OK.
        TFormZelMessageBox::SetAnswerHook([this](TFormZelMessageBox& box) {
            mMessages << box.LabelMessage->text();
            return mrOk;
        });
    }
    // Drops the hook, whose lambda captures this, before the test object goes away.
    void cleanupTestCase() { TFormZelMessageBox::SetAnswerHook(nullptr); }
    void init() {
        mMessages.clear();
        // Resets the switches before each slot, so the "/q" that switchQDoesNotWait sets cannot
        // reach another slot.
        InitCommandLine({});
    }

    void upgradeUntilClosed() {
        TUpgradeScene scene(QStringLiteral("window"), QStringLiteral("LOKRA20"));
        QVERIFY2(scene.Error().isEmpty(), qPrintable(scene.Error()));
        TFormZelDatabaseStructureUpgrade& form = DatabaseStructureUpgradeForm();

        // The first events the upgrade lets through: an attempt to close it.
        bool closedWhileRunning = true;
        // Fires only once RunStructureOK lets events through; because the flag starts as true, the
        // check below fails if the close never ran.
        QTimer::singleShot(0, &form, [&] { closedWhileRunning = form.close(); });
        // Then the user waits for "Stäng" and presses it.
        QTimer closer;
        // Polls every 20 ms and clicks only once the button is enabled, which ends the wait inside
        // RunStructureOK.
        connect(&closer, &QTimer::timeout, &form, [&] {
            if (form.ButtonClose->isEnabled()) QTest::mouseClick(form.ButtonClose, Qt::LeftButton);
        });
        closer.start(20);

        // An upgrade that ran reports Result false; the same holds with /q below.
        QVERIFY(!RunStructureOK(scene.Db).Result);
        QVERIFY(!closedWhileRunning);
        // The only box shown is the refusal of the close attempt.
        QCOMPARE(mMessages, QStringList{"Du måste vänta tills databasstrukturuppgraderingen är klar!"});
        QVERIFY(!form.isVisible());
        QCOMPARE(form.windowTitle(), QStringLiteral("Uppgradering av databasstruktur"));
        const QStringList lines = form.FrameZelLogMain->RichEditLog->toPlainText().split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("Uppgraderar ZelCommon från 1.9 till 2.0"));
        QCOMPARE(lines.last(), kUpgraded);
        const QProgressBar* bar = form.FrameZelProgress->ProgressBar;
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(form.FrameZelLogSQL->RichEditLog->toPlainText().contains(QStringLiteral("create table ZelRole")));
        // The same run also brought structure code 18 up to 2.2.
        QCOMPARE(scene.Db.Value("select Major || '.' || Minor from VersionInfo where VersionCode = 18"),
                 QStringLiteral("2.2"));
    }

    // show() makes isVisible meaningful: the SQL log stays hidden until the box is checked, and a
    // second click hides it again.
    void sqlLogBehindTheCheckBox() {
        TFormZelDatabaseStructureUpgrade& form = DatabaseStructureUpgradeForm();
        form.show();
        QVERIFY(!form.FrameZelLogSQL->isVisible());
        form.CheckBoxShowSQLLog->click();
        QVERIFY(form.FrameZelLogSQL->isVisible());
        form.CheckBoxShowSQLLog->click();
        QVERIFY(!form.FrameZelLogSQL->isVisible());
        // Closes with ButtonClose enabled, the state that upgradeUntilClosed waits for before it
        // closes the form.
        form.ButtonClose->setEnabled(true);
        form.close();
    }

    void switchQDoesNotWait() {
        InitCommandLine({QStringLiteral("/q")});
        TUpgradeScene scene(QStringLiteral("quiet"), QStringLiteral("LOKRA20"));
        QVERIFY2(scene.Error().isEmpty(), qPrintable(scene.Error()));
        TFormZelDatabaseStructureUpgrade& form = DatabaseStructureUpgradeForm();

        // No timer presses the button here: with /q, RunStructureOK returns by itself and leaves
        // the form hidden.
        QVERIFY(!RunStructureOK(scene.Db).Result);
        QVERIFY(!form.isVisible());
        QVERIFY(form.FrameZelLogMain->RichEditLog->toPlainText().endsWith(kUpgraded));
        // The quiet run shows no message box at all.
        QCOMPARE(mMessages, QStringList());
    }

private:
    // Texts of the message boxes, filled by the hook and cleared by init.
    QStringList mMessages;
};

QTEST_MAIN(TestFormZelDatabaseStructureUpgrade)
#include "FormZelDatabaseStructureUpgradeTest.moc"
