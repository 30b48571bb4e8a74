// lokra-db as an installation uses it: data sources of its own, an
// installation file of its own (the tests' logins, or roles it makes), the
// superuser from the environment.
#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoles.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {
struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Two data sources of this test's own, in a user odbc.ini of its own.
class LokraDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mFolder.isValid());
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        mProductDatabase = QStringLiteral("lokra_db_test_product_") + suffix;
        mKvarnDatabase = QStringLiteral("lokra_db_test_kvarn_") + suffix;
        QFile ini(mFolder.filePath(QStringLiteral("odbc.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        const QString port = qEnvironmentVariable("PGPORT", QStringLiteral("5432"));
        for (const auto& [dsn, database] :
             {std::pair{kProductDSN, mProductDatabase}, std::pair{kKvarnDSN, mKvarnDatabase}})
            ini.write(QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\nDatabase=%3\n\n")
                          .arg(dsn, port, database)
                          .toUtf8());
    }
    void TearDown() override {
        TPgSuperuser admin;
        admin.DropDatabase(mProductDatabase);
        admin.DropDatabase(mKvarnDatabase);
    }

    // The installation file lokra-db reads: the keys given, nothing of this machine's files.
    void writeInstallation(const QMap<QString, QString>& keys) {
        QFile ini(mFolder.filePath(QStringLiteral("installation.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Installation]\n");
        for (auto it = keys.begin(); it != keys.end(); ++it)
            ini.write((it.key() + u'=' + it.value() + u'\n').toUtf8());
    }
    // The tests' own logins (never the demo's).
    void writeTestInstallation() {
        const TZelDatabaseLogins& l = TestLogins();
        writeInstallation({{"DatabaseLogin", l.ProductLogin},
                           {"DatabasePassword", l.ProductPassword},
                           {"SystemLogin", l.SystemLogin},
                           {"SystemPassword", l.SystemPassword},
                           {"KvarnLogin", l.KvarnLogin},
                           {"KvarnPassword", l.KvarnPassword}});
    }

    TRun lokraDb(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ODBCINI"), mFolder.filePath(QStringLiteral("odbc.ini")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mFolder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), mFolder.path());
        environment.insert(QStringLiteral("LOKRA_INSTALLATION_INI"),
                           mFolder.filePath(QStringLiteral("installation.ini")));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(mFolder.path());
        process.start(QStringLiteral(LOKRA_DB_PROGRAM),
                      arguments + QStringList{"--dsn", kProductDSN, "--alternatedsn", kKvarnDSN});
        TRun run;
        if (!process.waitForFinished(300000)) return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QString productValue(const QString& sql) { return TPgSuperuser(mProductDatabase).Value(sql); }

    const QString kProductDSN = QStringLiteral("LokraDbTestProduct");
    const QString kKvarnDSN = QStringLiteral("LokraDbTestKvarn");
    QTemporaryDir mFolder;
    QString mProductDatabase;
    QString mKvarnDatabase;
};
}  // namespace

// One installation through its life: nothing, installed, installed again,
// a failed upgrade, upgraded, current, and newer than the program.
TEST_F(LokraDbTest, InstallUpgradeAndStatus) {
    ASSERT_EQ(EnsureTestRoles(), QString());
    writeTestInstallation();
    const TZelDatabaseLogins& logins = TestLogins();
    const struct {
        const char* what;
        QStringList arguments;
        std::function<void()> before;
        int exitCode;
        QString output;  // a line that stdout or stderr holds
    } steps[] = {
        {"status without a database", {"status"}, {}, 1, "cannot connect"},
        {"install", {"install"}, {}, 0, "the product's base layer installed"},
        {"install again", {"install"}, {}, 0, "the back-office schema is left as it is"},
        {"status of the base layer", {"status"}, {}, 3, "Lokra 1.0 in the database, 2.2 needed by this program"},
        {"upgrade that fails",
         {"upgrade"},
         [&] { TPgSuperuser(mProductDatabase).Exec("create table ZelRole (Occupied integer)"); },
         1,
         "Uppgraderingen av databasstrukturen misslyckades"},
        {"status after the failure", {"status"}, {}, 3, "Lokra 1.0 in the database"},
        {"upgrade",
         {"upgrade"},
         [&] { TPgSuperuser(mProductDatabase).Exec("drop table ZelRole"); },
         0,
         "Databasstrukturen är nu uppgraderad"},
        {"status when current", {"status"}, {}, 0, "ZelACL       (9)   1.4"},
        {"upgrade when current", {"upgrade"}, {}, 0, "Lokra 2.2: the structure is current"},
        {"status of a newer database",
         {"status"},
         [&] { TPgSuperuser(mProductDatabase).Exec("update VersionInfo set Minor = 3 where VersionCode = 18"); },
         4,
         "the database is newer than this program"},
        {"upgrade of a newer database", {"upgrade"}, {}, 4, "Databasstrukturen är nyare än denna programversion."},
        {"unknown command", {"frobnicate"}, {}, 2, "usage: lokra-db"},
        {"switch without its value", {"status", "--dsn"}, {}, 2, "usage: lokra-db"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before) step.before();
        const TRun run = lokraDb(step.arguments);
        EXPECT_EQ(run.exitCode, step.exitCode) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE((run.out + run.err).contains(step.output)) << run.out.toStdString() << run.err.toStdString();
        // No password is ever written.
        for (const QString& password : {logins.ProductPassword, logins.SystemPassword, logins.KvarnPassword})
            EXPECT_FALSE((run.out + run.err).contains(password));
    }
    EXPECT_FALSE(QFile::exists(mFolder.filePath(QStringLiteral("lokra-installation-passwords.ini"))))
        << "every password was given";
    // Both databases belong to the system login; the back-office login reads its tables.
    EXPECT_EQ(productValue("select pg_get_userbyid(datdba) from pg_database where datname = current_database()"),
              logins.SystemLogin);
    EXPECT_EQ(TPgSuperuser(mKvarnDatabase).Value("select has_table_privilege('kvarn', 'zelregion', 'select')"), "t");
}

// A new installation with roles of its own: the passwords the installation
// file leaves out are made and written once to a file only the caller reads;
// a built-in password is refused before anything is made; the roles reach
// the program's data and nothing of the server, and only they connect.
TEST_F(LokraDbTest, InstallMakesPasswordsAndRolesWithoutServerRights) {
    const QString suffix = QString::number(QCoreApplication::applicationPid());
    const QString product = QStringLiteral("lokra_gen_product_") + suffix,
                  system = QStringLiteral("lokra_gen_system_") + suffix,
                  kvarn = QStringLiteral("lokra_gen_kvarn_") + suffix;
    TPgSuperuser admin;
    const auto cleanUp = qScopeGuard([&] {
        admin.DropDatabase(mProductDatabase);
        admin.DropDatabase(mKvarnDatabase);
        for (const QString& role : {product, system, kvarn})
            admin.Exec(QStringLiteral("drop role if exists ") + role);
    });
    const auto roleExists = [&](const QString& role) {
        return admin.Value(QStringLiteral("select count(*) from pg_roles where rolname = ") + PgLiteral(role)) == "1";
    };

    // A built-in password given on purpose: refused, nothing made.
    writeInstallation({{"DatabaseLogin", product},
                       {"SystemLogin", system},
                       {"KvarnLogin", kvarn},
                       {"SystemPassword", TInstallationParameters().SystemPassword}});
    TRun run = lokraDb({"install"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("built-in")) << run.err.toStdString();
    EXPECT_FALSE(roleExists(system));
    EXPECT_FALSE(admin.DatabaseExists(mProductDatabase));

    // None given: made, written once, for the caller alone.
    writeInstallation({{"DatabaseLogin", product}, {"SystemLogin", system}, {"KvarnLogin", kvarn}});
    run = lokraDb({"install", "--password-file", "made.ini"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    const QString made = mFolder.filePath(QStringLiteral("made.ini"));
    EXPECT_EQ(QFile(made).permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    const QSettings passwords(made, QSettings::IniFormat);
    const QString productPassword = passwords.value("Installation/DatabasePassword").toString();
    const QString systemPassword = passwords.value("Installation/SystemPassword").toString();
    EXPECT_GE(productPassword.size(), 20);
    EXPECT_NE(productPassword, systemPassword);
    EXPECT_EQ(passwords.value("Installation/SystemLogin").toString(), system);
    for (const char* key : {"DatabasePassword", "SystemPassword", "KvarnPassword"})
        EXPECT_FALSE((run.out + run.err).contains(passwords.value(QStringLiteral("Installation/") + key).toString()));
    EXPECT_TRUE(TPgConnection({.Database = mProductDatabase,
                               .Host = QStringLiteral("127.0.0.1"),
                               .Port = qEnvironmentVariable("PGPORT"),
                               .User = product,
                               .Password = productPassword})
                    .Connected());
    EXPECT_FALSE(TPgConnection({.Database = mProductDatabase,
                                .Host = QStringLiteral("127.0.0.1"),
                                .Port = qEnvironmentVariable("PGPORT"),
                                .User = kvarn,
                                .Password = passwords.value("Installation/KvarnPassword").toString()})
                     .Connected())
        << "the back-office login does not reach the product database";
    const QString rights =
        QStringLiteral(
            "select bool_or(rolsuper or rolcreaterole or rolcreatedb or rolreplication or rolbypassrls"
            " or pg_has_role(oid, 'pg_read_server_files', 'member') or pg_has_role(oid, 'pg_execute_server_program', "
            "'member'))"
            " from pg_roles where rolname in (%1, %2, %3)")
            .arg(PgLiteral(product), PgLiteral(system), PgLiteral(kvarn));
    EXPECT_EQ(admin.Value(rights), "f");

    // Run again: the file of the first run is not overwritten, and nothing changes.
    run = lokraDb({"install", "--password-file", "made.ini"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("exists already")) << run.err.toStdString();
    EXPECT_EQ(QSettings(made, QSettings::IniFormat).value("Installation/DatabasePassword").toString(), productPassword);

    // Rights a role was given meanwhile are taken away by the next installation.
    ASSERT_TRUE(
        admin.Exec(QStringLiteral("alter role %1 superuser createdb; grant pg_read_server_files to %1").arg(system)));
    writeInstallation({{"DatabaseLogin", product},
                       {"SystemLogin", system},
                       {"KvarnLogin", kvarn},
                       {"DatabasePassword", productPassword},
                       {"SystemPassword", systemPassword},
                       {"KvarnPassword", passwords.value("Installation/KvarnPassword").toString()}});
    run = lokraDb({"install"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(admin.Value(rights), "f");
}
