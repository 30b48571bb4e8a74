#pragma once
// A fresh product database at the newest structure and a fresh back-office
// database beside it, with the installation's logins as roles, for the tests
// of one program. The program's own logins (InstallationParameters()) reach
// them as in production.
#include "tests/support/TestDatabase.h"

#include <memory>

class TProductTestDatabase {
public:
    // Throws std::runtime_error when the database cannot be installed.
    explicit TProductTestDatabase(const QString& suite);

    const TTestDatabase& Database() const { return *mDatabase; }
    // The data source to pass as "/dsn" or to MakeDatabaseConnection.
    QString DSN() const { return mDatabase->DSN(); }
    // The back-office database's data source ("/alternatedsn").
    QString KvarnDSN() const { return mKvarn->DSN(); }
    // Connects this thread's new back end as the program's login.
    bool Connect() const;
    // Runs statements as the superuser; throws on failure.
    void Execute(const QString& sql) const { mDatabase->Value(sql); }
    // The first value of the first row as text (empty for none or NULL).
    QString Value(const QString& sql) const { return mDatabase->Value(sql); }

private:
    std::unique_ptr<TTestDatabase> mDatabase;
    std::unique_ptr<TTestDatabase> mKvarn;
};
