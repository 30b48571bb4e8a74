// lokra-db as an installation uses it: data sources of its own, the
// installation's default logins, the superuser from the environment.
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"
#include "Zel/Core/InstallationParameters.h"
#include "tests/support/QtPrinters.h"
#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {
// exitCode stays -1 when the program does not finish in time or does not exit normally. out and
// err then stay empty on a timeout.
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
        // For example, the section [LokraDbTestProduct] gets Database=lokra_db_test_product_
        // followed by the pid.
        for (const auto& [dsn, database] :
             {std::pair{kProductDSN, mProductDatabase}, std::pair{kKvarnDSN, mKvarnDatabase}})
            ini.write(QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\nDatabase=%3\n\n")
                          .arg(dsn, port, database)
                          .toUtf8());
    }
    // Drops both databases as superuser whether or not the steps created them, so the next run
    // starts with nothing.
    void TearDown() override {
        TPgSuperuser admin;
        admin.DropDatabase(mProductDatabase);
        admin.DropDatabase(mKvarnDatabase);
    }

    // The given arguments come first and both data-source switches are appended. Waits up to
    // 300000 ms, which is five minutes.
    TRun lokraDb(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // ODBCINI makes the driver manager read this test's own file instead of the user's.
        environment.insert(QStringLiteral("ODBCINI"), mFolder.filePath(QStringLiteral("odbc.ini")));
        // The installation's defaults, whatever this machine's files say.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mFolder.path());
        // Both XDG variables point at the temporary folder, which holds only odbc.ini.
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), mFolder.path());
        // Removed from the inherited environment, like the XDG settings above, so this machine's
        // setting does not reach the child.
        environment.remove(QStringLiteral("LOKRA_INSTALLATION_INI"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LOKRA_DB_PROGRAM),
                      arguments + QStringList{"--dsn", kProductDSN, "--alternatedsn", kKvarnDSN});
        TRun run;
        if (!process.waitForFinished(300000)) return run;
        // A crash reports -1, as a timeout does, and never a real exit code.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // One value of the first row from the product database, as superuser.
    QString productValue(const QString& sql) { return TPgSuperuser(mProductDatabase).Value(sql); }

    // These names must match the section headers written into odbc.ini in SetUp.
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
    // A default-constructed object holds the installation's default logins and passwords. They are
    // used to check that output never contains a password and that the system login owns the
    // database.
    const TInstallationParameters defaults;
    // Exit codes in this table: 0 for success or current, 1 for connect or upgrade failure, 2 for
    // usage, 3 for an older database, and 4 for a newer one.
    const struct {
        const char* what;
        QStringList arguments;
        // Run just before the command to put the database into the state the step needs. An empty
        // function is skipped.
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
    // The steps share one database and must run in this order. The failed upgrade is provoked by a
    // conflicting ZelRole table, and the next upgrade's before drops that table again.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before) step.before();
        const TRun run = lokraDb(step.arguments);
        EXPECT_EQ(run.exitCode, step.exitCode) << run.out.toStdString() << run.err.toStdString();
        // The expected line may be on either stream, so the two are joined before searching.
        EXPECT_TRUE((run.out + run.err).contains(step.output)) << run.out.toStdString() << run.err.toStdString();
        // No password is ever written.
        for (const QString& password : {defaults.DatabasePassword, defaults.SystemPassword, defaults.KvarnPassword})
            EXPECT_FALSE((run.out + run.err).contains(password));
    }
    // Both databases belong to the system login; the back-office login reads its tables.
    EXPECT_EQ(productValue("select pg_get_userbyid(datdba) from pg_database where datname = current_database()"),
              defaults.SystemLogin);
    // has_table_privilege returns a boolean, which reaches the test as the text "t".
    EXPECT_EQ(TPgSuperuser(mKvarnDatabase).Value("select has_table_privilege('kvarn', 'zelregion', 'select')"), "t");
}
