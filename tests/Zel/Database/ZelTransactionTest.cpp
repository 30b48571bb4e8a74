/*
 * Runs TZelTransaction against a real test database through three back ends: Prefetch, Streaming
 * and Libpq. One TTestDatabase, with tables t and u and a function that always raises, is shared
 * by the whole suite. Each test starts with both tables empty. A test connects a back end through
 * TKindBackEnd and uses the global ExecuteSQL, OpenQuery and CallStoredProcedure functions inside
 * guards. A guard that leaves scope without a successful Commit rolls back, an inner guard joins
 * the outer transaction, and any failed statement makes Commit return false.
 */
#include "BackEndTestDatabase.h"

#include "Zel/Database/ZelTransaction.h"

#include <functional>

namespace {
class ZelTransactionTest : public ::testing::TestWithParam<TBackEndKind> {
protected:
    static void SetUpTestSuite() {
        // Created once for all parameter values; TearDownTestSuite drops it.
        db = std::make_unique<TTestDatabase>(
            "transaction",
            "create table t(a int primary key);"
            "create table u(a int primary key);"
            "create function Fails() returns void language plpgsql as $$ begin raise exception 'Fails'; end $$;");
    }
    static void TearDownTestSuite() { db.reset(); }
    // Empties both tables so that each test's counts start at zero.
    void SetUp() override { db->Execute("delete from t;delete from u"); }
    // Rows as others see them: only what was committed.
    static int rows(const char* table = "t") { return db->Value(QStringLiteral("select count(*) from ") + table).toInt(); }
    static inline std::unique_ptr<TTestDatabase> db;
};

TEST_P(ZelTransactionTest, CommitKeepsAndLeavingRollsBack) {
    TTestLog log;
    TKindBackEnd backEnd(*db, GetParam(), log);
    ASSERT_TRUE(backEnd.Connected());
    {
        TZelTransaction transaction;
        ASSERT_TRUE(transaction.Active());
        ExecuteSQL("insert into t values (1)");
        EXPECT_EQ(rows(), 0) << "not visible to others before commit";
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(rows(), 1);
    // The exception leaves the guard's scope without a Commit, which rolls the insert back.
    try {
        TZelTransaction transaction;
        ExecuteSQL("insert into t values (2)");
        throw EZelError("InsertT misslyckades");
    } catch (const EZelError&) {
    }
    EXPECT_EQ(rows(), 1) << "an exception rolls the work back";
    // Outside any guard, each statement is committed on its own.
    ExecuteSQL("insert into t values (3)");
    EXPECT_EQ(rows(), 2) << "autocommit is back after the transaction";
}

TEST_P(ZelTransactionTest, InnerGuardJoinsAndItsFailureUndoesAll) {
    TTestLog log;
    TKindBackEnd backEnd(*db, GetParam(), log);
    {
        TZelTransaction outer;
        ExecuteSQL("insert into t values (1)");
        {
            TZelTransaction inner;
            ExecuteSQL("insert into t values (2)");
            // The inner Commit succeeds but only joins; nothing is committed until the outer guard
            // commits.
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
        // The inner guard was left by the exception without committing, so the outer Commit fails
        // and rows 3 and 4 are rolled back.
        EXPECT_FALSE(outer.Commit()) << "a failed inner part fails the whole";
    }
    EXPECT_EQ(rows(), 2);
}

// The server keeps the rest of a transaction after a failed statement; the
// transaction must still not commit.
TEST_P(ZelTransactionTest, FailedStatementFailsTheWholeTransaction) {
    TTestLog log;
    TKindBackEnd backEnd(*db, GetParam(), log);
    ASSERT_TRUE(backEnd.Connected());
    // With disableErrors true, CallStoredProcedure reports success even though Fails raises.
    const auto callFails = [](bool disableErrors) {
        TZelDatabaseParamArray none;
        return CallStoredProcedure(disableErrors, "Fails", none);
    };
    struct Case {
        const char* failure;
        std::function<void()> fail;
    } cases[] = {
        {"statement", [] { EXPECT_FALSE(ExecuteSQL("insert into t values (1)")); }},
        {"statement with errors hidden",
         [] {
             TZelHideSQLErrors hidden;
             EXPECT_FALSE(ExecuteSQL("insert into t values (1)"));
         }},
        {"procedure", [&] { EXPECT_FALSE(callFails(false)); }},
        {"procedure with errors disabled", [&] { EXPECT_TRUE(callFails(true)) << "reported as run, as described"; }},
        {"rows failing after the first block",
         [] {
             // Rows below 1500 are fine and later rows divide by zero, so the failure comes while
             // fetching, after the first rows have already arrived.
             auto query = OpenQuery("select case when g < 1500 then g else 1/(g-g) end from generate_series(1,2000) g");
             while (!query->EoF()) query->Next();
         }},
        {"inner guard whose failure is ignored",
         [] {
             TZelTransaction inner;
             ExecuteSQL("insert into t values (1)");
             inner.Commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        {
            TZelTransaction transaction;
            ASSERT_TRUE(ExecuteSQL("insert into t values (1)"));
            c.fail();
            ASSERT_TRUE(ExecuteSQL("insert into t values (2)")) << "the server goes on after the failure";
            EXPECT_FALSE(transaction.Commit());
            // Commit keeps answering false once the transaction has failed.
            EXPECT_FALSE(transaction.Commit()) << "asking again gives the same answer";
        }
        EXPECT_EQ(rows(), 0) << "nothing of the transaction is kept";
        ASSERT_TRUE(ExecuteSQL("insert into t values (3)"));
        EXPECT_EQ(rows(), 1) << "autocommit is back after the rollback";
        // Clears t through the test database so the next case starts empty.
        db->Execute("delete from t");
    }
    {
        TZelTransaction transaction;
        ASSERT_TRUE(ExecuteSQL("insert into t values (1)"));
        EXPECT_TRUE(transaction.Commit()) << "the next transaction starts clean";
    }
    EXPECT_EQ(rows(), 1);
    SetZelLogErrors(nullptr);
}

// A guard on the alternate connection inside one on the standard connection:
// two transactions, each kept or undone on its own.
TEST_P(ZelTransactionTest, EachGuardBelongsToItsConnection) {
    TTestLog log;
    TKindBackEnd backEnd(*db, GetParam(), log);
    ASSERT_TRUE(backEnd.Connected());
    ASSERT_TRUE(MakeAlternateDatabaseConnection(TKindBackEnd::DataSource(*db, GetParam()), TTestDatabase::Login(),
                                                TTestDatabase::Password()));
    // Each part inserts its row, then fails (a duplicate key) when told to.
    const auto work = [](const char* table, bool fail) {
        ExecuteSQL(QStringLiteral("insert into %1 values (1)").arg(QLatin1String(table)));
        if (fail) ExecuteSQL(QStringLiteral("insert into %1 values (1)").arg(QLatin1String(table)));
    };
    struct Case {
        bool standardFails, alternateFails, alternateCommits;
        bool standardKept, alternateKept;
    } cases[] = {
        {false, false, true, true, true},
        {false, true, true, true, false},
        {true, false, true, false, true},
        {false, false, false, true, false},
        {true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "standard fails " << c.standardFails << ", alternate fails "
                                        << c.alternateFails << ", alternate commits " << c.alternateCommits);
        {
            TZelTransaction standard;
            work("t", c.standardFails);
            {
                TZelAlternateConnection alternate;
                // Declared after the alternate guard, so it is destroyed first, and its end,
                // commit or rollback, happens on the alternate connection before the standard
                // connection is selected again.
                TZelTransaction backOffice;
                ASSERT_TRUE(backOffice.Active());
                work("u", c.alternateFails);
                if (c.alternateCommits) {
                    EXPECT_EQ(backOffice.Commit(), !c.alternateFails);
                }
            }
            // The alternate transaction is already over, so its row shows (or not) while the
            // standard one is still open.
            EXPECT_EQ(rows("u"), c.alternateKept ? 1 : 0) << "the alternate transaction ended on its own";
            EXPECT_EQ(rows("t"), 0) << "the standard transaction is still open";
            EXPECT_EQ(standard.Commit(), !c.standardFails);
        }
        EXPECT_EQ(rows("t"), c.standardKept ? 1 : 0);
        EXPECT_EQ(rows("u"), c.alternateKept ? 1 : 0);
        db->Execute("delete from t;delete from u");
    }
    SetZelLogErrors(nullptr);
    // Closes the alternate connection opened at the start of the test.
    CloseAlternateDatabaseConnection();
}

// Runs every test once per back end, named by BackEndName.
INSTANTIATE_TEST_SUITE_P(BackEnds, ZelTransactionTest,
                         ::testing::Values(TBackEndKind::Prefetch, TBackEndKind::Streaming, TBackEndKind::Libpq),
                         BackEndName);
}  // namespace
