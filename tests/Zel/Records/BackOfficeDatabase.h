#pragma once
// Fresh product and back-office databases for each test suite
// (TProductTestDatabases), reached through the ODBC back end as their owner.
// As at start-up, the product database is the standard connection and the
// back-office database (Kvarn) the alternate one.
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/ZelItem.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ProductTestDatabases.h"

#include <QStringList>

#include <gtest/gtest.h>

class TBackOfficeDatabaseTest : public ::testing::Test {
public:
    static constexpr int kUserID = 7;
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    // Whether the suite's databases are installed and connected.
    static bool Ready() { return sSetUpError.isEmpty(); }

    // Runs a statement that must succeed, on the selected connection.
    static void MustExecute(const QString& sql);

private:
    static inline std::unique_ptr<TProductTestDatabases> sDatabases;
    static inline std::unique_ptr<TTestBackEnd> sBackEnd;
    static inline QString sSetUpError;
};

// --- Every column of a record, whatever its class ------------------------------------

// Sets every column (the keys too when withKeys) to a value that differs from
// the other columns' and from the same column under another seed: text with
// Swedish letters and an apostrophe, dates with milliseconds, currency with
// four decimals, Booleans alternating.
void FillColumns(TZelItem& item, int seed, bool withKeys);
// The key columns of source copied into target.
void CopyKeys(const TZelItem& source, TZelItem& target);
// "Column: expected != actual" for every column that differs.
QStringList ColumnDifferences(const TZelItem& expected, const TZelItem& actual);
// ColumnDifferences between the record and its row as stored, each column
// read by its name: a column described under another name or in another
// place shows here, though the record's own procedures would round-trip it.
QStringList StoredDifferences(const TZelItem& item);
// The columns that do not read as their NULL value (what a missing row gives).
QStringList ColumnsNotNull(const TZelItem& item, bool withKeys);
// " and k.Key=value" for every key part.
QString KeyCondition(const TZelItem& item);
