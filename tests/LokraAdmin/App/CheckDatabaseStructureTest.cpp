// LokraAdmin's start-up step 6 on real databases: the structure check lets a
// current database through, refuses a newer one before any upgrade window,
// and shows the upgrade window for an older one, to an administrator only:
// anyone else is refused without being offered the upgrade or the throwing
// out of the others.
#include "LokraAdmin/App/FormZelMainLokraAdmin.h"
#include "Zel/Forms/FormZelDatabaseStructureUpgrade.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"
#include "Zel/Login/ZelUserInfo.h"
#include "tests/support/UpgradeTestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {
const QString kOffer = QStringLiteral("Det finns ännu ingen administratör för programmet. Vill du bli det?");
const QString kRefusal = QStringLiteral("Du måste vara administratör för att köra LokraAdmin");
// Another administrator, and another user logged in at the moment.
const QString kOthers = QStringLiteral(
    "insert into ZelUser (ZelUserID, LoginName, FirstName, Administrator) values (9001, 'chef', 'Chef', 1);\nGo\n"
    "insert into ZelUser (ZelUserID, LoginName, FirstName) values (9002, 'kollega', 'Kollega');\nGo\n"
    "insert into ZelLoggedInUser (AUserID, LogInDate) values (9002, localtimestamp);\nGo\n");
}  // namespace

class TestCheckDatabaseStructure : public QObject {
    Q_OBJECT
    QTemporaryDir mFolder;
    QStringList mMessages;
    TZelModalResult mAnswer = mrNo;  // to every question

private slots:
    void initTestCase() {
        QVERIFY(mFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mFolder.path());
        QApplication::setQuitOnLastWindowClosed(false);
        InstallZelUserInterface();
        InstallZelSettingsDatabaseRegistry();
        TFormZelMessageBox::SetAnswerHook([this](TFormZelMessageBox& box) {
            mMessages << box.LabelMessage->text();
            return box.ButtonNo->isVisibleTo(&box) ? mAnswer : mrOk;
        });
    }
    void cleanupTestCase() { TFormZelMessageBox::SetAnswerHook(nullptr); }

    void stepSix_data() {
        QTest::addColumn<QString>("lastScript");
        QTest::addColumn<QString>("adjust");
        QTest::addColumn<bool>("yes");               // the answer to every question
        QTest::addColumn<QStringList>("messages");   // every message, in order
        QTest::addColumn<QString>("upgradeLog");
        QTest::addColumn<bool>("upgraded");
        const QString newer = QStringLiteral("select UpdateVersionInfo(18, 1, 2, 3)");
        const QString ownAdministrator =
            QStringLiteral("insert into ZelUser (ZelUserID, LoginName, FirstName, Administrator) values (9003, %1, "
                           "'Jag', 1);\nGo\n")
                .arg(QuotedSQLText(GetAccountName()));
        // Past step 6 the start ends at Kvarn, which this test does not provide;
        // the finishing login (step 7) offers the first administrator's role.
        QTest::newRow("current") << "LOKRA22" << QString() << false
                                 << QStringList{kOffer, "Kan inte logga in i Kvarn via (NoKvarnHere,Kvarn,********)"}
                                 << QString() << false;
        QTest::newRow("newer") << "LOKRA22" << newer << false
                               << QStringList{"Databasstrukturen är nyare än denna programversion. Du måste "
                                              "installera en senare version av programmet."}
                               << QString() << false;
        // A new installation: the first user may take the administrator's role
        // and then, alone, upgrades in the window; the start then ends so that
        // the program is started again.
        QTest::newRow("behind, first user becomes administrator")
            << QString() << QString() << true << QStringList{kOffer} << "Uppgraderar" << true;
        QTest::newRow("behind, first user declines") << QString() << QString() << false
                                                     << QStringList{kOffer, kRefusal} << QString() << false;
        // An ordinary user, new or not, never upgrades nor logs the others out.
        QTest::newRow("behind, ordinary user") << QString() << kOthers << true << QStringList{kRefusal} << QString()
                                               << false;
        QTest::newRow("behind, administrator") << QString() << ownAdministrator << true << QStringList() << "Uppgraderar"
                                               << true;
    }
    void stepSix() {
        QFETCH(QString, lastScript);
        QFETCH(QString, adjust);
        QFETCH(bool, yes);
        QFETCH(QStringList, messages);
        QFETCH(QString, upgradeLog);
        QFETCH(bool, upgraded);
        FreeGlobalSettings();  // each window registers its settings afresh
        FreeUserInfo();
        TUpgradeTestDatabase db(QStringLiteral("step6"), lastScript);
        QVERIFY2(db.Error().isEmpty(), qPrintable(db.Error()));
        if (!adjust.isEmpty()) QVERIFY(db.Exec(adjust));
        const QString versions = db.Versions();
        const QString loggedIn = QStringLiteral("select string_agg(AUserID::text, ',') from ZelLoggedInUser where AUserID>9000");
        const QString othersBefore = db.Value(loggedIn);
        mMessages.clear();
        mAnswer = yes ? mrYes : mrNo;
        TFormZelDatabaseStructureUpgrade& upgradeForm = DatabaseStructureUpgradeForm();
        upgradeForm.FrameZelLogMain->RichEditLog->clear();

        InitCommandLine({"/dsn", db.DSN(), "/alternatedsn", "NoKvarnHere", "/q"});
        TFormZelMainLokraAdmin form;
        form.show();
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(mMessages, messages);
        const QString log = upgradeForm.FrameZelLogMain->RichEditLog->toPlainText();
        if (upgradeLog.isEmpty())
            QCOMPARE(log, QString());
        else
            QVERIFY2(log.contains(upgradeLog), qPrintable(log));
        QCOMPARE(db.Versions() != versions, upgraded);
        QCOMPARE(db.Value(loggedIn), othersBefore);
    }
};

QTEST_MAIN(TestCheckDatabaseStructure)
#include "CheckDatabaseStructureTest.moc"
