/*
 * Tests the service manager functions against a fake systemd reached through a bus address. It
 * covers how unit states map to service states and texts, starting and stopping, and reading the
 * version of the service's program. It also covers the error codes for a missing service, another
 * computer and an unreachable bus. One fake serves the whole suite, so its units and its log of
 * control calls carry over from test to test.
 */
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFileVersion.h"
#include "Zel/ServiceManager/ZelServiceManager.h"

#include "tests/support/FakeSystemd.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {
const QString kService = QStringLiteral("ServiceLokraPenForm");
const QString kUnit = QStringLiteral("ServiceLokraPenForm.service");

class ZelServiceManager : public ::testing::Test {
protected:
    static void SetUpTestSuite() { systemd = std::make_unique<TFakeSystemd>(); }
    static void TearDownTestSuite() { systemd.reset(); }
    // Each test points the manager at the fake's bus and lets the fake accept control calls again,
    // because an earlier test may have set refusal.
    void SetUp() override {
        SetZelServiceManagerBus(systemd->BusAddress());
        systemd->SetRefuseControl(false);
    }
    // Resets the bus address, undoing both SetUp and the unreachable address one test sets.
    void TearDown() override { SetZelServiceManagerBus(QString()); }
    static inline std::unique_ptr<TFakeSystemd> systemd;
};

TEST_F(ZelServiceManager, StatesOfTheUnitReadAsTheServiceStates) {
    struct Case {
        const char* activeState;
        int state;
        const char* text;
    };
    // Several systemd active states fold into one service state: inactive and failed read as 1,
    // activating as 2, deactivating as 3, and active and reloading as 4.
    const Case cases[] = {
        {"inactive", 1, "Stoppad"},  {"failed", 1, "Stoppad"},  {"activating", 2, "Startas"},
        {"deactivating", 3, "Stoppas"}, {"active", 4, "Kör"}, {"reloading", 4, "Kör"},
    };
    for (const Case& c : cases) {
        systemd->SetUnit(kUnit, QString::fromLatin1(c.activeState));
        EXPECT_EQ(GetServiceState(kService), c.state) << c.activeState;
        EXPECT_EQ(GetServiceStateText(kService), QString::fromUtf8(c.text)) << c.activeState;
        EXPECT_EQ(GetServiceState(kUnit, QStringLiteral(".")), c.state) << "the unit's own name, this computer";
    }
}

TEST_F(ZelServiceManager, AServiceThatDoesNotExistIsNotInstalled) {
    // A missing unit gives the negated ENOENT as its state, the text "Ej installerad", no binary
    // path and version "0.0.0". A start call returns the positive ENOENT.
    EXPECT_EQ(GetServiceState(QStringLiteral("ServiceSaknas")), -ENOENT);
    EXPECT_EQ(GetServiceStateText(QStringLiteral("ServiceSaknas")), QStringLiteral("Ej installerad"));
    EXPECT_EQ(GetServiceBinaryPath(QStringLiteral("ServiceSaknas")), QString());
    EXPECT_EQ(GetServiceFileVersion(QStringLiteral("ServiceSaknas")), QStringLiteral("0.0.0"));
    EXPECT_EQ(StartWindowsService(QStringLiteral("ServiceSaknas")), ENOENT);
}

TEST_F(ZelServiceManager, StartsAndStopsAndSaysWhenRefused) {
    systemd->SetUnit(kUnit, QStringLiteral("inactive"));
    // Only the control calls made after this point are compared, because the shared fake keeps the
    // calls of earlier tests.
    const QStringList before = systemd->Controls();
    EXPECT_EQ(StartWindowsService(kService), 0);
    EXPECT_EQ(GetServiceState(kService), ssRunning);
    EXPECT_EQ(StopWindowsService(kService), 0);
    EXPECT_EQ(GetServiceState(kService), ssStopped);
    EXPECT_EQ(systemd->Controls().mid(before.size()),
              QStringList({"StartUnit " + kUnit, "StopUnit " + kUnit}));

    systemd->SetRefuseControl(true);
    EXPECT_EQ(StartWindowsService(kService), EACCES);
    // A refused start leaves the unit stopped.
    EXPECT_EQ(GetServiceState(kService), ssStopped);
    EXPECT_FALSE(ServiceErrorText(EACCES).isEmpty());
}

TEST_F(ZelServiceManager, ReadsTheVersionOfTheServicesProgram) {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("LokraPenFormService"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script serves as a file holding the version marker. GetServiceFileVersion finds 3.2.1 in
    // it through the path the unit reports.
    file.write("#!/bin/sh\n# " + FileVersionMarker(QStringLiteral("3.2.1")) + "\nsleep 1000\n");
    file.close();
    systemd->SetUnit(kUnit, QStringLiteral("active"), program);
    EXPECT_EQ(GetServiceBinaryPath(kService), program);
    EXPECT_EQ(GetServiceFileVersion(kService), QStringLiteral("3.2.1"));
}

TEST_F(ZelServiceManager, OnlyThisComputerAndABusWithoutSystemdFailWithTheirReason) {
    systemd->SetUnit(kUnit, QStringLiteral("active"));
    // A computer name other than this one is unsupported. The state query returns a negative code,
    // stop returns a positive one, and the path lookup throws; a local query afterwards still
    // works.
    EXPECT_EQ(GetServiceState(kService, QStringLiteral("server2")), -ENOTSUP);
    EXPECT_EQ(StopWindowsService(kService, QStringLiteral("server2")), ENOTSUP);
    EXPECT_THROW(GetServiceBinaryPath(kService, QStringLiteral("server2")), EZelError);
    EXPECT_EQ(GetServiceState(kService), ssRunning);

    SetZelServiceManagerBus(QStringLiteral("unix:path=/nonexistent/bus"));
    // A bus address with no listener gives the negated ECONNREFUSED, and the state text is then
    // the error text for that code.
    EXPECT_EQ(GetServiceState(kService), -ECONNREFUSED);
    EXPECT_EQ(GetServiceStateText(kService), ServiceErrorText(ECONNREFUSED));
}
}  // namespace
