// The upgrade window and its downloads against the distribution simulator
// and the mobile web-service simulator, with their faults.
#include "LokraAdmin/App/FormDebug.h"
#include "LokraAdmin/App/FormZelDistBrowseLokraAdmin.h"
#include "Zel/Core/ZelFileVersion.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Forms/ZelSoapCallProgress.h"
#include "Zel/ServiceManager/ZelServiceManager.h"
#include "Zel/Services/ZelDownload.h"

#include "LokraAdmin/Services/WebServiceLokra.h"

#include "tests/support/FakeSystemd.h"
#include "tests/support/InstallationScope.h"
#include "tests/support/LokraMobileSimProcess.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestLog.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {
// 74 letters a, the blank, then 25 letters b: 100 characters in all. The upgrade grid shows
// left(75), the a's and the blank, on the version's row and the 25 b's on the next row. The debug
// window shows all 100 characters on one row.
const QString kDescriptionLong = QString(74, u'a') + u' ' + QString(25, u'b');  // its only blank at 75

// lokra-dist-sim on a free port, with a catalog of two versions and the files of a folder.
class TDistSim {
public:
    // Writes a catalog.json with versions 1.9.0 and 1.10.1 into a temporary folder. It starts the
    // simulator on it and reads back the port the simulator listens on. It throws when the process
    // does not start within 10 seconds or gives no port, so a test never runs against no server.
    explicit TDistSim(const QStringList& faults = {}) {
        QFile catalog(mFolder.filePath(QStringLiteral("catalog.json")));
        catalog.open(QIODevice::WriteOnly);
        // The "\r\n" in the 1.9.0 description splits it into two grid rows, "Första raden" and
        // "Andra raden", which the grid tests compare separately.
        catalog.write(
            QJsonDocument(
                QJsonObject{{"project", "Lokra"},
                            {"versions",
                             QJsonArray{QJsonObject{{"name", "1.9.0"}, {"description", "Första raden\r\nAndra raden"}},
                                        QJsonObject{{"name", "1.10.1"}, {"description", kDescriptionLong}}}}})
                .toJson());
        catalog.close();
        // The port is given as 0, and the port actually used is read from the simulator's first
        // line of output below. Files are served from FilesFolder(), which AddContent fills.
        QStringList arguments{"--port", "0", "--catalog", catalog.fileName(), "--files", FilesFolder()};
        // Each fault becomes its own "--fault" pair. For example, {"slow"} adds the two arguments
        // "--fault" and "slow".
        for (const QString& fault : faults)
            arguments << "--fault" << fault;
        mProcess.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lokra-dist-sim"), arguments);
        if (!mProcess.waitForStarted(10000)) throw std::runtime_error("lokra-dist-sim did not start");
        // The loop has no body. It waits until a whole line is buffered, or until no more output
        // arrives within 10 seconds, in which case readLine below yields nothing.
        while (!mProcess.canReadLine() && mProcess.waitForReadyRead(10000)) {
        }
        // An empty or non-numeric first line gives toUInt() == 0, which the next line turns into
        // an exception.
        mPort = quint16(QString::fromUtf8(mProcess.readLine()).trimmed().toUInt());
        if (mPort == 0) throw std::runtime_error("lokra-dist-sim gave no port");
    }
    // The simulator is killed before the members are destroyed, so it stops before the temporary
    // folder it serves from is removed.
    ~TDistSim() {
        mProcess.kill();
        mProcess.waitForFinished(10000);
    }
    // Replaces the simulator's faults.
    void SetFaults(const QStringList& faults) {
        // Posts {"faults": [...]} to the simulator's /admin/config and blocks until the reply
        // ends. An empty list, as in aStalledServiceCanBeCancelled, clears every fault without
        // restarting the process.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(HostName() + QStringLiteral("/admin/config")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const std::unique_ptr<QNetworkReply> reply(
            network.post(request, QJsonDocument(QJsonObject{{"faults", QJsonArray::fromStringList(faults)}}).toJson()));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The local loop runs only while the reply is unfinished. A reply already finished would
        // not emit finished() again, and the loop would never quit.
        if (!reply->isFinished()) loop.exec();
        if (reply->error() != QNetworkReply::NoError) throw std::runtime_error("lokra-dist-sim refused its faults");
    }
    QString FilesFolder() const { return mFolder.filePath(QStringLiteral("files")); }
    // Valid only after the constructor has read the port. Tests pass it to pointAt as the
    // distribution host.
    QString HostName() const { return QStringLiteral("http://127.0.0.1:%1").arg(mPort); }
    // A program file of the folder, carrying version.
    void AddFile(const QString& program, const QString& version, const QString& name, const QString& carried,
                 int size = 4096) {
        // The content is the 4-byte "\x7fELF" header, the version marker and padding. The padding
        // is size - marker - 4 bytes, so the file is exactly size bytes: for 4096 and a 40-byte
        // marker, 4052 x's. size must be at least marker.size() + 4.
        const QByteArray marker = FileVersionMarker(carried);
        AddContent(program, version, name,
                   "\x7f"
                   "ELF" +
                       marker + QByteArray(size - marker.size() - 4, 'x'));
    }
    // A service's program that, run with "-install", leaves a file "<itself>.installed" beside it.
    void AddInstaller(const QString& program, const QString& version, const QString& name, const QString& carried) {
        // The marker follows "exit 0", so the shell never reaches it, yet the version check can
        // still read the version from the file.
        AddContent(program, version, name,
                   "#!/bin/sh\n[ \"$1\" = -install ] && : > \"$0.installed\"\nexit 0\n" + FileVersionMarker(carried));
    }
    void AddContent(const QString& program, const QString& version, const QString& name, const QByteArray& content) {
        // Lays files out as files/<program>/<version>/<name>, the path that download URLs such as
        // /files/LokraAdmin/1.10.0/lokraadmin address. mkpath creates the missing folders.
        QDir().mkpath(FilesFolder() + u'/' + program + u'/' + version);
        QFile file(FilesFolder() + u'/' + program + u'/' + version + u'/' + name);
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }

