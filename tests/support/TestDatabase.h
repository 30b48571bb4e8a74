#pragma once
// Fixtures for tests against the private PostgreSQL server (scripts/dev-db).
// The environment comes from `eval "$(scripts/dev-db env)"` (scripts/test does it):
// PGHOST/PGPORT/PGUSER reach the server as the superuser over the Unix socket.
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

#include <QString>

#include <memory>

// A fresh database with a unique name, owned by the login role TestLogin(),
// dropped when the object goes.
class TTestDatabase {
public:
    // suite becomes part of the name; setupSql runs as the login role.
    explicit TTestDatabase(const QString& suite, const QString& setupSql = QString());
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    const QString& Name() const { return mName; }
    // The login role the program connects as (over TCP, with its password).
    static QString Login();
    // Setting LOKRA_TEST_PASSWORD, by default a text with ";", "=" and "}" in it.
    static QString Password();
    // What to pass as the data source to MakeDatabaseConnection: a DSN-less
    // connection string for this database (nothing is registered).
    QString DSN() const;
    // "127.0.0.1:port", the server as RegisterSQLServerDSN takes it.
    static QString Server();

    // Runs statements as the login role; throws std::runtime_error on failure.
    void Execute(const QString& sql) const;
    // The first value of the first row as text (empty for none or NULL); throws on failure.
    QString Value(const QString& sql) const;

private:
    class TConnection;
    QString mName;
    std::unique_ptr<TConnection> mConnection;  // as superuser, in the test database
};

// The calling thread's back end of a type, connected to a test database;
// closed and freed at the end.
class TTestBackEnd {
public:
    explicit TTestBackEnd(const TTestDatabase& database, TZelDatabaseConnectionType type = ctODBCPrefetch);
    // Created only (not connected), for tests of connecting.
    explicit TTestBackEnd(TZelDatabaseConnectionType type);
    ~TTestBackEnd();
    TTestBackEnd(const TTestBackEnd&) = delete;
    TTestBackEnd& operator=(const TTestBackEnd&) = delete;

    bool Connected() const { return mConnected; }

private:
    bool mConnected = false;
};
