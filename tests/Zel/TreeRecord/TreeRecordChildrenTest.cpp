// Children fetched by SQL, sorting, period grouping and what the view is told.
#include "TestTreeRecords.h"
#include "TreeNodeTexts.h"
#include "TreeRecordFixture.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/TreeRecord/ZelTreeRecordPeriodGrouper.h"
#include "Zel/TreeRecord/ZelTreeView.h"

#include <QLocale>

#include <map>

namespace {
// Fixture that puts back the statics the test record classes read. Each test starts with
// organization 7, with the fixed node and without alarm marks, whatever an earlier test left set.
class TreeRecordChildren : public TTreeRecordTest {
protected:
    void SetUp() override {
        TTreeRecordTest::SetUp();
        // The period cases compare month names such as "maj" and "januari" as text, so the default
        // locale is set to Swedish before any period node is built.
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        TTestRoutesNode::sOrganizationCode = 7;
        TTestRoutesNode::sWithFixedNode = true;
        TTestJournalPeriodRoot::sMarkAlarms = false;
    }
};

// Mirrors the row counts the notifications describe, as an item model would.
class TRecordingView : public IZelTreeView {
public:
    // Row count per parent as the view believes it, built only from completed insert and remove
    // notifications; a parent never announced reads as zero through operator[].
    std::map<const TZelTreeRecord*, int> Rows;
    // One message per notification whose row range does not fit the counts known at that moment;
    // an empty list means every notification fitted.
    QStringList Errors;

    // Only an insertion at the current end passes. For example, with 2 known rows, first must be
    // 2. The count itself changes at the matching End call.
    void BeginInsertChildren(TZelTreeRecord& parent, int first, int last) override {
        if (first != Rows[&parent]) Errors << QStringLiteral("insert at %1 of %2").arg(first).arg(Rows[&parent]);
        mPending = {&parent, last - first + 1};
    }
    void EndInsertChildren() override { Rows[mPending.first] += mPending.second; }
    // A removal is flagged when its last row lies at or past the known count. With 4 rows, last
    // may be 0 to 3.
    void BeginRemoveChildren(TZelTreeRecord& parent, int first, int last) override {
        if (last >= Rows[&parent]) Errors << QStringLiteral("remove beyond the rows");
        mPending = {&parent, -(last - first + 1)};
    }
    void EndRemoveChildren() override { Rows[mPending.first] += mPending.second; }
    void BeginReorderChildren(TZelTreeRecord&) override {}
    void EndReorderChildren(TZelTreeRecord&) override {}
    void NodeChanged(TZelTreeRecord&) override {}

private:
    // Parent and signed row delta of the Begin call in progress, applied by the next End call;
    // this relies on Begin and End arriving in pairs without nesting.
    std::pair<const TZelTreeRecord*, int> mPending;
};
}  // namespace

