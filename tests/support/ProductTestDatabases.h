#pragma once
// A product database at the newest structure and a back-office database (Kvarn)
// beside it, fresh copies of the installed templates (TestTemplates.h), for
// the tests of one program or suite. Both belong to the installation's system
// login, as an installation's do; the installation's logins are roles of
// the server, so the programs under test reach them with their own logins.
//
//   static void SetUpTestSuite() { databases = std::make_unique<TProductTestDatabases>("mysuite"); }
//   TEST_F(MyTest, Something) {
//       TTestBackEnd backEnd(databases->Product());   // as the owner
//       ASSERT_TRUE(backEnd.Connected() && backEnd.ConnectAlternate(databases->Kvarn()));
//   }
#include "tests/support/TestDatabase.h"

#include <QStringList>

class TProductTestDatabases {
public:
    // Throws std::runtime_error when the databases cannot be made.
    explicit TProductTestDatabases(const QString& suite);

    const TTestDatabase& Product() const { return mProduct; }
    const TTestDatabase& Kvarn() const { return mKvarn; }

    // The product database's data source ("/dsn") and the back office's ("/alternatedsn").
    QString DSN() const { return mProduct.DSN(); }
    QString KvarnDSN() const { return mKvarn.DSN(); }
    // On the product database: statements as its owner, and a value read as the superuser.
    void Execute(const QString& sql) const { mProduct.Execute(sql); }
    QString Value(const QString& sql) const { return mProduct.Value(sql); }

    // Creates this thread's back end and connects it to the product database
    // as the program's login, as the program does at start.
    bool ConnectAsProgram() const;

    // What a helper process passes to ConnectHelper to reach both databases.
    QStringList ConnectionArguments() const { return {DSN(), KvarnDSN()}; }
    // Creates the calling thread's back end and connects it to both databases
    // as their owner, the back office as the alternate connection. False when
    // a connection fails.
    static bool ConnectHelper(const QStringList& connectionArguments);

private:
    TTestDatabase mProduct;
    TTestDatabase mKvarn;
};
