// Connecting through ODBC: a missing data source, a wrong password, data
// sources registered by the program, and reconnecting.
#include "BackEndTestDatabase.h"

#include "Zel/Database/ZelODBCDataSource.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
using ODBCConnection = ODBCTest;

// Points the user's data sources at a file of the test's own for as long as it lives.
class TTemporaryUserDataSources {
public:
    // Saves the earlier ODBCINI value, points it at an empty file in the temporary folder, and
    // restores it on destruction.
    TTemporaryUserDataSources() : mPrevious(qgetenv("ODBCINI")) {
        qputenv("ODBCINI", File().toUtf8());
        QFile(File()).open(QIODevice::WriteOnly);
    }
    ~TTemporaryUserDataSources() { qputenv("ODBCINI", mPrevious); }
    QString File() const { return mDir.filePath(QStringLiteral("odbc.ini")); }

private:
    QTemporaryDir mDir;
    QByteArray mPrevious;
};
}  // namespace

// IM002 is the ODBC state for a data source that cannot be found.
TEST_P(ODBCConnection, MissingDataSourceReportsAndFails) {
    EXPECT_FALSE(MakeDatabaseConnection("NoSuchDataSource", TTestDatabase::Login(), TTestDatabase::Password()));
    EXPECT_TRUE(log.Contains("ZelDatabaseODBC error: Kan inte ansluta till datakällan"));
    EXPECT_TRUE(log.Contains("State=\"IM002\"")) << log.Lines.join('\n').toStdString();
    EXPECT_FALSE(log.Contains(TTestDatabase::Password())) << "the password is never reported";
}

TEST_P(ODBCConnection, WrongPasswordReportsAndFails) {
    EXPECT_FALSE(MakeDatabaseConnection(db->DSN(), TTestDatabase::Login(), "fel"));
    EXPECT_TRUE(log.Contains("Kan inte ansluta till datakällan")) << log.Lines.join('\n').toStdString();
    // The wrong password followed by a semicolon would only appear if a connection string were
    // logged.
    EXPECT_FALSE(log.Contains("fel;")) << "no connection string in the report";
}

TEST_P(ODBCConnection, RegisteredUserDataSourceConnects) {
    TTemporaryUserDataSources userFile;
    // The name includes the back-end parameter, so each instantiation registers its own entry.
    const QString dsn = QStringLiteral("LokraTest%1").arg(int(GetParam()));
    EXPECT_FALSE(DSNExists(dsn));
    ASSERT_TRUE(RegisterSQLServerDSN(TTestDatabase::Server(), dsn, db->Name(), false));
    EXPECT_TRUE(DSNExists(dsn));
    EXPECT_TRUE(DSNExists(dsn.toUpper())) << "data-source names ignore case";
    EXPECT_TRUE(DSNExists("Lokra")) << "the project's own data sources are listed too";

    QFile ini(userFile.File());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(ini.readAll());
    // Either spacing around '=' is accepted in the written file.
    EXPECT_TRUE(written.contains("Database=" + db->Name()) || written.contains("Database = " + db->Name())) << written.toStdString();
    // Registration must write no password under either key name.
    EXPECT_FALSE(written.contains("PWD", Qt::CaseInsensitive) || written.contains("Password", Qt::CaseInsensitive));

    ASSERT_TRUE(MakeDatabaseConnection(dsn, TTestDatabase::Login(), TTestDatabase::Password()))
        << log.Lines.join('\n').toStdString();
    EXPECT_EQ(GetSQLText("select current_database()"), db->Name());
}

TEST_P(ODBCConnection, RegistrationRefusesLineBreaks) {
    TTemporaryUserDataSources userFile;
    // A line break in the database name could start a new key line in the ini file, so
    // registration must fail and leave no entry.
    EXPECT_FALSE(RegisterSQLServerDSN("127.0.0.1", "Bad", "x\nPassword=secret", false));
    EXPECT_FALSE(DSNExists("Bad"));
}

INSTANTIATE_ODBC_TEST(ODBCConnection);

// The connection fails, so the query tries to reconnect. It logs three waits of 0.5 seconds, gives
// up, and returns -1.
TEST(ODBCPrefetchReconnect, GivesUpAfterAFewTries) {
    TTestDatabase db("reconnect");
    TTestLog log;
    TTestBackEnd backEnd(ctODBCPrefetch);
    SetZelLogErrors(&log);
    ASSERT_FALSE(MakeDatabaseConnection(db.DSN(), TTestDatabase::Login(), "fel"));
    log.Lines.clear();
    EXPECT_EQ(GetSQLInteger("select 1"), -1);
    EXPECT_EQ(log.Lines.filter("Reconnecting to database in 0.5 seconds").size(), 3);
    EXPECT_TRUE(log.Contains("Cannot allocate new database statement.")) << log.Lines.join('\n').toStdString();
}
