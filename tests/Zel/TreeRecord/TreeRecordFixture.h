#pragma once
// One fresh product database per test program (tests/support), this thread
// connected as the program's login through a back end that counts its
// statements, and a small data set: routes, journal notes over two years,
// users with access-control entries, and a secured table of the test's own.
#include "tests/support/CountingBackEnd.h"
#include "tests/support/ProductTestDatabases.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

constexpr int kUserAnna = 5;     // in group -77, which may write on node 501
constexpr int kUserBertil = 6;   // in no group

class TTreeRecordTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static const TProductTestDatabases& Databases() { return *sDatabases; }
    static TCountingBackEnd& BackEnd() { return *sBackEnd; }

protected:
    void SetUp() override;

private:
    static inline std::unique_ptr<TProductTestDatabases> sDatabases;
    static inline std::shared_ptr<TCountingBackEnd> sBackEnd;
};

// Connects this thread as the program's login (helper processes).
bool ConnectTreeRecordHelper(const QString& dsn);
