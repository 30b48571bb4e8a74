// LokraAdmin's start-up step 6 on real databases: the structure check lets a
// current database through, refuses a newer one before any upgrade window,
// and shows the upgrade window for an older one.
#include "LokraAdmin/FormZelMainLokraAdmin.h"
#include "Zel/Forms/FormZelDatabaseStructureUpgrade.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/ZelCommandLine.h"
#include "tests/Zel/Database/Upgrade/UpgradeTestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

// Each row builds a fresh upgrade test database and starts the product form against it with an
// alternate DSN that cannot be reached, so every start ends with the form closing itself.
class TestCheckDatabaseStructure : public QObject {
    Q_OBJECT
    QTemporaryDir mFolder;
    // Texts of the message boxes shown during one row, cleared before each start.
    QStringList mMessages;

private slots:
    void initTestCase() {
        QVERIFY(mFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mFolder.path());
        QApplication::setQuitOnLastWindowClosed(false);
        InstallZelUserInterface();
        // Every box is answered OK, questions included, and its text is recorded.
        TFormZelMessageBox::SetAnswerHook([this](TFormZelMessageBox& box) {
            mMessages << box.LabelMessage->text();
            return mrOk;
        });
    }
    // The hook captures this, so it is removed before the test object goes away.
    void cleanupTestCase() { TFormZelMessageBox::SetAnswerHook(nullptr); }

    // Each row gives the database's last script, an optional SQL change made before the start, the
    // one message expected, and the text expected in the upgrade window's log.
    void stepSix_data() {
        QTest::addColumn<QString>("lastScript");
        QTest::addColumn<QString>("adjust");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("upgradeLog");
        // Past step 6 the start ends at Kvarn, which this test does not provide.
        QTest::newRow("current") << "LOKRA21" << QString()
                                 << "Kan inte logga in i Kvarn via (NoKvarnHere,Kvarn,********)" << QString();
        QTest::newRow("newer") << "LOKRA21"
                               << "select UpdateVersionInfo(18, 1, 2, 2)"
                               << "Databasstrukturen är nyare än denna programversion. Du måste installera en "
                                  "senare version av programmet."
                               << QString();
        // Nobody has logged in yet, so the upgrade is refused in its window.
        QTest::newRow("behind") << QString() << QString() << QString()
                                << "Fel:  Databasstrukturen behöver uppgraderas och det kan endast redan "
                                   "registrerade användare göra.";
    }
    void stepSix() {
        QFETCH(QString, lastScript);
        QFETCH(QString, adjust);
        QFETCH(QString, message);
        QFETCH(QString, upgradeLog);
        // The database is built only up to lastScript; an empty one gives the database the
        // "behind" row needs.
        TUpgradeTestDatabase db(QStringLiteral("step6"), lastScript);
        QVERIFY2(db.Error().isEmpty(), qPrintable(db.Error()));
        if (!adjust.isEmpty()) QVERIFY(db.Exec(adjust));
        // The version info read before the start must be the same afterwards, so no row may change
        // the database's version.
        const QString versions = db.Versions();
        mMessages.clear();
        // The upgrade window's log is cleared before the start, so the text compared belongs to
        // this row only.
        TFormZelDatabaseStructureUpgrade& upgradeForm = DatabaseStructureUpgradeForm();
        upgradeForm.FrameZelLogMain->RichEditLog->clear();

        InitCommandLine({"/dsn", db.DSN(), "/alternatedsn", "NoKvarnHere", "/q"});
        TFormZelMainLokraAdmin form;
        form.show();
        // In every row the start ends by closing the form, either after a message or after the
        // upgrade window refuses.
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(mMessages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(upgradeForm.FrameZelLogMain->RichEditLog->toPlainText(), upgradeLog);
        QCOMPARE(db.Versions(), versions);
    }
};

QTEST_MAIN(TestCheckDatabaseStructure)
#include "CheckDatabaseStructureTest.moc"
