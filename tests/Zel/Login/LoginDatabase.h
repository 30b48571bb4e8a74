#pragma once
// The product database of the login tests: one per test program, emptied of
// users, logins, locks and registry rows before each test. Each test starts
// with a fresh current user, a fresh settings store in folders of its own and
// an empty command line.
#include "tests/support/ProductTestDatabases.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class LoginDatabaseTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static const TProductTestDatabases& Database() { return *gDatabase; }

protected:
    void SetUp() override;
    void TearDown() override;
    // Gives the settings store another workstation (another local folder).
    void MoveToAnotherWorkstation();
    // A user inserted as the test's precondition; returns the id.
    static int InsertUser(const QString& loginName, int passwordType = -1, const QString& password = QString(),
                          bool administrator = false, bool disableLogin = false);
    static int Count(const QString& sql);

private:
    static inline std::unique_ptr<TProductTestDatabases> gDatabase;
    std::unique_ptr<QTemporaryDir> mSettingsFolder;
};
