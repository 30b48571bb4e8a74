// The settings window against a fresh product database, with the keyring in
// memory, and the pen-form service window against a fake systemd and a
// configuration folder of the test's own.
#include "LokraAdmin/App/FormZelSettingsLokraAdmin.h"
#include "LokraAdmin/App/FormZelSettingsLokraPenFormService.h"
#include "LokraAdmin/Manual/LokraManual.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSecretStore.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Forms/FormZelHelp.h"
#include "Zel/Forms/ZelHelp.h"
#include "Zel/ServiceManager/ZelServiceManager.h"

#include "tests/support/FakeSystemd.h"
#include "tests/support/ProductTestDatabases.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <memory>
#include <sys/stat.h>

namespace {
// Unit name, configuration file name and mail-password file name shared by the pen-form tests; the
// last two are file names inside the configuration folder.
const QString kUnit = QStringLiteral("ServiceLokraPenForm.service");
const QString kConf = QStringLiteral("penform.conf");
const QString kSecret = QStringLiteral("penform-mail.secret");

// The pen-form service's configuration folder as the package makes it, in a
// temporary folder that the program is pointed at for the test's lifetime.
class TPenFormConfigFolder {
public:
    // Members are built in declaration order, so the temporary folder exists before its path is
    // written, and mAccess exists before mUse is given it.
    TPenFormConfigFolder() : mAccess(std::make_shared<TZelMemorySettings>()), mUse(mAccess) {
        mAccess->WriteSetting(QStringLiteral("LokraPenFormServiceConfigFolder"), mFolder.path());
        mAccess->WriteSetting(QStringLiteral("LokraPenFormServiceUnitName"), kUnit);
    }
    QString Path(const QString& name) const { return mFolder.filePath(name); }
    // The default modes give the owner and group write access; the write-access tests pass
    // narrower modes to take that away.
    void WriteConfig(const QString& text, int mode = 0664) { write(kConf, text, mode); }
    void WriteSecret(const QString& text, int mode = 0620) { write(kSecret, text, mode); }
    // The open is not checked, so a file that is missing or unreadable reads as an empty string.
    QString Read(const QString& name) const {
        QFile file(Path(name));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
    // Inode, owner, group and mode of a file.
    QVariant Identity(const QString& name) const {
        // Zero-initialised, so a failed stat yields all zeros. Comparing these values before and
        // after a save tells a file rewritten in place from one that was replaced.
        struct stat st {};
        ::stat(QFile::encodeName(Path(name)).constData(), &st);
        return QVariantList{qulonglong(st.st_ino), uint(st.st_uid), uint(st.st_gid), uint(st.st_mode)};
    }

private:
    // QVERIFY returns from this void helper on failure. chmod runs after the write so the file
    // ends with exactly the given mode, whatever the process umask would have given it.
    void write(const QString& name, const QString& text, int mode) {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        QVERIFY(::chmod(QFile::encodeName(Path(name)).constData(), mode_t(mode)) == 0);
    }

    QTemporaryDir mFolder;
    std::shared_ptr<TZelMemorySettings> mAccess;
    // mUse is handed mAccess and is the member through which the test folder and unit name become
    // the program's settings.
    TZelSettingsAccessOverride mUse;
};

// Runs the dialog modally; whileOpen acts on it, then closes it with a button.
void runDialog(QDialog& dialog, const std::function<void()>& whileOpen) {
    // A zero-delay timer runs whileOpen once exec's event loop has started, so it acts on the
    // shown dialog. whileOpen must close the dialog or exec never returns. Using the dialog as
    // context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, whileOpen);
    dialog.exec();
}
}  // namespace

class TestFormZelSettingsLokraAdmin : public QObject {
    Q_OBJECT
    QTemporaryDir mUserSettings;
    QTemporaryDir mSystemSettings;
    std::unique_ptr<TProductTestDatabases> mDatabase;
    // In-memory keyring, replaced before every test so that Refuse and stored passwords never
    // carry over.
    std::shared_ptr<TZelMemorySecretStore> mSecrets;
    std::unique_ptr<TFakeSystemd> mSystemd;

