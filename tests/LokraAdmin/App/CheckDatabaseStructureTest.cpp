// LokraAdmin's start-up step 6 on real databases: the structure check lets a
// current database through, refuses a newer one before any upgrade window,
// and shows the upgrade window for an older one.
#include "LokraAdmin/App/FormZelMainLokraAdmin.h"
#include "Zel/Forms/FormZelDatabaseStructureUpgrade.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"
#include "Zel/Login/ZelUserInfo.h"
#include "tests/support/UpgradeTestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

class TestCheckDatabaseStructure : public QObject {
    Q_OBJECT
    QTemporaryDir mFolder;
    QStringList mMessages;

private slots:
    void initTestCase() {
        QVERIFY(mFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mFolder.path());
        QApplication::setQuitOnLastWindowClosed(false);
        InstallZelUserInterface();
        InstallZelSettingsDatabaseRegistry();
        TFormZelMessageBox::SetAnswerHook([this](TFormZelMessageBox& box) {
            mMessages << box.LabelMessage->text();
            return mrOk;
        });
    }
    void cleanupTestCase() { TFormZelMessageBox::SetAnswerHook(nullptr); }

    void stepSix_data() {
        QTest::addColumn<QString>("lastScript");
        QTest::addColumn<QString>("adjust");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("upgradeLog");
        QTest::addColumn<bool>("upgraded");
        // Past step 6 the start ends at Kvarn, which this test does not provide.
        QTest::newRow("current") << "LOKRA21" << QString()
                                 << "Kan inte logga in i Kvarn via (NoKvarnHere,Kvarn,********)" << QString() << false;
        QTest::newRow("newer") << "LOKRA21"
                               << "select UpdateVersionInfo(18, 1, 2, 2)"
                               << "Databasstrukturen är nyare än denna programversion. Du måste installera en "
                                  "senare version av programmet."
                               << QString() << false;
        // The first user logs in at step 5 and, alone, upgrades in the window;
        // the start then ends so that the program is started again.
        QTest::newRow("behind") << QString() << QString() << QString() << "Uppgraderar" << true;
    }
    void stepSix() {
        QFETCH(QString, lastScript);
        QFETCH(QString, adjust);
        QFETCH(QString, message);
        QFETCH(QString, upgradeLog);
        QFETCH(bool, upgraded);
        FreeGlobalSettings();  // each window registers its settings afresh
        FreeUserInfo();
        TUpgradeTestDatabase db(QStringLiteral("step6"), lastScript);
        QVERIFY2(db.Error().isEmpty(), qPrintable(db.Error()));
        if (!adjust.isEmpty()) QVERIFY(db.Exec(adjust));
        const QString versions = db.Versions();
        mMessages.clear();
        TFormZelDatabaseStructureUpgrade& upgradeForm = DatabaseStructureUpgradeForm();
        upgradeForm.FrameZelLogMain->RichEditLog->clear();

        InitCommandLine({"/dsn", db.DSN(), "/alternatedsn", "NoKvarnHere", "/q"});
        TFormZelMainLokraAdmin form;
        form.show();
        QTRY_VERIFY(!form.isVisible());
        // The login before step 6 may ask its own questions first.
        if (!message.isEmpty()) {
            QVERIFY(!mMessages.isEmpty());
            QCOMPARE(mMessages.last(), message);
        }
        const QString log = upgradeForm.FrameZelLogMain->RichEditLog->toPlainText();
        if (upgradeLog.isEmpty())
            QCOMPARE(log, QString());
        else
            QVERIFY2(log.contains(upgradeLog), qPrintable(log));
        QCOMPARE(db.Versions() != versions, upgraded);
    }
};

QTEST_MAIN(TestCheckDatabaseStructure)
#include "CheckDatabaseStructureTest.moc"