private:
    // Holds catalog.json and the files folder. Both are removed with the simulator object.
    QTemporaryDir mFolder;
    QProcess mProcess;
    // Stays 0 until the constructor reads the simulator's port.
    quint16 mPort = 0;
};

// The window with a program file of its own in place of the test program.
class TTestBrowse : public TFormZelDistBrowseLokraAdmin {
public:
    // What ProgramFilePath() returns. It is set by WriteProgram, or directly when no program file
    // is needed, as in the install test.
    QString ProgramPath;
    // Makes the program file in folder, carrying version 1.0.0.
    bool WriteProgram(const QTemporaryDir& folder) {
        // The file carries version 1.0.0. Success checks compare against it: 1.0.0 means the
        // program was not replaced, and the backup beside it must still carry 1.0.0. Returns false
        // if the file cannot be opened or nothing is written.
        ProgramPath = folder.filePath(QStringLiteral("lokraadmin"));
        QFile program(ProgramPath);
        return program.open(QIODevice::WriteOnly) &&
               program.write("den gamla versionen " + FileVersionMarker(QStringLiteral("1.0.0"))) > 0;
    }
    using TFormZelDistBrowseLokraAdmin::UpgradeProgram;
    using TFormZelDistBrowseLokraAdmin::UpgradeThisProgram;

protected:
    // Points the window's self-upgrade at the test's own file, so the test executable itself is
    // never replaced.
    QString ProgramFilePath() const override { return ProgramPath; }
};

// A missing cell item reads as an empty string, so continuation rows compare as {"", "Andra
// raden", "", "", ""}.
QStringList rowTexts(const QTableWidget* grid, int row) {
    QStringList texts;
    for (int column = 0; column < grid->columnCount(); ++column)
        texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return texts;
}
}  // namespace

class TestFormZelDistBrowseLokraAdmin : public QObject {
    Q_OBJECT
    std::shared_ptr<TZelMemorySettings> mSettings;
    std::unique_ptr<TZelSettingsAccessOverride> mOverride;
    TInstallationScope mInstallation;

    // Sends both windows to the given simulators. The distribution host goes into the installation
    // parameters, and the mobile host into fresh in-memory settings with the pen-form service off
    // this computer. The old override is reset before the new one is made, so only one exists at a
    // time. DropLokraWebService runs after the new override is in place.
    void pointAt(const QString& distHost, const QString& mobileHost) {
        mInstallation->ZelDistWebServiceHostName = distHost;
        mSettings = std::make_shared<TZelMemorySettings>();
        mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), mobileHost);
        mSettings->WriteSetting(QStringLiteral("LokraPenFormServiceOnLocalMachine"), false);
        mOverride.reset();
        mOverride = std::make_unique<TZelSettingsAccessOverride>(mSettings);
        DropLokraWebService();
    }