TEST_F(TreeRecordChildren, ChildrenComeFromTheirSqlSortedOrdinallyAfterTheFixedNodes) {
    struct TCase {
        int organization;
        bool fixedNode;
        QStringList texts;
        bool hasChildren;
    };
    // The data set gives organization 7 the routes Beta, alfa and Alfa, organization 8 only Gamma,
    // and organization 9 none. "Fast nod" sorts after "Beta" because 'F' > 'B', and before "alfa"
    // because lower case follows all capitals.
    const TCase cases[] = {
        // Ordinal, case-sensitive: capitals first; the fixed node takes part in the sort.
        {7, true, {"Alfa", "Beta", "Fast nod", "alfa"}, true},
        {8, false, {"Gamma"}, true},
        {9, false, {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.organization);
        TTestRoutesNode::sOrganizationCode = c.organization;
        TTestRoutesNode::sWithFixedNode = c.fixedNode;
        // A fresh root for each case, so the routes node is created after the statics above are
        // set.
        auto root = TTestTreeRoot::Class().CreateRoot(nullptr);
        TZelTreeRecord& routes = *root->ChildNode(0);
        // Before its children are fetched the flag is set even for organization 9; only the fetch
        // finds no rows and clears it.
        EXPECT_TRUE(routes.HasChildrenFlag());
        EXPECT_EQ(ChildTexts(routes), c.texts);
        EXPECT_EQ(routes.HasChildrenFlag(), c.hasChildren);
    }
}

TEST_F(TreeRecordChildren, PeriodNodesGroupTheRowsByYearMonthAndDay) {
    auto root = TTestTreeRoot::Class().CreateRoot(nullptr);
    // The period node is the root's second child, after the routes node.
    TZelTreeRecord& period = *root->ChildNode(1);
    EXPECT_EQ(period.Text(), "Kommentarer");
    struct TCase {
        QStringList path;
        QStringList children;
    };
    // Note 6 has table type 121 and note 7 has no date, so no 2022 period appears. Note b at
    // 23:59:59.999 and note c at midnight check where the day of 2023-05-03 ends.
    const TCase cases[] = {
        // Notes of other tables and notes without a date make no period.
        {{}, {"2023", "2024"}},
        {{"2023"}, {"maj"}},
        {{"2024"}, {"januari", "februari"}},
        {{"2023", "maj"}, {"2023-05-03", "2023-05-04"}},
        // A day ends just before the next midnight.
        {{"2023", "maj", "2023-05-03"}, {"a", "b"}},
        {{"2023", "maj", "2023-05-04"}, {"c"}},
        {{"2024", "januari", "2024-01-31"}, {"d"}},
        {{"2024", "februari", "2024-02-01"}, {"e"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path.join('/').toStdString());
        // NodeAtPath expands each node on the way, so a deep case does not depend on an earlier
        // case having expanded its parents.
        TZelTreeRecord* node = NodeAtPath(period, c.path);
        ASSERT_NE(node, nullptr);
        QStringList texts = ChildTexts(*node);
        // Only the notes under a day are sorted before comparing; years, months and days are
        // compared in the order the node returns them.
        if (c.path.size() == 3) texts.sort();
        EXPECT_EQ(texts, c.children);
    }
}

TEST_F(TreeRecordChildren, PeriodStateMarksComeWithTheGroupingQuery) {
    // Builds a new tree and counts only the statements run while listing the years and the months
    // of each year. The root is returned so that the nodes stay alive for the state checks below.
    const auto expandYearsAndMonths = [] {
        auto root = TTestTreeRoot::Class().CreateRoot(nullptr);
        TZelTreeRecord& period = *root->ChildNode(1);
        BackEnd().ResetStatements();
        for (const QString& year : ChildTexts(period)) ChildTexts(*ChildWithText(period, year));
        return std::make_pair(std::move(root), BackEnd().Statements());
    };
    // An equal count with and without marks shows that turning the marks on adds no query: they
    // come back with the grouping rows.
    const int withoutMarks = expandYearsAndMonths().second;
    TTestJournalPeriodRoot::sMarkAlarms = true;
    auto [root, withMarks] = expandYearsAndMonths();
    EXPECT_EQ(withMarks, withoutMarks);

    TZelTreeRecord& period = *root->ChildNode(1);
    // Only the periods holding note 1, the one dated note of this table with subject "Larm",
    // expect state 1; the others expect -1.
    const std::pair<QStringList, int> states[] = {
        {{"2023"}, 1}, {{"2024"}, -1}, {{"2023", "maj"}, 1}, {{"2023", "maj", "2023-05-03"}, 1},
        {{"2023", "maj", "2023-05-04"}, -1}};
    for (const auto& [path, state] : states) {
        SCOPED_TRACE(path.join('/').toStdString());
        TZelTreeRecord* node = NodeAtPath(period, path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetStateIndex(), state);
    }
}

TEST_F(TreeRecordChildren, APeriodSelectsItsRowsThroughTheIndexOnTheDateColumn) {
    auto root = TTestTreeRoot::Class().CreateRoot(nullptr);
    TZelTreeRecord* day = NodeAtPath(*root->ChildNode(1), {"2023", "maj", "2023-05-03"});
    ASSERT_NE(day, nullptr);
    // Disabling sequential scans makes the planner take a usable index even on this small table.
    // The plan therefore names the date index only if the day's condition can use CreateDate.
    ASSERT_TRUE(ExecuteSQL("set enable_seqscan=off"));
    QStringList plan;
    // Each row of the explain output is one plan line, read from field 1. The unquoted index name
    // was folded to lower case, hence "treetestjournaldate".
    for (auto query = OpenQuery("explain " + day->GetChildrenSQL(true)); !query->EoF(); query->Next())
        plan << query->DatabaseField(1)->AsString();
    // Reset before the plan is checked, so a failing expectation does not leave the setting on for
    // later tests on this connection.
    ASSERT_TRUE(ExecuteSQL("reset enable_seqscan"));
    EXPECT_TRUE(plan.join('\n').contains("treetestjournaldate")) << plan.join('\n').toStdString();
}

TEST_F(TreeRecordChildren, UnreadableRowsAreLeftOutWithOneRightsQueryForAllRows) {
    // Thing 1 is Anna's own with no node (-1), thing 2 is on node 500 and thing 3 is on node 502,
    // both owned by user 9.
    Databases().Execute(
        "insert into TreeTestThing values (1, 'mine'), (2, 'readable'), (3, 'closed');"
        "insert into ZelObject (TableTypeCode, TableCode, OwnerUserID, ACLNodeCode) values"
        " (250, 1, 5, -1), (250, 2, 9, 500), (250, 3, 9, 502)");
    // Creates a new things node each time and counts only the statements of fetching and listing
    // its children.
    const auto fetch = [] {
        auto things = TTestThingsNode::Class().Create();
        BackEnd().ResetStatements();
        QStringList texts = ChildTexts(*things);
        texts.sort();
        return std::make_pair(texts, BackEnd().Statements());
    };
    const auto [texts, statements] = fetch();
    EXPECT_EQ(texts, QStringList({"mine", "readable"}));

    Databases().Execute(
        "insert into TreeTestThing select n, 'more' from generate_series(4, 40) n;"
        "insert into ZelObject (TableTypeCode, TableCode, OwnerUserID, ACLNodeCode)"
        " select 250, n, 9, 500 + n % 3 from generate_series(4, 40) n");
    // 37 more rows spread over nodes 500 to 502 by n % 3. The 12 with n = 5, 8, ..., 38 land on
    // 502 and are left out, which leaves 25.
    const auto [moreTexts, moreStatements] = fetch();
    EXPECT_EQ(moreTexts.count("more"), 25);  // nodes 500 and 501 are readable, 502 not
    // The same count for 3 rows and for 40 rows shows that rights are read in one query for all
    // rows, not one per row.
    EXPECT_EQ(moreStatements, statements);
    // The rows are removed again because the suite's database is shared by later tests.
    Databases().Execute("delete from ZelObject where TableTypeCode=250; delete from TreeTestThing");
}

TEST_F(TreeRecordChildren, TheViewIsToldOfEveryChangeOfChildren) {
    TRecordingView view;
    auto root = TTestTreeRoot::Class().CreateRoot(&view);
    TZelTreeRecord& routes = *root->ChildNode(0);
    // After each step the view's count for the node must equal the record's, with no notification
    // out of range so far.
    const auto consistent = [&](const TZelTreeRecord& node) {
        EXPECT_EQ(view.Rows[&node], node.ChildNodeCount());
        EXPECT_EQ(view.Errors, QStringList());
    };
    consistent(*root);
    routes.Expand();
    consistent(routes);
    // Three routes of organization 7 plus the fixed node.
    EXPECT_EQ(routes.ChildNodeCount(), 4);
    // Fetching again must be announced too; the view's count still matches only if every removal
    // and reinsertion was reported in pairs.
    routes.Refresh();
    consistent(routes);
    // Deleting the second child must reach the view as a removal within the known rows.
    routes.DeleteChildNode(routes.ChildNode(1));
    consistent(routes);
    EXPECT_EQ(routes.ChildNodeCount(), 3);
}
