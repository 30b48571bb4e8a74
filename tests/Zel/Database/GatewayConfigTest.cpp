// The gateway's configuration file and its slowing of failed logins, without a server.
#include "Zel/Database/WebService/Gateway/ZelGatewayConfig.h"
#include "Zel/Database/WebService/Gateway/ZelGatewayLoginBackoff.h"

#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;

QString writeConfig(const QTemporaryDir& folder, const QByteArray& text,
                    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
    QFile file(folder.filePath(QStringLiteral("gateway.conf")));
    // Earlier rows leave the file readable only by its owner, with no write permission, so opening
    // it again for writing would fail; removing it first lets each row start from a new file in
    // the same folder.
    file.remove();
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // Permissions are set only after the text is written, because the read-only modes some rows
    // use would otherwise block the write.
    file.setPermissions(permissions);
    return file.fileName();
}
}  // namespace

// Each row writes one configuration with its own permissions. Read must succeed exactly when the
// row's error text is empty, and whatever it reports must contain that text. A file that its group
// or others can read is refused even though its content is good.
TEST(GatewayConfig, RefusedUnlessOnlyItsOwnerReadsItAndEveryRoleHasItsPassword) {
    QTemporaryDir folder;
    const QByteArray good = "[Lokra]\nRole=Lokra\nPassword=hemligt\n";
    const struct {
        const char* what;
        QByteArray text;
        QFile::Permissions permissions;
        const char* error;  // contained; empty: read
    } cases[] = {
        {"the owner's alone", good, QFile::ReadOwner | QFile::WriteOwner, ""},
        {"readable by its group", good, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup, "chmod 600"},
        {"readable by all", good, QFile::ReadOwner | QFile::ReadOther, "chmod 600"},
        {"a role without its password", "[Lokra]\nRole=Lokra\n", QFile::ReadOwner, "Role och Password"},
        {"a password without its role", "[Lokra]\nPassword=x\n", QFile::ReadOwner, "Role och Password"},
        {"no role at all", "[Lokra]\nDataSource=Lokra\n", QFile::ReadOwner, "saknar Role och Password"},
        {"an administrators' role without its password", good + "AdministratorRole=LokraSystem\n", QFile::ReadOwner,
         "AdministratorRole och AdministratorPassword"},
        {"no data source", "[Gateway]\nStatementTimeout=5\n", QFile::ReadOwner, "ingen datakälla"},
        {"two data sources without the users' one", good + "[Kvarn]\nRole=Kvarn\nPassword=x\n", QFile::ReadOwner,
         "UsersDataSource"},
        {"a limit that is no number", "[Gateway]\nStatementTimeout=snart\n" + good, QFile::ReadOwner,
         "StatementTimeout ska vara"},
    };
    // Every row reuses one temporary folder; writeConfig replaces the file each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const std::optional<TZelGatewayConfig> config =
            TZelGatewayConfig::Read(writeConfig(folder, c.text, c.permissions), error);
        EXPECT_EQ(config.has_value(), *c.error == '\0');
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
    }
}

