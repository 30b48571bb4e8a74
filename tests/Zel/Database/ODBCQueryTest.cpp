// Queries through the ODBC driver: many rows, a long value in a later block,
// failures and running a statement again.
#include "BackEndTestDatabase.h"

namespace {
using ODBCQuery = ODBCTest;
}  // namespace

TEST_P(ODBCQuery, TwoHundredThousandRows) { ExpectNumberedRows(200000); }

TEST_P(ODBCQuery, LongValuesComeBackWhole) {
    // A wide value deep in a later block, between ordinary ones.
    auto query = OpenQuery(
        "select g, case when g in (1200, 1201) then repeat('å', 200000) else 'kort' end, g * 2 "
        "from generate_series(1, 1500) g order by g");
    int seen = 0;
    for (; !query->EoF(); query->Next()) {
        ++seen;
        const QString expected = seen == 1200 || seen == 1201 ? QString(200000, QChar(u'å')) : QStringLiteral("kort");
        ASSERT_EQ(query->DatabaseField(2)->AsString(), expected) << "row " << seen;
        ASSERT_EQ(query->DatabaseField(3)->AsInteger(), seen * 2);
    }
    EXPECT_EQ(seen, 1500);
}

TEST_P(ODBCQuery, FailingStatementIsReported) {
    TZelQuery query;
    EXPECT_FALSE(query.ExecuteSQL("select 1/0"));
    EXPECT_TRUE(query.EoF());
    EXPECT_TRUE(log.Contains("State=\"22012\"")) << log.Lines.join('\n').toStdString();
}

TEST_P(ODBCQuery, ErrorInALaterBlockFailsTheResult) {
    TZelQuery query;
    const bool ok = query.ExecuteSQL("select 10 / (2000 - g) from generate_series(1, 3000) g");
    if (!Streaming()) {
        EXPECT_FALSE(ok) << "a partial result is not a success";
        EXPECT_EQ(query.Count(), 0);
    } else {
        while (!query.EoF()) query.Next();
    }
    EXPECT_TRUE(log.Contains("State=\"22012\"")) << log.Lines.join('\n').toStdString();
}

TEST_P(ODBCQuery, RunningAgainOnlyWhenHarmless) {
    auto reading = OpenQuery("select g from generate_series(1, 3) g");
    reading->EoF();
    reading->Next();
    EXPECT_EQ(reading->Count(), 3);
    reading->First();
    EXPECT_EQ(reading->DatabaseField(1)->AsInteger(), 1);

    // Rows in memory (prefetch) count and rewind freely; a streaming statement
    // that may change data is not run again.
    auto inserting = OpenQuery("insert into Note(Text) values ('en gång') returning NoteID");
    ASSERT_FALSE(inserting->EoF());
    inserting->Next();
    EXPECT_EQ(inserting->Count(), Streaming() ? 0 : 1);
    inserting->First();
    EXPECT_EQ(inserting->EoF(), Streaming());
    EXPECT_EQ(log.Contains("First och Count"), Streaming()) << log.Lines.join('\n').toStdString();
    EXPECT_EQ(GetSQLInteger("select count(*) from Note where Text='en gång'"), 1) << "the insert ran once";
    db->Execute("delete from Note");
}

INSTANTIATE_ODBC_TEST(ODBCQuery);
