// The libpq back end's own behaviour: its data-source text, what it reports
// when it cannot connect, batches of statements and a connection lost
// between statements.
#include "BackEndTestDatabase.h"

#include "Zel/Database/ZelDatabaseADO.h"

namespace {
class LibpqBackEnd : public BackEndTest {};

// Joins the connection keywords in their given order as keyword=value pairs separated by spaces,
// for the login lokra with password hemligt.
QString parameters(const QString& dsn) {
    QStringList pairs;
    for (const auto& [keyword, value] : TZelDatabaseADO::ConnectionParameters(dsn, "lokra", "hemligt"))
        pairs << QString::fromUtf8(keyword + '=' + value);
    return pairs.join(u' ');
}
}  // namespace

// A data source is server[,port]:database. Only the first colon splits it, so "lokra:test" stays
// the database name. An empty server leaves out host, and a text with no colon leaves out dbname.
// Each result must be followed by the user, password, encoding and an application name whose value
// is not checked.
TEST(LibpqDataSource, ServerAndDatabase) {
    const QString tail = QStringLiteral("user=lokra password=hemligt client_encoding=UTF8 application_name=");
    struct Case {
        const char* dsn;
        const char* start;
    } cases[] = {
        {"db.example.org:lokra", "host=db.example.org dbname=lokra "},
        {"db.example.org,5433:lokra", "host=db.example.org port=5433 dbname=lokra "},
        {":lokra", "dbname=lokra "},
        {"db.example.org", "host=db.example.org "},
        {"db.example.org:lokra:test", "host=db.example.org dbname=lokra:test "},
    };
    for (const Case& c : cases) EXPECT_TRUE(parameters(c.dsn).startsWith(QString::fromUtf8(c.start) + tail)) << c.dsn;
}

TEST_P(LibpqBackEnd, WrongPasswordReportsAndFails) {
    // The password holds a semicolon and a non-ASCII letter; neither may appear in the log.
    EXPECT_FALSE(MakeDatabaseConnection(DataSource(), TTestDatabase::Login(), "fel;lösen"));
    EXPECT_TRUE(log.Contains("ZelDatabaseADO error: Kan inte ansluta till databasen")) << log.Lines.join('\n').toStdString();
    EXPECT_TRUE(log.Contains("password authentication failed")) << log.Lines.join('\n').toStdString();
    EXPECT_FALSE(log.Contains("fel;lösen")) << "the password is never reported";
}

TEST_P(LibpqBackEnd, FailuresAreReportedWithTheServersState) {
    EXPECT_FALSE(ExecuteSQL("select 1/0"));
    EXPECT_TRUE(log.Contains("ZelDatabaseADO error: SQL=\"select 1/0\"")) << log.Lines.join('\n').toStdString();
    // 22012 is the standard SQLSTATE for division by zero.
    EXPECT_TRUE(log.Contains("ZelDatabaseADO error: State=\"22012\""));
}

TEST_P(LibpqBackEnd, BatchesOfStatementsRun) {
    // The query's result is the last statement's rows, seen after the insert before it.
    auto query = OpenQuery("insert into Note(Text) values ('satsvis'); select count(*), true, 2.5::float8, "
                           "timestamp '2024-05-17 13:45:01.123' from Note where Text='satsvis'");
    ASSERT_FALSE(query->EoF()) << log.Lines.join('\n').toStdString();
    EXPECT_EQ(query->DatabaseField(1)->AsInteger(), 1);
    EXPECT_TRUE(query->DatabaseField(2)->AsBoolean()) << "a Boolean reads as 1 in text results too";
    EXPECT_EQ(query->DatabaseField(3)->AsFloat(), 2.5);
    EXPECT_EQ(query->DatabaseField(4)->AsDate(), ZelDateTime(2024, 5, 17, 13, 45, 1, 123));
    // The error in the second statement undoes the insert, so the count stays at 1.
    EXPECT_FALSE(ExecuteSQL("insert into Note(Text) values ('satsvis'); select 1/0"));
    EXPECT_EQ(GetSQLInteger("select count(*) from Note where Text='satsvis'"), 1) << "a failing batch keeps nothing";
    db->Execute("delete from Note");
}

TEST_P(LibpqBackEnd, LostConnectionComesBackOutsideATransaction) {
    const int pid = GetSQLInteger("select pg_backend_pid()");
    // Ends the server process behind the connection under test, which is found by its pid.
    db->Value(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    {
        TZelHideSQLErrors hidden;
        GetSQLInteger("select 1");  // finds the connection lost
    }
    EXPECT_EQ(GetSQLInteger("select 5"), 5);
    EXPECT_NE(GetSQLInteger("select pg_backend_pid()"), pid);
    // The session setting is applied again on the new connection.
    EXPECT_EQ(GetSQLText("show transform_null_equals"), "on") << "with the session options again";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, LibpqBackEnd, ::testing::Values(TBackEndKind::Libpq), BackEndName);
