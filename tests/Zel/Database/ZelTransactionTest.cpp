#include "Zel/Database/ZelTransaction.h"
#include "Zel/Core/ZelErrors.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
class ZelTransactionTest : public ::testing::TestWithParam<TZelDatabaseConnectionType> {
protected:
    static void SetUpTestSuite() {
        db = std::make_unique<TTestDatabase>("transaction", "create table t(a int primary key);");
    }
    static void TearDownTestSuite() { db.reset(); }
    void SetUp() override { db->Execute("delete from t"); }
    static int rows() { return db->Value("select count(*) from t").toInt(); }
    static inline std::unique_ptr<TTestDatabase> db;
};

TEST_P(ZelTransactionTest, CommitKeepsAndLeavingRollsBack) {
    TTestBackEnd backEnd(*db, GetParam());
    ASSERT_TRUE(backEnd.Connected());
    {
        TZelTransaction transaction;
        ASSERT_TRUE(transaction.Active());
        ExecuteSQL("insert into t values (1)");
        EXPECT_EQ(rows(), 0) << "not visible to others before commit";
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(rows(), 1);
    try {
        TZelTransaction transaction;
        ExecuteSQL("insert into t values (2)");
        throw EZelError("InsertT misslyckades");
    } catch (const EZelError&) {
    }
    EXPECT_EQ(rows(), 1) << "an exception rolls the work back";
    ExecuteSQL("insert into t values (3)");
    EXPECT_EQ(rows(), 2) << "autocommit is back after the transaction";
}

TEST_P(ZelTransactionTest, InnerGuardJoinsAndItsFailureUndoesAll) {
    TTestBackEnd backEnd(*db, GetParam());
    {
        TZelTransaction outer;
        ExecuteSQL("insert into t values (1)");
        {
            TZelTransaction inner;
            ExecuteSQL("insert into t values (2)");
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(rows(), 0) << "the inner commit waits for the outer one";
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(rows(), 2);
    {
        TZelTransaction outer;
        ExecuteSQL("insert into t values (3)");
        try {
            TZelTransaction inner;
            ExecuteSQL("insert into t values (4)");
            throw EZelError("failure inside");
        } catch (const EZelError&) {
        }
        EXPECT_FALSE(outer.Commit()) << "a failed inner part fails the whole";
    }
    EXPECT_EQ(rows(), 2);
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, ZelTransactionTest, ::testing::Values(ctODBCPrefetch, ctODBC));
}  // namespace