// Reads a full configuration and checks the limits and how data sources and roles are looked up.
TEST(GatewayConfig, ProgramUsersMapToTheDataSourcesRoles) {
    QTemporaryDir folder;
    QString error;
    const std::optional<TZelGatewayConfig> config = TZelGatewayConfig::Read(
        writeConfig(folder,
                    "[Gateway]\nUsersDataSource=lokra\nStatementTimeout=5\nMaxResultMiB=2\n"
                    "[Lokra]\nDataSource=\"Driver={PostgreSQL Unicode};Servername=db\"\nRole=Lokra\nPassword=p1\n"
                    "AdministratorRole=LokraAdmins\nAdministratorPassword=p2\n"
                    "[Kvarn]\nRole=Kvarn\nPassword=p3\n"),
        error);
    ASSERT_TRUE(config) << error.toStdString();
    EXPECT_EQ(config->Limits.StatementTimeout, 5s);
    // MaxResultMiB=2 becomes 2 * 1024 * 1024 = 2097152 bytes.
    EXPECT_EQ(config->Limits.MaxResultSize, 2 * 1024 * 1024);
    EXPECT_EQ(config->Limits.SessionLifetime, 12h) << "what is not given keeps its default";
    // The section is [Lokra], so finding "LOKRA" shows that data-source lookup ignores letter
    // case.
    ASSERT_TRUE(config->Find(QStringLiteral("LOKRA")));
    // Users() is the source named by UsersDataSource=lokra, matched to [Lokra] whatever its case.
    const TZelGatewayDataSource& lokra = config->Users();
    // The surrounding quotes in the file are not part of the value read.
    EXPECT_EQ(lokra.DataSource, "Driver={PostgreSQL Unicode};Servername=db");
    EXPECT_EQ(lokra.RoleOf(false).Name, "Lokra");
    EXPECT_EQ(lokra.RoleOf(true).Name, "LokraAdmins");
    EXPECT_EQ(lokra.RoleOf(true).Password, "p2");
    const TZelGatewayDataSource* kvarn = config->Find(QStringLiteral("Kvarn"));
    ASSERT_TRUE(kvarn);
    // [Kvarn] gives no DataSource, so the section's own name is used.
    EXPECT_EQ(kvarn->DataSource, "Kvarn");
    EXPECT_EQ(kvarn->RoleOf(true).Name, "Kvarn")
        << "without an administrators' role, administrators work as the others";
    // [Gateway] holds settings and is never a data source.
    EXPECT_FALSE(config->Find(QStringLiteral("Gateway")));
    EXPECT_FALSE(config->Find(QStringLiteral("postgres")));
}

// Each row: failures of a login name from an address, then how long the next try waits.
TEST(GatewayLoginBackoff, FailuresSlowTheNameAndTheAddress) {
    const QHostAddress a(QStringLiteral("10.0.0.1")), b(QStringLiteral("10.0.0.2"));
    using TClock = TZelGatewayLoginBackoff::TClock;
    // A fixed time point acts as the clock, so each wait can be computed exactly from the rows.
    const TClock::time_point start{};
    const struct {
        const char* what;
        int nameFailures;                 // of "anna" from a
        int addressFailures;              // of other names from a
        std::chrono::milliseconds after;  // since the last failure
        QString user;
        QHostAddress from;
        std::chrono::milliseconds wait;
    } cases[] = {
        {"the free failures", 3, 0, 0ms, "anna", a, 0ms},
        {"the first beyond them", 4, 0, 0ms, "anna", a, 1000ms},
        {"known or not, in any letter case", 4, 0, 0ms, "ANNA", b, 1000ms},
        {"doubling", 6, 0, 0ms, "anna", b, 4000ms},
        {"partly waited", 6, 0, 2500ms, "anna", b, 1500ms},
        {"up to the longest wait", 40, 0, 0ms, "anna", b, 60000ms},
        {"another name from elsewhere", 40, 0, 0ms, "bo", b, 0ms},
        {"another name from the address", 0, 12, 0ms, "bo", a, 2000ms},
        {"forgotten long after", 6, 0, 10min, "anna", a, 0ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With these arguments the rows show the rules. Three failures of a name cost nothing, the
        // fourth makes the next try wait 1000 ms, and each further failure doubles the wait: 6
        // failures give 1000 * 2 * 2 = 4000 ms. The wait never grows past 60 s. An address gets
        // ten free failures, so 12 give 2000 ms. A partial wait is subtracted: 4000 - 2500 = 1500
        // ms.
        TZelGatewayLoginBackoff backoff(3, 10, 60s);
        // Each failure comes 1 ms after the one before, so 'last' ends at the latest failure and
        // 'after' is counted from it.
        TClock::time_point last = start;
        for (int i = 0; i < c.nameFailures; ++i)
            backoff.Failed(QStringLiteral("anna"), a, last += 1ms);
        for (int i = 0; i < c.addressFailures; ++i)
            backoff.Failed(QStringLiteral("namn%1").arg(i), a, last += 1ms);
        EXPECT_EQ(backoff.Wait(c.user, c.from, last + c.after), c.wait);
    }
    // Five failures alone would give 2000 ms; after Succeeded, given in another letter case, the
    // wait is zero.
    TZelGatewayLoginBackoff backoff(3, 10, 60s);
    for (int i = 0; i < 5; ++i)
        backoff.Failed(QStringLiteral("anna"), a, start);
    backoff.Succeeded(QStringLiteral("Anna"));
    EXPECT_EQ(backoff.Wait(QStringLiteral("anna"), b, start), 0ms) << "a right login clears its name";
}