private slots:
    // Runs after each test function, so the next one starts without this one's settings override
    // or web service.
    void cleanup() {
        mOverride.reset();
        DropLokraWebService();
    }

    // The grid compares two sides. On one side are the published versions 1.9.0 and 1.10.1. On the
    // other are the versions in use: LokraAdmin 1.0.0, LokraWebService 1.9.0 and Lokra 2.0.0, set
    // on the mobile simulator.
    void gridComparesEachPublishedVersionWithTheOneInUse() {
        TDistSim dist;
        TLokraMobileSimProcess mobile;
        mobile.Configure({{"interfaceVersion", 4}, {"versionName", "2.0.0"}, {"webServiceVersionName", "1.9.0"}});
        pointAt(dist.HostName(), mobile.HostName());
        TTestBrowse browse;
        browse.show();
        QCoreApplication::processEvents();
        const QTableWidget* grid = browse.StringGridVersions;
        const QString admin = GetFileVersionText();
        QCOMPARE(admin, QStringLiteral("1.0.0"));
        QCOMPARE(rowTexts(grid, 0), QStringList({"Version", "Beskrivning", "LokraAdmin", "LokraWebService", "Lokra"}));
        // For 1.9.0, LokraAdmin's 1.0.0 is older, so "Hämta". The web service runs exactly 1.9.0,
        // so "Används". Lokra runs 2.0.0, which is newer, so this release is "Gammal".
        QCOMPARE(rowTexts(grid, 1), QStringList({"1.9.0", "Första raden", "Hämta", "Används", "Gammal"}));
        QCOMPARE(rowTexts(grid, 2), QStringList({"", "Andra raden", "", "", ""}));
        // 1.10.0 is newer than 1.9.0, not older.
        QCOMPARE(rowTexts(grid, 3), QStringList({"1.10.1", kDescriptionLong.left(75), "Hämta", "Hämta", "Gammal"}));
        // Header, two lines for 1.9.0 and two for the long description of 1.10.1 make the five
        // rows checked next.
        QCOMPARE(rowTexts(grid, 4), QStringList({"", kDescriptionLong.mid(75), "", "", ""}));
        QCOMPARE(grid->rowCount(), 5);
        // Consecutive versions alternate in colour by their last digit.
        QVERIFY(grid->item(1, 3)->background().color() != grid->item(3, 3)->background().color());
        // A continuation row takes its version's colour, not a colour of its own.
        QCOMPARE(grid->item(2, 0)->background().color(), grid->item(1, 0)->background().color());

        // Only a "Hämta" cell enables the button, whose text names the version and the column's
        // program. A description cell or a "Gammal" cell disables it.
        browse.StringGridVersions->setCurrentCell(3, 3);
        QVERIFY(browse.ButtonUpgrade->isEnabled());
        QCOMPARE(browse.ButtonUpgrade->text(), QStringLiteral("Hämta 1.10.1 av LokraWebService"));
        browse.StringGridVersions->setCurrentCell(1, 1);
        QVERIFY(!browse.ButtonUpgrade->isEnabled());
        QCOMPARE(browse.ButtonUpgrade->text(), QStringLiteral("Välj någon \"Hämta\"-cell"));
        browse.StringGridVersions->setCurrentCell(1, 4);  // Gammal
        QVERIFY(!browse.ButtonUpgrade->isEnabled());
    }

    // The debug window shows a different set of columns. It keeps the long description on one row
    // and puts a version's statuses on its last description row: row 2 for 1.9.0, not row 1.
    void debugVersionsCompareThePublishedWithTheOnesInUse() {
        TDistSim dist;
        TLokraMobileSimProcess mobile;
        mobile.Configure({{"versionName", "1.10.1"}, {"webServiceVersionName", "1.9.0"}});
        pointAt(dist.HostName(), mobile.HostName());
        TFormDebug debug;
        debug.show();
        QTest::mouseClick(debug.ButtonVersions, Qt::LeftButton);
        const QTableWidget* grid = debug.StringGridVersions;
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(rowTexts(grid, 0),
                 QStringList({"Version", "Beskrivning", "Lokra", "LokraWebService", "LokraWebServiceAdmin"}));
        QCOMPARE(rowTexts(grid, 1), QStringList({"1.9.0", "Första raden", "", "", ""}));
        QCOMPARE(rowTexts(grid, 2), QStringList({"", "Andra raden", "Gammal", "Används", "Hämta"}));
        QCOMPARE(rowTexts(grid, 3), QStringList({"1.10.1", kDescriptionLong, "Används", "Hämta", "Hämta"}));
    }

    void unreachableServicesShowTheDefaultVersionAndSaySo() {
        // A port nobody listens on, for both services, so every version call fails.
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort());
        pointAt(closed, closed);
        TTestBrowse browse;
        browse.show();
        QCoreApplication::processEvents();
        QCOMPARE(rowTexts(browse.StringGridVersions, 0),
                 QStringList({"Version", "Beskrivning", "LokraAdmin", "LokraWebService", "Lokra"}));
        // Only the header remains, and both version getters fall back to "1.0.0". The error label
        // names the distribution call that failed.
        QCOMPARE(browse.StringGridVersions->rowCount(), 1);
        QCOMPARE(TFormZelDistBrowseLokraAdmin::GetLokraVersion(), QStringLiteral("1.0.0"));
        QCOMPARE(TFormZelDistBrowseLokraAdmin::GetLokraWebServiceVersion(), QStringLiteral("1.0.0"));
        QVERIFY(browse.LabelServiceError->isVisibleTo(&browse));
        QVERIFY(browse.LabelServiceError->text().contains(QStringLiteral("GetZelDistProjectVersions")));
    }

    // Each row pairs a simulator fault, or a file with the wrong version or no file, with the log
    // text the refusal must contain. An empty error means the upgrade must succeed.
    void upgradeThisProgramReplacesItOnlyWithACheckedFile_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("carried");  // empty: the file is missing
        QTest::addColumn<QString>("error");    // empty: upgraded
        QTest::newRow("upgraded") << QStringList() << "1.10.0"
                                  << "";
        QTest::newRow("missing file") << QStringList() << ""
                                      << "returnerade ett felmeddelande";
        QTest::newRow("error page") << QStringList{"error-page"} << "1.10.0"
                                    << "returnerade ett felmeddelande";
        QTest::newRow("wrong size") << QStringList{"wrong-size"} << "1.10.0"
                                    << "misslyckades från URL";
        QTest::newRow("wrong version") << QStringList() << "1.9.0"
                                       << "har version \"1.9.0\", inte 1.10.0";
        QTest::newRow("redirect elsewhere") << QStringList{"redirect"} << "1.10.0"
                                            << "misslyckades från URL";
        // Nothing the maker did not sign replaces the program.
        QTest::newRow("unsigned") << QStringList{"unsigned"} << "1.10.0"
                                  << "Signaturen till filen från";
        QTest::newRow("tampered") << QStringList{"tampered"} << "1.10.0"
                                  << "är inte signerad av distributionen";
        QTest::newRow("signed by another") << QStringList{"foreign-signature"} << "1.10.0"
                                           << "är inte signerad av distributionen";
    }
    void upgradeThisProgramReplacesItOnlyWithACheckedFile() {
        QFETCH(QStringList, faults);
        QFETCH(QString, carried);
        QFETCH(QString, error);
        TDistSim dist(faults);
        // With carried empty, nothing is added, so the simulator has no file to serve.
        if (!carried.isEmpty())
            dist.AddFile(QStringLiteral("LokraAdmin"), QStringLiteral("1.10.0"), QStringLiteral("lokraadmin"), carried);
        // The mobile host is a closed port, since upgrading this program uses only the
        // distribution simulator.
        pointAt(dist.HostName(), QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort()));
        QTemporaryDir folder;
        TTestBrowse browse;
        QVERIFY(browse.WriteProgram(folder));
        TTestLog log;
        TScriptedMessageBoxScope box;
        TProgramInfo info{"Lokra", "LokraAdmin", "1.0.0", true, "1.10.0", true};
        browse.AttachLog(&log);
        const bool upgraded = browse.UpgradeThisProgram(info);
        QCOMPARE(upgraded, error.isEmpty());
        if (error.isEmpty()) {
            // On success, the new file carries 1.10.0 and is executable. The old one is kept
            // beside it as "LokraAdmin1.0.0", and the user is told to restart.
            QCOMPARE(GetFileVersionText(browse.ProgramPath), QStringLiteral("1.10.0"));
            QCOMPARE(GetFileVersionText(folder.filePath(QStringLiteral("LokraAdmin1.0.0"))), QStringLiteral("1.0.0"));
            QVERIFY(QFileInfo(browse.ProgramPath).isExecutable());
            QCOMPARE(box->Shown, QStringList{"LokraAdmin är uppgraderat. Du måste nu starta om programmet!"});
        } else {
            QVERIFY2(log.Contains(error), qPrintable(log.Lines.join(u'\n')));
            // Nothing but the program as it was.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lokraadmin"});
            QCOMPARE(GetFileVersionText(browse.ProgramPath), QStringLiteral("1.0.0"));
        }
    }

    // The pen-form service's upgrade in place, as the own account (no service
    // account set), against a fake systemd: the unit's program is replaced by
    // the checked download only after the administrator's yes, between
    // stopping and starting the unit; the old one is kept beside it.
    void theServiceIsUpgradedInPlaceOnlyWithACheckedConfirmedFile_data() {
        QTest::addColumn<QString>("carried");  // the version the downloaded file carries
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("upgraded") << "1.1.0" << int(mrYes) << true;
        QTest::newRow("declined") << "1.1.0" << int(mrNo) << false;
        // The file is published as 1.1.0 but carries 1.0.5, so the version check must refuse it
        // before anything is asked.
        QTest::newRow("wrong version") << "1.0.5" << int(mrYes) << false;
    }
    void theServiceIsUpgradedInPlaceOnlyWithACheckedConfirmedFile() {
        QFETCH(QString, carried);
        QFETCH(int, answer);
        QFETCH(bool, upgraded);
        const QString unit = QStringLiteral("ServiceLokraPenForm.service");
        TDistSim dist;
        dist.AddFile(QStringLiteral("LokraPenFormService"), QStringLiteral("1.1.0"),
                     QStringLiteral("ServiceLokraPenForm"), carried);
        pointAt(dist.HostName(), QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort()));
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("ServiceLokraPenForm"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("tjänsten " + FileVersionMarker(QStringLiteral("1.0.0")));
        file.close();
        TFakeSystemd systemd;
        // The service manager talks to the fake systemd. The scope guard restores the default bus
        // on every exit, including a failed QCOMPARE returning early.
        SetZelServiceManagerBus(systemd.BusAddress());
        const auto systemBus = qScopeGuard([] { SetZelServiceManagerBus(QString()); });
        // The unit starts active and runs the 1.0.0 file written above, so the upgrade must stop
        // it, replace the file and start it again.
        systemd.SetUnit(unit, QStringLiteral("active"), program);

        TTestBrowse browse;
        TTestLog log;
        browse.AttachLog(&log);
        TScriptedMessageBoxScope box;
        box->Answers = {TZelModalResult(answer)};
        const TProgramInfo info{"Lokra", "LokraPenFormService", "1.0.0", true, "1.1.0", true};
        QCOMPARE(browse.UpgradeService(info, false), upgraded);
        // The yes or no question comes only after the download passes its checks. The
        // wrong-version row therefore shows no message.
        QCOMPARE(box->Shown.size(), carried == u"1.1.0" ? 1 : 0);  // asked only about a checked file
        QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        if (upgraded) {
            // The old program is kept as "<program>.1.0.0" beside the new one. The unit sees
            // exactly one stop and then one start.
            QCOMPARE(files, QStringList({"ServiceLokraPenForm", "ServiceLokraPenForm.1.0.0"}));
            QCOMPARE(GetFileVersionText(program), QStringLiteral("1.1.0"));
            QCOMPARE(GetFileVersionText(program + QStringLiteral(".1.0.0")), QStringLiteral("1.0.0"));
            QCOMPARE(systemd.Controls(), QStringList({"StopUnit " + unit, "StartUnit " + unit}));
        } else {
            QCOMPARE(files, QStringList{"ServiceLokraPenForm"});  // no download left behind
            QCOMPARE(GetFileVersionText(program), QStringLiteral("1.0.0"));
            QCOMPARE(systemd.Controls(), QStringList());
        }
        // The unit is active at the end in every row. When refused or declined it was never
        // stopped, and when upgraded it was restarted.
        QCOMPARE(systemd.ActiveState(unit), QStringLiteral("active"));
    }

    // The pen-form service's column: the version its unit's program carries,
    // or "0.0.0" (to be installed) without the unit.
    void thePenFormServiceRowShowsTheServiceOfThisComputer_data() {
        QTest::addColumn<QString>("inUse");         // empty: no unit
        QTest::addColumn<QStringList>("statuses");  // of 1.9.0 and 1.10.1
        QTest::newRow("installed") << "1.9.0" << QStringList({"Används", "Hämta"});
        QTest::newRow("not installed") << "" << QStringList({"Installera", "Installera"});
    }
    void thePenFormServiceRowShowsTheServiceOfThisComputer() {
        QFETCH(QString, inUse);
        QFETCH(QStringList, statuses);
        TDistSim dist;
        pointAt(dist.HostName(), QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort()));
        // Overrides the false that pointAt writes, so the grid gets a LokraPenFormService column.
        mSettings->WriteSetting(QStringLiteral("LokraPenFormServiceOnLocalMachine"), true);
        QTemporaryDir folder;
        TFakeSystemd systemd;
        SetZelServiceManagerBus(systemd.BusAddress());
        const auto systemBus = qScopeGuard([] { SetZelServiceManagerBus(QString()); });
        // Only with a version given does a unit exist, running a file that carries it. Without a
        // unit, both published versions show "Installera".
        if (!inUse.isEmpty()) {
            QFile program(folder.filePath(QStringLiteral("ServiceLokraPenForm")));
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write("tjänsten " + FileVersionMarker(inUse));
            systemd.SetUnit(QStringLiteral("ServiceLokraPenForm.service"), QStringLiteral("active"),
                            program.fileName());
        }
        TTestBrowse browse;
        // The versions are loaded without showing the window. ReloadVersions alone fills the grid.
        browse.ReloadVersions();
        const QTableWidget* grid = browse.StringGridVersions;
        QCOMPARE(rowTexts(grid, 0).last(), QStringLiteral("LokraPenFormService"));
        // Rows 1 and 3 are the first rows of 1.9.0 and 1.10.1. With 1.9.0 installed, that gives
        // "Används" and "Hämta".
        QCOMPARE(QStringList({rowTexts(grid, 1).last(), rowTexts(grid, 3).last()}), statuses);
    }

    // A first installation of the pen-form service: the checked, signed
    // download is run with "-install" after the administrator's yes, then
    // its unit is started; an unsigned one is never run.
    void theServiceIsInstalledOnlyFromASignedFile_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("installed");
        QTest::newRow("signed") << QStringList() << true;
        QTest::newRow("unsigned") << QStringList{"unsigned"} << false;
        QTest::newRow("tampered") << QStringList{"tampered"} << false;
    }
    void theServiceIsInstalledOnlyFromASignedFile() {
        QFETCH(QStringList, faults);
        QFETCH(bool, installed);
        const QString unit = QStringLiteral("ServiceLokraPenForm.service");
        TDistSim dist(faults);
        dist.AddInstaller(QStringLiteral("LokraPenFormService"), QStringLiteral("1.1.0"),
                          QStringLiteral("ServiceLokraPenForm"), QStringLiteral("1.1.0"));
        pointAt(dist.HostName(), QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort()));
        QTemporaryDir folder;
        TFakeSystemd systemd;
        SetZelServiceManagerBus(systemd.BusAddress());
        const auto systemBus = qScopeGuard([] { SetZelServiceManagerBus(QString()); });
        systemd.SetUnit(unit, QStringLiteral("inactive"));  // what "-install" registers
        TTestBrowse browse;
        // The downloaded service lands in this folder, beside the program path. The expected file
        // lists below therefore look here.
        browse.ProgramPath = folder.filePath(QStringLiteral("lokraadmin"));
        TTestLog log;
        browse.AttachLog(&log);
        TScriptedMessageBoxScope box;
        box->Answers = {mrYes};
        // "0.0.0" is the in-use version the grid gives a service with no unit, which is what makes
        // this an installation.
        const TProgramInfo info{"Lokra", "LokraPenFormService", "0.0.0", true, "1.1.0", true};
        QCOMPARE(browse.UpgradeService(info, true), installed);
        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        if (installed) {
            // "ServiceLokraPenForm.installed" exists only if the downloaded script really ran with
            // "-install".
            QCOMPARE(files, QStringList({"ServiceLokraPenForm", "ServiceLokraPenForm.installed"}));
            QCOMPARE(GetFileVersionText(folder.filePath(QStringLiteral("ServiceLokraPenForm"))),
                     QStringLiteral("1.1.0"));
            // Only StartUnit: nothing was running, so nothing is stopped.
            QCOMPARE(systemd.Controls(), QStringList{"StartUnit " + unit});
            QVERIFY2(log.Contains(QStringLiteral("Tjänsten är startad")), qPrintable(log.Lines.join(u'\n')));
        } else {
            // A refused download leaves no file and asks no question. The log names the signature
            // problem in one of its two wordings.
            QCOMPARE(files, QStringList());  // nothing kept, nothing run
            QCOMPARE(box->Shown, QStringList());
            QCOMPARE(systemd.Controls(), QStringList());
            QVERIFY2(log.Contains(QStringLiteral("Signaturen")) || log.Contains(QStringLiteral("inte signerad")),
                     qPrintable(log.Lines.join(u'\n')));
        }
    }

    // Each program's upgrade goes its own way, only after "Är du säker?".
    void theUpgradeOfEachProgramGoesItsOwnWay_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("call");     // the mobile web service's operation called; empty: none
        QTest::addColumn<bool>("replaced");    // this program's file replaced
        QTest::addColumn<QString>("message");  // shown after the question; empty: none
        // Each row gives the program, the answer to "Är du säker?", the mobile operation expected,
        // whether this program's file is replaced, and any message after the question.
        QTest::newRow("the handheld software") << "Lokra" << int(mrYes) << "LokraDownloadNewVersion" << false << "";
        QTest::newRow("the mobile web service")
            << "LokraWebService" << int(mrYes) << "LokraWebServiceUpgrade" << false << "";
        QTest::newRow("this program") << "LokraAdmin" << int(mrYes) << "" << true
                                      << "LokraAdmin är uppgraderat. Du måste nu starta om programmet!";
        QTest::newRow("not sure") << "LokraAdmin" << int(mrNo) << "" << false << "";
        QTest::newRow("another program") << "Okänt" << int(mrYes) << "" << false
                                         << "Internt fel: otillåtet program: Okänt";
    }
    void theUpgradeOfEachProgramGoesItsOwnWay() {
        QFETCH(QString, program);
        QFETCH(int, answer);
        QFETCH(QString, call);
        QFETCH(bool, replaced);
        QFETCH(QString, message);
        TDistSim dist;
        dist.AddFile(QStringLiteral("LokraAdmin"), QStringLiteral("1.10.0"), QStringLiteral("lokraadmin"),
                     QStringLiteral("1.10.0"));
        TLokraMobileSimProcess mobile;
        pointAt(dist.HostName(), mobile.HostName());
        QTemporaryDir folder;
        TTestBrowse browse;
        QVERIFY(browse.WriteProgram(folder));
        TScriptedMessageBoxScope box;
        box->Answers = {TZelModalResult(answer)};
        // The versions are the same for every row. Only the program name and the answer decide
        // which path is taken.
        browse.UpgradeProgram({"Lokra", program, "1.0.0", true, "1.10.0", true});
        // The question comes first for every program, including an unknown one, which is refused
        // only afterwards.
        QCOMPARE(box->Shown.value(0), QStringLiteral("Är du säker?"));
        QCOMPARE(box->Shown.mid(1), message.isEmpty() ? QStringList() : QStringList{message});
        // Each of the two mobile operations must be received exactly when it is the row's call.
        // The other rows call neither.
        for (const char* operation : {"LokraDownloadNewVersion", "LokraWebServiceUpgrade"})
            QCOMPARE(mobile.Received(QLatin1String(operation)), call == QLatin1String(operation));
        // Only LokraAdmin with a yes replaces the file. Otherwise it still carries 1.0.0.
        QCOMPARE(GetFileVersionText(browse.ProgramPath), replaced ? QStringLiteral("1.10.0") : QStringLiteral("1.0.0"));
    }

    void aSlowDownloadShowsProgressAndCanBeCancelled() {
        // The "slow" fault and a 200 KiB file keep the download running long enough for the
        // progress dialog to appear.
        TDistSim dist({QStringLiteral("slow")});
        dist.AddFile(QStringLiteral("LokraAdmin"), QStringLiteral("1.10.0"), QStringLiteral("lokraadmin"),
                     QStringLiteral("1.10.0"), 200 * 1024);
        QTemporaryDir folder;
        TTestBrowse browse;
        browse.show();
        // The single shot fires while Download waits and processes events. It clicks the dialog's
        // only button, if the dialog is shown by then.
        QTimer::singleShot(600, &browse, [&] {
            if (auto* progress = browse.findChild<QProgressDialog*>(QStringLiteral("ProgressDownload")))
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        });
        const QString target = folder.filePath(QStringLiteral("LokraAdmin1.10.0"));
        QVERIFY(!browse.Download(dist.HostName() + QStringLiteral("/files/LokraAdmin/1.10.0/lokraadmin"), target,
                                 QStringLiteral("1.10.0")));
        // A cancelled download returns false and leaves no partial file in the target folder.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // Services that take the calls and never answer: each window's command
    // shows the progress window while it waits, and its "Avbryt" ends the
    // command's calls at once, the first one sent and the rest never, with a
    // message that says so; the window stays and serves the next command.
    void aStalledServiceCanBeCancelled_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("cancelled");  // the call the message names
        QTest::newRow("Versioner") << "versions"
                                   << "LokraVersionName";
        QTest::newRow("fellogg") << "error log"
                                 << "LokraGetErrorLog";
        QTest::newRow("Uppgradera") << "upgrade"
                                    << "GetZelDistProjectVersions";
    }
    void aStalledServiceCanBeCancelled() {
        QFETCH(QString, command);
        QFETCH(QString, cancelled);
        TDistSim dist({QStringLiteral("stall")});
        TLokraMobileSimProcess mobile;
        // The mobile simulator takes calls and never answers. "errorLog" is what the error-log
        // command must show once answers resume.
        mobile.Configure({{"fail", QJsonArray{"stall"}}, {"errorLog", "Loggen"}});
        pointAt(dist.HostName(), mobile.HostName());
        TScriptedMessageBoxScope box;
        int cancels = 0;
        // Every 20 ms, the timer clicks "Avbryt" on each visible progress window and counts the
        // clicks. One click per command shows that one window served all its calls.
        QTimer clicker;
        connect(&clicker, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String(TZelSoapCallProgress::WindowName) && window->isVisible()) {
                    ++cancels;
                    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ButtonCancel")), Qt::LeftButton);
                }
        });
        clicker.start(20);
        TFormDebug debug;
        TTestBrowse browse;
        const auto run = [&] {
            if (command == u"versions") QTest::mouseClick(debug.ButtonVersions, Qt::LeftButton);
            if (command == u"error log") QTest::mouseClick(debug.Button1, Qt::LeftButton);
            if (command == u"upgrade") browse.ReloadVersions();
        };
        // The upgrade window runs its command when shown. The debug window's commands run only
        // when clicked.
        QWidget& window = command == u"upgrade" ? static_cast<QWidget&>(browse) : debug;
        window.show();
        if (command == u"upgrade") QCoreApplication::processEvents();  // showing the window loads it
        else run();
        QCOMPARE(cancels, 1);
        const QString message = command == u"upgrade" ? browse.LabelServiceError->text() : box->Shown.value(0);
        // The message names the call that was cancelled, as "Anropet <call> ... misslyckades:
        // avbröts av användaren".
        QVERIFY2(message.startsWith(QStringLiteral("Anropet ") + cancelled) &&
                     message.endsWith(QStringLiteral("misslyckades: avbröts av användaren")),
                 qPrintable(message));
        // The mobile simulator must have received exactly one request for each command.
        QCOMPARE(mobile.Requests().size(), 1);  // the rest were never sent
        QVERIFY(window.isVisible());

        // Answered now, the same command fills the window.
        clicker.stop();
        // Both simulators answer again, so the same command must now complete in the window that
        // stayed open.
        mobile.Configure({{"fail", QJsonArray{}}});
        dist.SetFaults({});
        box->Shown.clear();
        run();
        // Only the error-log command shows a message, the log text itself. The versions grids must
        // be complete: 4 rows in the debug window and 5 in the upgrade window.
        if (command == u"error log") QCOMPARE(box->Shown, QStringList{"Loggen"});
        else QVERIFY2(box->Shown.isEmpty(), qPrintable(box->Shown.join(u'\n')));
        if (command == u"versions") QCOMPARE(debug.StringGridVersions->rowCount(), 4);
        if (command == u"upgrade") QCOMPARE(browse.StringGridVersions->rowCount(), 5);
    }

    // A call that a timer makes while another waits nests inside it: "Avbryt"
    // ends both, not only the inner one.
    void aNestedCallIsCancelledWithTheOneItWaitsIn() {
        TLokraMobileSimProcess mobile;
        mobile.Configure({{"fail", QJsonArray{"stall"}}});
        // The distribution host is closed, so only the stalling mobile simulator is involved.
        pointAt(QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort()), mobile.HostName());
        QWidget window;
        window.show();
        // Returns the error's message, or an empty string if the call succeeded, so both calls can
        // be checked for the cancellation text.
        const auto call = [] {
            try {
                GetLokraWebService(false)->LokraVersionName();
            } catch (const EZelError& e) {
                return e.Message();
            }
            return QString();
        };
        QString inner;
        QString outer;
        {
            // The outer call waits inside this progress scope. After 100 ms a timer makes the
            // inner call, and 300 ms later another timer clicks "Avbryt" once on the visible
            // progress window.
            const TZelSoapCallProgress progress(&window, QStringLiteral("Väntar"));
            QTimer::singleShot(100, &window, [&] {
                QTimer::singleShot(300, &window, [&] {
                    for (QWidget* dialog : QApplication::topLevelWidgets())
                        if (dialog->objectName() == QLatin1String(TZelSoapCallProgress::WindowName) &&
                            dialog->isVisible())
                            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonCancel")),
                                              Qt::LeftButton);
                });
                inner = call();
            });
            outer = call();
        }
        QVERIFY2(inner.endsWith(QStringLiteral("avbröts av användaren")), qPrintable(inner));
        QVERIFY2(outer.endsWith(QStringLiteral("avbröts av användaren")), qPrintable(outer));
        // Both calls reached the simulator before the cancel: the outer one and the one nested
        // inside it.
        QCOMPARE(mobile.Requests().size(), 2);
    }

    void onlyHttpsOrTheLoopbackIsDownloadedFrom() {
        const std::pair<const char*, bool> cases[] = {
            {"https://dist.zel.example/f", true}, {"http://127.0.0.1:8080/f", true},
            {"http://localhost/f", true},         {"http://[::1]/f", true},
            {"http://dist.zel.example/f", false}, {"ftp://127.0.0.1/f", false},
            {"http://10.0.0.1/f", false},         {"file:///etc/passwd", false},
        };
        for (const auto& [url, allowed] : cases)
            QVERIFY2(TZelDownload::AllowedURL(QUrl(QString::fromLatin1(url))) == allowed, url);
        TZelDownload download;
        // Run refuses a plain-http, non-loopback URL and reports "endast https" in LastError.
        QVERIFY(!download.Run(QStringLiteral("http://dist.zel.example/f"), QDir::temp().filePath(QStringLiteral("x"))));
        QVERIFY(download.LastError().contains(QStringLiteral("endast https")));
    }
};

#include "FormZelDistBrowseLokraAdminTest.moc"
QTEST_MAIN(TestFormZelDistBrowseLokraAdmin)
