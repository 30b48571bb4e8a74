#pragma once
// Databases for tests on the private PostgreSQL server (scripts/dev-db). The
// environment comes from `eval "$(scripts/dev-db env)"` (scripts/test does
// it): libpq reaches the server as the superuser through PGHOST, PGPORT,
// PGUSER and whatever else that sets; the program's back end reaches it over
// TCP with a login and its password, as in production.
//
//   class MyTest : public ::testing::Test {
//   protected:
//       static void SetUpTestSuite() { db = std::make_unique<TTestDatabase>("mytest", "create table t(a int);"); }
//       static void TearDownTestSuite() { db.reset(); }
//       static inline std::unique_ptr<TTestDatabase> db;
//   };
//   TEST_F(MyTest, Something) {
//       TTestBackEnd backEnd(*db);          // this thread's back end, connected (prefetch ODBC by default)
//       ASSERT_TRUE(backEnd.Connected());
//       EXPECT_EQ(GetSQLInteger("select count(*) from t"), 0);
//   }
#include "Zel/Database/ZelDatabaseModule.h"
#include "tests/support/TestRoles.h"

#include <QString>

#include <memory>

class TPgSuperuser;

// A fresh database with a unique name, dropped when the object goes. Throws
// std::runtime_error when it cannot be made.
class TTestDatabase {
public:
    // An empty database owned by the test login; setupSql runs as that login.
    explicit TTestDatabase(const QString& suite, const QString& setupSql = QString());
    // A database owned by `owner`: empty, or a copy of the template database `from`.
    TTestDatabase(const QString& suite, const TTestLogin& owner, const QString& from = QString());
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    const QString& Name() const { return mName; }
    const TTestLogin& Owner() const { return mOwner; }
    // The test login, which owns the empty databases unless told otherwise.
    static QString Login() { return QStringLiteral("lokra_test"); }
    // Setting LOKRA_TEST_PASSWORD, by default a text with ";", "=" and "}" in it.
    static QString Password();
    // What to pass as the data source to MakeDatabaseConnection: a DSN-less
    // connection string for this database (nothing is registered).
    QString DSN() const;
    // "127.0.0.1:port", the server as RegisterSQLServerDSN takes it.
    static QString Server();

    // Runs statements as the owner; throws std::runtime_error on failure.
    void Execute(const QString& sql) const;
    // As the superuser, on one session that lasts as long as the object:
    // the first value of the first row as text (empty for none or NULL);
    // throws on failure.
    QString Value(const QString& sql) const;
    // pg_dump --schema-only, without the lines that change from one dump to the next.
    QString Schema() const;

private:
    QString mName;
    TTestLogin mOwner;
    std::unique_ptr<TPgSuperuser> mConnection;  // in the test database
};

// The data source of a database on the test server, as TTestDatabase::DSN().
QString TestDSN(const QString& database);

// The calling thread's back end of a type, connected to a test database (as
// its owner unless told otherwise); closed and freed at the end.
class TTestBackEnd {
public:
    explicit TTestBackEnd(const TTestDatabase& database, TZelDatabaseConnectionType type = ctODBCPrefetch);
    TTestBackEnd(const QString& dsn, const TTestLogin& login, TZelDatabaseConnectionType type = ctODBCPrefetch);
    // A back end of the test's own making (one that counts its statements, say).
    TTestBackEnd(const TTestDatabase& database, std::shared_ptr<TZelDatabase> backEnd);
    // Created only (not connected), for tests of connecting.
    explicit TTestBackEnd(TZelDatabaseConnectionType type);
    ~TTestBackEnd();
    TTestBackEnd(const TTestBackEnd&) = delete;
    TTestBackEnd& operator=(const TTestBackEnd&) = delete;

    bool Connected() const { return mConnected; }
    // Opens the alternate connection to another database as its owner, as the
    // program opens the back office beside the product database.
    bool ConnectAlternate(const TTestDatabase& database);

private:
    bool mConnected = false;
    bool mAlternate = false;
};
