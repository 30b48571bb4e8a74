// The settings window against a fresh product database, with the keyring in
// memory, and the pen-form service window against a fake systemd.
#include "LokraAdmin/App/FormZelSettingsLokraAdmin.h"
#include "LokraAdmin/App/FormZelSettingsLokraPenFormService.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSecretStore.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/ServiceManager/ZelServiceManager.h"

#include "tests/support/FakeSystemd.h"
#include "tests/support/ProductTestDatabases.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
const QString kUnit = QStringLiteral("ServiceLokraPenForm.service");

// Runs the dialog modally; whileOpen acts on it, then closes it with a button.
void runDialog(QDialog& dialog, const std::function<void()>& whileOpen) {
    QTimer::singleShot(0, &dialog, whileOpen);
    dialog.exec();
}
}  // namespace

class TestFormZelSettingsLokraAdmin : public QObject {
    Q_OBJECT
    QTemporaryDir mUserSettings;
    QTemporaryDir mSystemSettings;
    std::unique_ptr<TProductTestDatabases> mDatabase;
    std::shared_ptr<TZelMemorySecretStore> mSecrets;
    std::unique_ptr<TFakeSystemd> mSystemd;

    QString approvalRows() {
        return mDatabase->Value(QStringLiteral(
            "select string_agg(ReCalculationTypeCode||'='||Later, ' ' order by ReCalculationTypeCode) "
            "from ReCalculateLater where ReCalculationTypeCode in (5,11,12)"));
    }

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mUserSettings.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, mSystemSettings.path());
        mDatabase = std::make_unique<TProductTestDatabases>(QStringLiteral("settings"));
        QVERIFY(mDatabase->ConnectAsProgram());
        mSystemd = std::make_unique<TFakeSystemd>();
        SetZelServiceManagerBus(mSystemd->BusAddress());
    }
    void cleanupTestCase() {
        SetZelSecretStore(nullptr);
        SetZelServiceManagerBus(QString());
    }
    void init() {
        FreeGlobalSettings();
        QSettings(GetCompanyName(), GetProgramName()).clear();
        mSecrets = std::make_shared<TZelMemorySecretStore>();
        SetZelSecretStore(mSecrets);
        mDatabase->Execute(QStringLiteral("delete from ReCalculateLater"));
        DropLokraWebService();
    }

    void okStoresEverySettingAndTheNextCallGoesToTheNewHost() {
        const QString oldURL = GetLokraWebService(false)->URL().toString();
        std::unique_ptr<TFormZelSettingsLokraAdmin> form(CreateZelSettingsForm<TFormZelSettingsLokraAdmin>(nullptr));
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
        QCOMPARE(approvalRows(), QStringLiteral("5=0 11=1 12=35"));
        TZelSettings& settings = GlobalSettings();
        QCOMPARE(settings.Value(QStringLiteral("LokraProxyServer")), QStringLiteral("proxy.kommun.se"));
        QCOMPARE(settings.GetSettingAsIntegerNoDefault(QStringLiteral("LokraProxyPort")), 3128);
        QCOMPARE(settings.Value(QStringLiteral("LokraPenFormServiceSettingsUserName")), QStringLiteral("penform"));
        // The password is in the keyring only.
        QCOMPARE(settings.Value(QStringLiteral("LokraProxyPassword")), QString());
        QCOMPARE(ReadSecretSetting(settings, QStringLiteral("LokraProxyPassword")), QStringLiteral("hemligt"));
        QVERIFY(form->EditProxyPassword->echoMode() == QLineEdit::Password);
        QVERIFY(oldURL != GetLokraWebService(false)->URL().toString());
        QCOMPARE(GetLokraWebService(false)->URL().toString(),
                 QStringLiteral("http://127.0.0.1:9/LokraWebService/WebServiceLokra.asmx"));

        // Shown again as stored; an empty level is stored as -1.
        QString shown;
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
            QTest::mouseClick(form->CheckBoxNeedApproval, Qt::LeftButton);
            enabled << form->ZelEditApprovalLevel->isEnabled() << form->CheckBoxNeedApprovalWithLevel->isEnabled();
            // Letters are refused as they are typed.
            QTest::keyClicks(form->ZelEditApprovalLevel, QStringLiteral("x"));
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        QCOMPARE(enabled, QList<bool>({true, false, false}));
        QCOMPARE(approvalRows(), QStringLiteral("5=1 11=0 12=-1"));
    }

    void aPasswordLeftInTheSettingsMovesToTheKeyring() {
        QSettings(GetCompanyName(), GetProgramName()).setValue(QStringLiteral("LokraProxyPassword"), QStringLiteral("gammalt"));
        std::unique_ptr<TFormZelSettingsLokraAdmin> form(CreateZelSettingsForm<TFormZelSettingsLokraAdmin>(nullptr));
        QString shown;
        runDialog(*form, [&] {
            shown = form->EditProxyPassword->text();
            QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
        });
        QCOMPARE(shown, QStringLiteral("gammalt"));
        QCOMPARE(QSettings(GetCompanyName(), GetProgramName()).value(QStringLiteral("LokraProxyPassword")).toString(),
                 QString());
        QCOMPARE(ReadSecretSetting(GlobalSettings(), QStringLiteral("LokraProxyPassword")), QStringLiteral("gammalt"));
    }

    void aKeyringThatRefusesKeepsTheWindowOpenWithItsReason() {
        TScriptedMessageBoxScope box;
        std::unique_ptr<TFormZelSettingsLokraAdmin> form(CreateZelSettingsForm<TFormZelSettingsLokraAdmin>(nullptr));
        bool stillOpen = false;
        runDialog(*form, [&] {
            mSecrets->Refuse = true;
            form->EditProxyServer->setText(QStringLiteral("proxy.kommun.se"));
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
            stillOpen = form->isVisible();
            QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
        });
        QVERIFY(stillOpen);
        QCOMPARE(box->Shown, QStringList{QStringLiteral("Nyckelringen är låst")});
        QCOMPARE(GlobalSettings().Value(QStringLiteral("LokraProxyServer")), QString());
    }

    void penFormServiceWindowShowsAndControlsTheService_data() {
        QTest::addColumn<QString>("activeState");  // empty: no such unit
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("stop");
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
        const QString unit = activeState.isEmpty() ? QStringLiteral("Saknas.service") : kUnit;
        mSystemd->SetUnit(unit, activeState.isEmpty() ? QStringLiteral("inactive") : activeState);
        if (activeState.isEmpty()) mSystemd->SetUnit(kUnit, QStringLiteral("inactive"));
        TZelMemorySettings access;
        access.WriteSetting(QStringLiteral("LokraPenFormServiceUnitName"), unit == kUnit ? kUnit : QStringLiteral("Finns.inte"));
        TZelSettingsAccessOverride useUnit(std::shared_ptr<IZelSettingsAccess>(&access, [](IZelSettingsAccess*) {}));
        std::unique_ptr<TFormZelSettingsLokraPenFormService> form(
            CreateZelSettingsForm<TFormZelSettingsLokraPenFormService>(nullptr));
        form->show();
        QCOMPARE(form->EditPenFormServiceStatus->text(), status);
        QCOMPARE(form->ButtonStartService->isEnabled(), start);
        QCOMPARE(form->ButtonStopService->isEnabled(), stop);
        QCOMPARE(form->EditEffectiveUserName->text(), GetAccountName());
        if (start || stop) {
            QTest::mouseClick(start ? form->ButtonStartService : form->ButtonStopService, Qt::LeftButton);
            QCOMPARE(mSystemd->ActiveState(kUnit), start ? QStringLiteral("active") : QStringLiteral("inactive"));
            QCOMPARE(form->EditPenFormServiceStatus->text(), start ? QStringLiteral("Kör") : QStringLiteral("Stoppad"));
            QCOMPARE(form->ButtonStartService->isEnabled(), !start);
        }
    }

    void aRefusedStartIsShownAndTheStateStays() {
        TScriptedMessageBoxScope box;
        mSystemd->SetUnit(kUnit, QStringLiteral("inactive"));
        mSystemd->SetRefuseControl(true);
        std::unique_ptr<TFormZelSettingsLokraPenFormService> form(
            CreateZelSettingsForm<TFormZelSettingsLokraPenFormService>(nullptr));
        form->show();
        QTest::mouseClick(form->ButtonStartService, Qt::LeftButton);
        mSystemd->SetRefuseControl(false);
        QCOMPARE(box->Shown, QStringList{ServiceErrorText(EACCES)});
        QCOMPARE(form->EditPenFormServiceStatus->text(), QStringLiteral("Stoppad"));
    }

    void okCopiesTheProgramsPathsIntoTheServicesStore() {
        GlobalSettings().RegisterSetting(QStringLiteral("PDFFilePath"), QStringLiteral("/srv/pdf"));
        GlobalSettings().RegisterSetting(QStringLiteral("LokraWebServiceHostName"), QStringLiteral("lokra.kommun.se"));
        GlobalSettings().RegisterSetting(QStringLiteral("LokraWebServicePath"), QStringLiteral("/ws"));
        std::unique_ptr<TFormZelSettingsLokraPenFormService> form(
            CreateZelSettingsForm<TFormZelSettingsLokraPenFormService>(nullptr));
        runDialog(*form, [&] {
            form->EditMailPassword->setText(QStringLiteral("imap-lösen"));
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        TZelSettings& service = *form->ServiceSettings();
        QCOMPARE(service.Value(QStringLiteral("PDFFilePath")), QStringLiteral("/srv/pdf"));
        QCOMPARE(service.Value(QStringLiteral("LokraWebServiceHostName")), QStringLiteral("lokra.kommun.se"));
        QCOMPARE(service.Value(QStringLiteral("MailServer")), QStringLiteral("saknas"));
        QCOMPARE(service.Value(QStringLiteral("MailPassword")), QString());
        QCOMPARE(ReadSecretSetting(service, QStringLiteral("MailPassword")), QStringLiteral("imap-lösen"));
    }
};

#include "FormZelSettingsLokraAdminTest.moc"
QTEST_MAIN(TestFormZelSettingsLokraAdmin)
