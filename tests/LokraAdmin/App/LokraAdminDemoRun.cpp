/*
 * Builds the whole-program test fixture in a fixed order. PrepareProgram runs once per test
 * binary. The constructor fills both databases with lokra-db demo, starts the simulator on them,
 * and publishes its host and path through environment variables; the destructor removes those
 * variables again. PrepareStart runs just before each program start.
 */
#include "tests/LokraAdmin/App/LokraAdminDemoRun.h"

#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QSettings>

#include <stdexcept>

namespace {
const QString kServicePath = QStringLiteral("/LokraWebService/WebServiceLokra.asmx");
}

void TLokraAdminDemoRun::PrepareProgram(const QString& settingsFolder, QStringList& messages) {
    // Redirects the user-scope native settings into settingsFolder, so a test run reads and writes
    // its own store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallZelUserInterface();
    InstallZelSettingsDatabaseRegistry();
    // The lambda holds messages by reference, so that list must outlive every message box. Each
    // box records its text and is answered with mrCancel.
    TFormZelMessageBox::SetAnswerHook([&messages](TFormZelMessageBox& box) {
        messages << box.LabelMessage->text();
        return mrCancel;
    });
}

TLokraAdminDemoRun::TLokraAdminDemoRun(const QString& name, const QString& date) : mDatabases(name) {
    QProcess demo;
    demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    demo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lokra-db"),
               {"demo", "--scale", "1", "--seed", "7", "--date", date, "--dsn", mDatabases.DSN(), "--alternatedsn",
                mDatabases.KvarnDSN()});
    // Waits at most 120000 ms; a timeout or a nonzero exit throws before any simulator is started.
    if (!demo.waitForFinished(120000) || demo.exitCode() != 0) throw std::runtime_error("lokra-db demo failed");
    mSim = std::make_unique<TLokraMobileSimProcess>(
        QStringList{"--path", kServicePath, "--dsn", mDatabases.KvarnDSN(), "--product-dsn", mDatabases.DSN()});
    // Set only after the simulator exists, because its host name is known only once it runs.
    qputenv("LOKRA_SETTING_LokraWebServiceHostName", mSim->HostName().toUtf8());
    qputenv("LOKRA_SETTING_LokraWebServicePath", kServicePath.toUtf8());
    DropLokraWebService();
}

TLokraAdminDemoRun::~TLokraAdminDemoRun() {
    qunsetenv("LOKRA_SETTING_LokraWebServiceHostName");
    qunsetenv("LOKRA_SETTING_LokraWebServicePath");
    DropLokraWebService();
}

void TLokraAdminDemoRun::PrepareStart() const {
    // The same DSN pair that lokra-db demo filled, given as the program's command line.
    InitCommandLine({"/dsn", mDatabases.DSN(), "/alternatedsn", mDatabases.KvarnDSN()});
    FreeUserInfo();
    FreeGlobalSettings();
}