    // Joins the codes 5, 11 and 12 in code order, for example "5=0 11=1 12=35". The tests below
    // show 5 following the every-reading box, 11 the with-level box and 12 the level.
    QString approvalRows() {
        return mDatabase->Value(QStringLiteral(
            "select string_agg(ReCalculationTypeCode||'='||Later, ' ' order by ReCalculationTypeCode) "
            "from ReCalculateLater where ReCalculationTypeCode in (5,11,12)"));
    }

private slots:
    void initTestCase() {
        // QSettings in both scopes writes into the temporary folders, so no test reads or changes
        // the real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mUserSettings.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, mSystemSettings.path());
        mDatabase = std::make_unique<TProductTestDatabases>(QStringLiteral("settings"));
        QVERIFY(mDatabase->ConnectAsProgram());
        mSystemd = std::make_unique<TFakeSystemd>();
        // Service-manager calls from the forms go to the fake systemd's bus instead of the system
        // one.
        SetZelServiceManagerBus(mSystemd->BusAddress());
    }
    void cleanupTestCase() {
        // Global hooks are undone so nothing after this test case uses the memory keyring or the
        // fake bus.
        SetZelSecretStore(nullptr);
        SetZelServiceManagerBus(QString());
    }
    void init() {
        // Runs before each test. The global settings are freed so the next GlobalSettings() reads
        // anew, the stored QSettings are cleared, a new keyring is installed, the approval rows
        // are emptied so approvalRows shows only this test's writes, and the web service is
        // dropped so it is rebuilt from the settings.
        FreeGlobalSettings();
        QSettings(GetCompanyName(), GetProgramName()).clear();
        mSecrets = std::make_shared<TZelMemorySecretStore>();
        SetZelSecretStore(mSecrets);
        mDatabase->Execute(QStringLiteral("delete from ReCalculateLater"));
        DropLokraWebService();
    }

