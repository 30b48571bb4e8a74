/*
 * Tests the base settings dialog through a small subclass that binds a check box, an integer edit
 * and a text edit to three registered settings. gCalls records the order of the overridden hooks.
 * Construction runs AllocateData and then RegisterSettings, and destruction runs DeAllocateData
 * before the subclass's destructor body. When exec shows the dialog, the controls hold the stored
 * or registered values. OK writes the controls back and saves at once, while Avbryt writes
 * nothing. The settings live in a temporary directory, and each case starts from a cleared store.
 */
#include "Zel/Forms/FormZelSettings.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Hook names in the order they were called, shared by the subclass and the tests; init clears it
// before each case.
QStringList gCalls;

// A dialog of the kind the products derive: one control of each binding.
class TFormTestSettings : public TFormZelSettings {
public:
    // The base constructor has already created both group boxes, so the controls can be parented
    // there: two personal ones and the host under the common box.
    explicit TFormTestSettings(QWidget* parent) : TFormZelSettings(parent) {
        CheckBoxTree = new QCheckBox(GroupBoxPersonal);
        EditTimeout = new QLineEdit(GroupBoxPersonal);
        EditHost = new QLineEdit(GroupBoxCommon);
    }
    ~TFormTestSettings() override { gCalls << QStringLiteral("~"); }
    QCheckBox* CheckBoxTree;
    QLineEdit* EditTimeout;
    QLineEdit* EditHost;

protected:
    void AllocateData() override { gCalls << QStringLiteral("AllocateData"); }
    // Registration gives each key its default (true, 30 and a host name). These are the values the
    // controls show first and the values Avbryt leaves stored.
    void RegisterSettings() override {
        gCalls << QStringLiteral("RegisterSettings");
        GlobalSettings().RegisterSetting(QStringLiteral("ViewTree"), true);
        GlobalSettings().RegisterSetting(QStringLiteral("LokraWebServiceTimeout"), 30);
        GlobalSettings().RegisterSetting(QStringLiteral("LokraWebServiceHostName"), "standard.example");
    }
    void DeAllocateData() override { gCalls << QStringLiteral("DeAllocateData"); }
    // The integer edit shows its number as text, so the timeout reads "30".
    void GetCurrentSettings() override {
        gCalls << QStringLiteral("GetCurrentSettings");
        LoadCheckBoxSetting(CheckBoxTree, QStringLiteral("ViewTree"));
        LoadIntegerEditSetting(EditTimeout, QStringLiteral("LokraWebServiceTimeout"));
        LoadEditSetting(EditHost, QStringLiteral("LokraWebServiceHostName"));
    }
    // SaveIntegerEditSetting stores -1 when the edit holds no number, as in the "fyrtio" row.
    void SetCurrentSettings() override {
        gCalls << QStringLiteral("SetCurrentSettings");
        SaveCheckBoxSetting(CheckBoxTree, QStringLiteral("ViewTree"));
        SaveIntegerEditSetting(EditTimeout, QStringLiteral("LokraWebServiceTimeout"));
        SaveEditSetting(EditHost, QStringLiteral("LokraWebServiceHostName"));
    }
};
}  // namespace

class TestFormZelSettings : public QObject {
    Q_OBJECT
    QTemporaryDir mSettingsDir;

private slots:
    // User-scope native settings are pointed at a temporary directory that lives as long as this
    // test object.
    void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mSettingsDir.path()); }
    void init() {
        // The global store is freed before the QSettings group is cleared, so the next
        // GlobalSettings() call builds a new store from the cleared data.
        FreeGlobalSettings();
        QSettings(GetCompanyName(), GetProgramName()).clear();
        gCalls.clear();
    }

    void layoutAndCaptions() {
        std::unique_ptr<TFormTestSettings> form(CreateZelSettingsForm<TFormTestSettings>(nullptr));
        QCOMPARE(form->windowTitle(), QStringLiteral("Inställningar"));
        QCOMPARE(form->GroupBoxCommon->title(), QStringLiteral("Gemensamma inställningar"));
        QCOMPARE(form->GroupBoxPersonal->title(), QStringLiteral("Personliga inställnigar"));
        QCOMPARE(form->ButtonOK->text(), QStringLiteral("OK"));
        QVERIFY(form->ButtonOK->isDefault());
        QCOMPARE(form->ButtonCancel->text(), QStringLiteral("Avbryt"));
        // Construction alone calls AllocateData and RegisterSettings; GetCurrentSettings is not
        // among them.
        QCOMPARE(gCalls, QStringList({"AllocateData", "RegisterSettings"}));
        form.reset();
        // DeAllocateData runs before the subclass's own destructor body, which logs "~".
        QCOMPARE(gCalls, QStringList({"AllocateData", "RegisterSettings", "DeAllocateData", "~"}));
    }

    // Each row gives the button, the timeout typed, and the expected stored tree flag, timeout and
    // host. Avbryt keeps the defaults true, 30 and the registered host.
    void okStoresTheControlsAndCancelDoesNot_data() {
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<int>("storedTimeout");
        QTest::addColumn<QString>("storedHost");
        QTest::newRow("OK") << "ButtonOK" << "45" << false << 45 << "lokra.kommun.se";
        QTest::newRow("OK, no number") << "ButtonOK" << "fyrtio" << false << -1 << "lokra.kommun.se";
        QTest::newRow("Avbryt") << "ButtonCancel" << "45" << true << 30 << "standard.example";
    }
    void okStoresTheControlsAndCancelDoesNot() {
        QFETCH(QString, click);
        QFETCH(QString, timeout);
        QFETCH(bool, tree);
        QFETCH(int, storedTimeout);
        QFETCH(QString, storedHost);
        std::unique_ptr<TFormTestSettings> form(CreateZelSettingsForm<TFormTestSettings>(nullptr));
        QStringList shown;
        // The lambda records the loaded controls, changes all three, and clicks the button that
        // ends exec.
        QTimer::singleShot(0, form.get(), [&] {
            shown << (form->CheckBoxTree->isChecked() ? "på" : "av") << form->EditTimeout->text() << form->EditHost->text();
            form->CheckBoxTree->setChecked(false);
            form->EditTimeout->setText(timeout);
            form->EditHost->setText(QStringLiteral("lokra.kommun.se"));
            QTest::mouseClick(form->findChild<QPushButton*>(click), Qt::LeftButton);
        });
        form->exec();
        QCOMPARE(shown, QStringList({"på", "30", "standard.example"}));
        QCOMPARE(GlobalSettings().GetSettingAsBooleanNoDefault(QStringLiteral("ViewTree")), tree);
        QCOMPARE(GlobalSettings().GetSettingAsIntegerNoDefault(QStringLiteral("LokraWebServiceTimeout")), storedTimeout);
        QCOMPARE(GlobalSettings().Value(QStringLiteral("LokraWebServiceHostName")), storedHost);
        // Saved at once: a new store reads the same.
        FreeGlobalSettings();
        // A fresh store built after FreeGlobalSettings reads from QSettings, so the value must
        // already have been written out by the click, not just held in memory.
        QCOMPARE(GlobalSettings().GetSettingAsInteger(QStringLiteral("LokraWebServiceTimeout"), 30), storedTimeout);
    }
};

#include "FormZelSettingsTest.moc"
QTEST_MAIN(TestFormZelSettings)
