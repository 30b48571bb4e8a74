#pragma once
// Product databases for the tests of the structure upgrade, on the project's
// private server: each fresh, owned by the system login, with the base layer
// as the server installation leaves it, optionally taken on by the structure
// scripts up to one of them (run from the scripts, as these tests are about
// them; up to the last one it is a copy of the installer's template, which
// the upgrade tests show alike); dropped at the end. The installation's
// logins (TestLogins()).
#include "tests/support/TestDatabase.h"

#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"

#include <QString>

#include <memory>

class TUpgradeTestDatabase {
public:
    // lastScript: the last structure script to run ("LOKRA20"); none leaves the base layer.
    explicit TUpgradeTestDatabase(const QString& suite, const QString& lastScript = QString());
    TUpgradeTestDatabase(const TUpgradeTestDatabase&) = delete;
    TUpgradeTestDatabase& operator=(const TUpgradeTestDatabase&) = delete;

    static const TZelDatabaseLogins& Logins();

    // Empty when the database is ready, else what failed.
    const QString& Error() const { return mError; }
    QString Name() const { return mDatabase ? mDatabase->Name() : QString(); }
    // A data source for MakeDatabaseConnection (nothing is registered).
    QString DSN() const { return TestDSN(Name()); }

    // As the system login, the database's owner; false on failure.
    bool Exec(const QString& sql);
    // The first value of the first row, as the superuser; a null string on failure.
    QString Value(const QString& sql);
    // "3:2.0,6:1.5,...": every row of VersionInfo.
    QString Versions();
    // pg_dump --schema-only, without the lines that change from one dump to the next.
    QString Schema() const { return mDatabase ? mDatabase->Schema() : mError; }

    // A user of the program with a login row.
    bool AddLoggedInUser(int userID, const QString& firstName, const QString& lastName);

private:
    std::unique_ptr<TTestDatabase> mDatabase;
    QString mError;
};
