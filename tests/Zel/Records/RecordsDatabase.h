#pragma once
// A fresh product database for each test program (TProductTestDatabases),
// reached through the real ODBC back end as its owner, and small SQL helpers
// to look at it from the side.
#include "Zel/Database/ZelDatabaseModule.h"

#include "tests/support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

// Each test program works on its own database; the suite's thread is connected to it.
class RecordsDatabaseTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Arguments that connect a helper process to the same database
    // (TProductTestDatabases::ConnectHelper).
    static QStringList HelperConnectionArguments();
};

// Count and content digest of a table: equal digests mean unchanged rows.
QString TableDigest(const QString& table);
// The digest of every table a secured record writes into.
QStringList CompanionDigests();
// Runs a statement that must succeed.
void MustExecute(const QString& sql);
// The first column of every row, as integers.
std::vector<int> IntegerColumn(const QString& sql);
