/*
 * Tests how installation parameters come from built-in defaults and from a list of INI files.
 * LoadFrom reads the files in the order given, and a path that does not exist leaves the defaults
 * in place. A key in a later file replaces the same key from an earlier file. Keys that no file
 * sets keep their earlier or default values, and GivenKeys collects the names that any file set.
 */
#include "Zel/Core/InstallationParameters.h"

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// The QFile closes when it goes out of scope, so the text is on disk before LoadFrom reads the
// returned path.
QString writeIni(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}
}  // namespace

// A path that does not exist is not an error here: every field keeps its default, and the remote
// database user and customer name stay empty.
TEST(InstallationParameters, DefaultsWithoutFiles) {
    TInstallationParameters p;
    p.LoadFrom({QStringLiteral("/nonexistent/a.ini")});
    EXPECT_EQ(p.DatabaseLogin, "Lokra");
    EXPECT_EQ(p.DatabasePassword, "pilrovan");
    EXPECT_EQ(p.SystemLogin, "LokraSystem");
    EXPECT_EQ(p.SystemPassword, "morvikta");
    EXPECT_EQ(p.KvarnLogin, "Kvarn");
    EXPECT_EQ(p.KvarnPassword, "pilrovan");
    EXPECT_EQ(p.WebServiceProtocol, "http");
    EXPECT_EQ(p.WebServicePort, "80");
    EXPECT_TRUE(p.RemoteDatabaseUser.isEmpty());
    EXPECT_TRUE(p.CustomerName.isEmpty());
}

TEST(InstallationParameters, LaterFileOverridesValueByValue) {
    QTemporaryDir dir;
    const QString system =
        writeIni(dir, "system.ini", "[Installation]\nDatabaseLogin=SysLogin\nCustomerName=Kommunen\n");
    const QString user = writeIni(dir, "user.ini", "[Installation]\nDatabaseLogin=UserLogin\n");
    TInstallationParameters p;
    p.LoadFrom({system, user});
    EXPECT_EQ(p.DatabaseLogin, "UserLogin");
    EXPECT_EQ(p.CustomerName, "Kommunen");
    EXPECT_EQ(p.KvarnLogin, "Kvarn");
    // GivenKeys is the union over both files, so DatabaseLogin counts once although both files set
    // it; KvarnLogin, which neither file sets, is left out.
    EXPECT_EQ(p.GivenKeys, QSet<QString>({"DatabaseLogin", "CustomerName"}));
}

// Where upgrades come from is the machine's own choice, read with the rest.
TEST(InstallationParameters, DistributionServiceAndGatewayAuthorities) {
    QTemporaryDir dir;
    TInstallationParameters p;
    // These defaults hold before any load; the host name is later taken as written, with its
    // scheme included.
    EXPECT_EQ(p.ZelDistWebServiceHostName, "webservice.zel.example");
    EXPECT_EQ(p.ZelDistWebServicePath, "/ZelDistWebService/WebServiceZelDist.asmx");
    p.LoadFrom({writeIni(dir, "machine.ini",
                         "[Installation]\nZelDistWebServiceHostName=https://dist.example.org\n"
                         "ZelDistWebServicePath=/dist\nWebServiceCAFile=/etc/ssl/gateway-ca.pem\n")});
    EXPECT_EQ(p.ZelDistWebServiceHostName, "https://dist.example.org");
    EXPECT_EQ(p.ZelDistWebServicePath, "/dist");
    EXPECT_EQ(p.WebServiceCAFile, "/etc/ssl/gateway-ca.pem");
}