    void okStoresEverySettingAndTheNextCallGoesToTheNewHost() {
        // The web service URL is taken before the form opens, so the change of host after OK can
        // be shown.
        const QString oldURL = GetLokraWebService(false)->URL().toString();
        std::unique_ptr<TFormZelSettingsLokraAdmin> form(CreateZelSettingsForm<TFormZelSettingsLokraAdmin>(nullptr));
        // Starts at "?" so an empty result proves that the lambda read an empty field, not that it
        // never ran.
        QString shownLevel = QStringLiteral("?");
        runDialog(*form, [&] {
            shownLevel = form->ZelEditApprovalLevel->text();
            form->CheckBoxNeedApprovalWithLevel->setChecked(true);
            form->ZelEditApprovalLevel->setText(QStringLiteral("35"));
            form->EditLokraWebServiceHost->setText(QStringLiteral("http://127.0.0.1:9"));
            form->EditProxyServer->setText(QStringLiteral("proxy.kommun.se"));
            form->ZelEditProxyPort->setText(QStringLiteral("3128"));
            form->EditProxyPassword->setText(QStringLiteral("hemligt"));
            form->EditPenFormServiceSettingsUserName->setText(QStringLiteral("penform"));
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        QCOMPARE(shownLevel, QString());  // no level stored yet
        // Traced: the every-reading box stays unchecked (5=0), the with-level box is checked
        // (11=1) and the typed level is 35 (12=35).
        QCOMPARE(approvalRows(), QStringLiteral("5=0 11=1 12=35"));
        TZelSettings& settings = GlobalSettings();
        QCOMPARE(settings.Value(QStringLiteral("LokraProxyServer")), QStringLiteral("proxy.kommun.se"));
        QCOMPARE(settings.GetSettingAsIntegerNoDefault(QStringLiteral("LokraProxyPort")), 3128);
        QCOMPARE(settings.Value(QStringLiteral("LokraPenFormServiceSettingsUserName")), QStringLiteral("penform"));
        // The password is in the keyring only.
        QCOMPARE(settings.Value(QStringLiteral("LokraProxyPassword")), QString());
        // The password is read back through the keyring, while the plain setting checked just
        // above it is empty.
        QCOMPARE(ReadSecretSetting(settings, QStringLiteral("LokraProxyPassword")), QStringLiteral("hemligt"));
        QVERIFY(form->EditProxyPassword->echoMode() == QLineEdit::Password);
        QVERIFY(oldURL != GetLokraWebService(false)->URL().toString());
        // The new host is combined with the web service path, giving the full URL that the next
        // call uses.
        QCOMPARE(GetLokraWebService(false)->URL().toString(),
                 QStringLiteral("http://127.0.0.1:9/LokraWebService/WebServiceLokra.asmx"));

        // Shown again as stored; an empty level is stored as -1.
        QString shown;
        // The same form object is opened again, so this run shows what it reloads from the stored
        // values.
        runDialog(*form, [&] {
            shown = form->ZelEditApprovalLevel->text() + u'|' + form->EditProxyPassword->text() + u'|' +
                    form->ZelEditProxyPort->text();
            form->ZelEditApprovalLevel->clear();
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        QCOMPARE(shown, QStringLiteral("35|hemligt|3128"));
        QCOMPARE(approvalRows(), QStringLiteral("5=0 11=1 12=-1"));
    }

    void everyReadingApprovedDisablesTheLevel() {
        std::unique_ptr<TFormZelSettingsLokraAdmin> form(CreateZelSettingsForm<TFormZelSettingsLokraAdmin>(nullptr));
        QList<bool> enabled;
        runDialog(*form, [&] {
            enabled << form->ZelEditApprovalLevel->isEnabled();
            // Clicking checks the every-reading box. In the same step the level edit and the
            // with-level box become disabled.
            QTest::mouseClick(form->CheckBoxNeedApproval, Qt::LeftButton);
            enabled << form->ZelEditApprovalLevel->isEnabled() << form->CheckBoxNeedApprovalWithLevel->isEnabled();
            // Letters are refused as they are typed.
            QTest::keyClicks(form->ZelEditApprovalLevel, QStringLiteral("x"));
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        // Traced: the level starts enabled and both controls are disabled after the click. The
        // stored result is 5=1, 11=0 and, with the level ignored, 12=-1.
        QCOMPARE(enabled, QList<bool>({true, false, false}));
        QCOMPARE(approvalRows(), QStringLiteral("5=1 11=0 12=-1"));
    }

    void aPasswordLeftInTheSettingsMovesToTheKeyring() {
        // A plain-text password is written straight into the stored settings before the form
        // exists.
        QSettings(GetCompanyName(), GetProgramName()).setValue(QStringLiteral("LokraProxyPassword"), QStringLiteral("gammalt"));
        std::unique_ptr<TFormZelSettingsLokraAdmin> form(CreateZelSettingsForm<TFormZelSettingsLokraAdmin>(nullptr));
        QString shown;
        runDialog(*form, [&] {
            shown = form->EditProxyPassword->text();
            // Cancel saves nothing, so the checks after it show that the password was moved to the
            // keyring when the form loaded.
            QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
        });
        QCOMPARE(shown, QStringLiteral("gammalt"));
        QCOMPARE(QSettings(GetCompanyName(), GetProgramName()).value(QStringLiteral("LokraProxyPassword")).toString(),
                 QString());
        QCOMPARE(ReadSecretSetting(GlobalSettings(), QStringLiteral("LokraProxyPassword")), QStringLiteral("gammalt"));
    }

    void f1OpensTheSettingsPageOfTheManualOverTheDialog() {
        // The manual's folder is installed as help, so F1 has pages to open.
        InstallZelHelp(LokraManualFolder());
        std::unique_ptr<TFormZelSettingsLokraAdmin> form(CreateZelSettingsForm<TFormZelSettingsLokraAdmin>(nullptr));
        QString page;
        bool modal = false;
        runDialog(*form, [&] {
            QTest::keyClick(form->EditProxyServer, Qt::Key_F1);
            TFormZelHelp& help = ZelHelpWindow();
            // The page counts only if the help window is actually visible.
            page = help.isVisible() ? help.CurrentPage() : QString();
            modal = help.windowModality() == Qt::ApplicationModal;
            help.close();
            QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
        });
        QCOMPARE(page, QStringLiteral("installningar.html"));
        QVERIFY(modal);
    }

    void aKeyringThatRefusesKeepsTheWindowOpenWithItsReason() {
        TScriptedMessageBoxScope box;
        std::unique_ptr<TFormZelSettingsLokraAdmin> form(CreateZelSettingsForm<TFormZelSettingsLokraAdmin>(nullptr));
        bool stillOpen = false;
        runDialog(*form, [&] {
            // Refuse is set only once the form has loaded, so loading works and only saving meets
            // the refusal.
            mSecrets->Refuse = true;
            form->EditProxyServer->setText(QStringLiteral("proxy.kommun.se"));
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
            // If the window is still visible after OK, the save was abandoned.
            stillOpen = form->isVisible();
            QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
        });
        QVERIFY(stillOpen);
        QCOMPARE(box->Shown, QStringList{QStringLiteral("Nyckelringen är låst")});
        // The proxy server is not stored either, so a keyring refusal keeps the save from writing
        // any setting.
        QCOMPARE(GlobalSettings().Value(QStringLiteral("LokraProxyServer")), QString());
    }

    void penFormServiceWindowShowsAndControlsTheService_data() {
        QTest::addColumn<QString>("activeState");  // empty: no such unit
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("stop");
        // Each row maps a unit state to the status text shown and to which buttons are enabled.
        // "activating" enables neither button.
        QTest::newRow("not installed") << "" << "Ej installerad" << false << false;
        QTest::newRow("stopped") << "inactive" << "Stoppad" << true << false;
        QTest::newRow("running") << "active" << "Kör" << false << true;
        QTest::newRow("starting") << "activating" << "Startas" << false << false;
    }
    void penFormServiceWindowShowsAndControlsTheService() {
        QFETCH(QString, activeState);
        QFETCH(QString, status);
        QFETCH(bool, start);
        QFETCH(bool, stop);
        // In the not-installed row the fake knows other units, including kUnit, but the settings
        // name "Finns.inte", which it does not know. That shows the window asks about the unit
        // named in the settings.
        const QString unit = activeState.isEmpty() ? QStringLiteral("Saknas.service") : kUnit;
        mSystemd->SetUnit(unit, activeState.isEmpty() ? QStringLiteral("inactive") : activeState);
        if (activeState.isEmpty()) mSystemd->SetUnit(kUnit, QStringLiteral("inactive"));
        TZelMemorySettings access;
        access.WriteSetting(QStringLiteral("LokraPenFormServiceUnitName"), unit == kUnit ? kUnit : QStringLiteral("Finns.inte"));
        // The deleter does nothing because access lives on the stack. useUnit is declared after
        // access, so it is destroyed first.
        TZelSettingsAccessOverride useUnit(std::shared_ptr<IZelSettingsAccess>(&access, [](IZelSettingsAccess*) {}));
        std::unique_ptr<TFormZelSettingsLokraPenFormService> form(
            CreateZelSettingsForm<TFormZelSettingsLokraPenFormService>(nullptr));
        form->show();
        QCOMPARE(form->EditPenFormServiceStatus->text(), status);
        QCOMPARE(form->ButtonStartService->isEnabled(), start);
        QCOMPARE(form->ButtonStopService->isEnabled(), stop);
        // The effective user name field shows the account the program runs as, whatever the unit's
        // state.
        QCOMPARE(form->EditEffectiveUserName->text(), GetAccountName());
        if (start || stop) {
            // Only a row with an enabled button clicks it: start should leave the unit active,
            // stop should leave it inactive, and the status and Start button follow.
            QTest::mouseClick(start ? form->ButtonStartService : form->ButtonStopService, Qt::LeftButton);
            QCOMPARE(mSystemd->ActiveState(kUnit), start ? QStringLiteral("active") : QStringLiteral("inactive"));
            QCOMPARE(form->EditPenFormServiceStatus->text(), start ? QStringLiteral("Kör") : QStringLiteral("Stoppad"));
            QCOMPARE(form->ButtonStartService->isEnabled(), !start);
        }
    }

    void aRefusedStartIsShownAndTheStateStays() {
        TScriptedMessageBoxScope box;
        mSystemd->SetUnit(kUnit, QStringLiteral("inactive"));
        // The fake refuses control only around the click, so the next test finds it working again.
        mSystemd->SetRefuseControl(true);
        std::unique_ptr<TFormZelSettingsLokraPenFormService> form(
            CreateZelSettingsForm<TFormZelSettingsLokraPenFormService>(nullptr));
        form->show();
        QTest::mouseClick(form->ButtonStartService, Qt::LeftButton);
        mSystemd->SetRefuseControl(false);
        // The refusal is reported with the text for EACCES, and the status still reads stopped.
        QCOMPARE(box->Shown, QStringList{ServiceErrorText(EACCES)});
        QCOMPARE(form->EditPenFormServiceStatus->text(), QStringLiteral("Stoppad"));
    }

    void okWritesTheServicesConfigurationInPlace() {
        TPenFormConfigFolder folder;
        // The file has a Job0 section the form edits and a Service section it does not touch.
        folder.WriteConfig(
            QStringLiteral("[Job0]\nServiceUserName=lokra-penform\nMailServer=imap.kommun.se\n"
                           "[Service]\nOther=kept\n"));
        folder.WriteSecret(QStringLiteral("gammalt"));
        // The files' identities are recorded before the form touches them, for the in-place check
        // after OK.
        const QList<QVariant> before = {folder.Identity(kConf), folder.Identity(kSecret)};
        // These registered program settings are expected to be copied into Job0 when OK is
        // pressed.
        GlobalSettings().RegisterSetting(QStringLiteral("PDFFilePath"), QStringLiteral("/srv/pdf"));
        GlobalSettings().RegisterSetting(QStringLiteral("LokraWebServiceHostName"), QStringLiteral("lokra.kommun.se"));
        GlobalSettings().RegisterSetting(QStringLiteral("LokraWebServicePath"), QStringLiteral("/ws"));
        std::unique_ptr<TFormZelSettingsLokraPenFormService> form(
            CreateZelSettingsForm<TFormZelSettingsLokraPenFormService>(nullptr));
        QString shown;
        runDialog(*form, [&] {
            // Captures the loaded values: server from the file, "saknas" for the absent mail user
            // name, the service user, an empty password edit, and no write-access notice.
            shown = QStringList{form->EditMailServer->text(), form->EditMailUserName->text(),
                                form->EditServiceUserName->text(), form->EditMailPassword->text(),
                                form->LabelWriteAccess->isVisible() ? QStringLiteral("notice") : QString()}
                        .join(u'|');
            form->EditMailFullName->setText(QStringLiteral("Mätaravläsning, Kommunen"));
            form->EditMailPassword->setText(QStringLiteral("imap-lösen"));
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        QCOMPARE(shown, QStringLiteral("imap.kommun.se|saknas|lokra-penform||"));
        // The file is read back as an INI file, the same format that gives the Job0/ and Service/
        // keys.
        const QSettings conf(folder.Path(kConf), QSettings::IniFormat);
        QCOMPARE(conf.value(QStringLiteral("Job0/MailFullName")).toString(),
                 QStringLiteral("Mätaravläsning, Kommunen"));
        QCOMPARE(conf.value(QStringLiteral("Job0/PDFFilePath")).toString(), QStringLiteral("/srv/pdf"));
        QCOMPARE(conf.value(QStringLiteral("Job0/LokraWebServiceHostName")).toString(),
                 QStringLiteral("lokra.kommun.se"));
        QCOMPARE(conf.value(QStringLiteral("Job0/ServiceUserName")).toString(), QStringLiteral("lokra-penform"));
        // A key the form does not own survives the save.
        QCOMPARE(conf.value(QStringLiteral("Service/Other")).toString(), QStringLiteral("kept"));
        QCOMPARE(folder.Read(kSecret), QStringLiteral("imap-lösen"));
        // The same files, owners and modes: written in place.
        QCOMPARE((QList<QVariant>{folder.Identity(kConf), folder.Identity(kSecret)}), before);

        // Shown again without the password; an empty password edit keeps it.
        runDialog(*form, [&] {
            shown = form->EditMailPassword->text() + u'|' + form->EditMailFullName->text();
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        // The password edit comes back empty while the full name is reloaded. OK with that empty
        // edit leaves the secret file as it was.
        QCOMPARE(shown, QStringLiteral("|Mätaravläsning, Kommunen"));
        QCOMPARE(folder.Read(kSecret), QStringLiteral("imap-lösen"));
    }

    void aUserWhoMayNotWriteIsToldAndNothingIsWritten_data() {
        QTest::addColumn<int>("confMode");  // 0: no configuration file
        QTest::addColumn<int>("secretMode");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("mayWriteConfig");
        // Rows: no configuration file, a read-only configuration file, and a read-only password
        // file. Each gives a notice text, and only the last allows the configuration to be
        // written.
        QTest::newRow("no configuration") << 0 << 0620 << "penform.conf finns inte." << false;
        QTest::newRow("configuration read-only") << 0444 << 0620 << "bara medlemmar i gruppen" << false;
        QTest::newRow("password read-only") << 0664 << 0440 << "E-postlösenordet kan inte ändras" << true;
    }
    void aUserWhoMayNotWriteIsToldAndNothingIsWritten() {
        QFETCH(int, confMode);
        QFETCH(int, secretMode);
        QFETCH(QString, notice);
        QFETCH(bool, mayWriteConfig);
        TPenFormConfigFolder folder;
        // A mode of 0 means no configuration file is written.
        if (confMode) folder.WriteConfig(QStringLiteral("[Job0]\nMailServer=imap.kommun.se\n"), confMode);
        folder.WriteSecret(QStringLiteral("gammalt"), secretMode);
        std::unique_ptr<TFormZelSettingsLokraPenFormService> form(
            CreateZelSettingsForm<TFormZelSettingsLokraPenFormService>(nullptr));
        QString label;
        QList<bool> state;
        runDialog(*form, [&] {
            label = form->LabelWriteAccess->isVisible() ? form->LabelWriteAccess->text() : QString();
            // Expected in every row: OK is enabled only when the configuration may be written, the
            // server edit is read-only otherwise, and the password edit is always read-only.
            state = {form->ButtonOK->isEnabled(), form->EditMailServer->isReadOnly(),
                     form->EditMailPassword->isReadOnly()};
            // Edits are typed even where the fields are read-only, to show that none of them reach
            // the files.
            form->EditMailServer->setText(QStringLiteral("ny.kommun.se"));
            form->EditMailPassword->setText(QStringLiteral("nytt"));
            QTest::mouseClick(mayWriteConfig ? form->ButtonOK : form->ButtonCancel, Qt::LeftButton);
            // Closes the dialog with Cancel if the click above left it open.
            if (form->isVisible()) QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
        });
        QVERIFY2(label.contains(notice), qPrintable(label));
        QCOMPARE(state, (QList<bool>{mayWriteConfig, !mayWriteConfig, true}));
        // The secret file keeps its old content in all three rows.
        QCOMPARE(folder.Read(kSecret), QStringLiteral("gammalt"));
        // Only with a configuration file present is the server checked; it changes only in the row
        // where the configuration may be written.
        if (confMode)
            QCOMPARE(
                QSettings(folder.Path(kConf), QSettings::IniFormat).value(QStringLiteral("Job0/MailServer")).toString(),
                mayWriteConfig ? QStringLiteral("ny.kommun.se") : QStringLiteral("imap.kommun.se"));
    }
};

#include "FormZelSettingsLokraAdminTest.moc"
QTEST_MAIN(TestFormZelSettingsLokraAdmin)
