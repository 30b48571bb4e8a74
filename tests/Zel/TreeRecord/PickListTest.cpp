// Pick lists: what they hold, and the process-wide cache that spares their queries.
#include "ScriptedEditForm.h"
#include "TestTreeRecords.h"
#include "TreeRecordFixture.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/TreeRecord/ZelEditAlternativesKinds.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"

namespace {
// Pick list over TTreeTestThing rows with no condition of its own, for comparing a full list with
// one limited to write rights.
class TTestThingList : public TZelEditAlternativesZelItem {
public:
    TTestThingList() : TZelEditAlternativesZelItem("TTestThingList", &TTreeTestThing::Class()) {}
};

// Pick list over ACL actions, a table other than ZelGroup, whose keys are texts.
class TTestActionList : public TZelEditAlternativesZelItem {
public:
    TTestActionList() : TZelEditAlternativesZelItem("TTestActionList", &TZelACLAction::Class()) {}
};

// Group node edited in the frame TFrameTestGroup, so saving group -10 goes through the scripted
// edit form.
class TTestGroupNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestGroupNode)
protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        SetZelItemClass(&TZelGroup::Class());
        SetFrameZelEditClass(QStringLiteral("TFrameTestGroup"));
    }
};

class PickLists : public TTreeRecordTest {
protected:
    // The cache outlives each test, so it is emptied before and after; otherwise an earlier fill
    // would turn an expected query into 0 statements.
    void SetUp() override {
        TTreeRecordTest::SetUp();
        FreeZelEditAlternativesCache();
    }
    void TearDown() override { FreeZelEditAlternativesCache(); }

    // Fills the list; its names and the statements it cost.
    template <class TList>
    static std::pair<QStringList, int> fill(TList& list) {
        // Reset first, so a list served from the cache reports 0.
        BackEnd().ResetStatements();
        list.GetClassAlternatives();
        return {list.Names(), BackEnd().Statements()};
    }
};

// Runs sql while a TZelRecordConnection built with true is alive; a failure marks the test failed
// and prints the statement.
void executeInKvarn(const QString& sql) {
    TZelRecordConnection kvarn(true);
    ASSERT_TRUE(ExecuteSQL(sql)) << sql.toStdString();
}
}  // namespace

// Two lists of the same class and user share one cached query. An external condition or another
// current user makes a new query.
TEST_F(PickLists, ListsOfOneKeyShareOneQuery) {
    const QStringList all{"Centrum", "Västra", "Östra"};
    TTestGroupList first;
    const auto [names, statements] = fill(first);
    EXPECT_EQ(names, all);
    EXPECT_GT(statements, 0);

    TTestGroupList second;
    EXPECT_EQ(fill(second), std::make_pair(all, 0));

    // Names() loads the list by itself, so the counter is reset just before it.
    BackEnd().ResetStatements();
    second.SetExternalExtraCondition(" and k.Name<>'Centrum'");
    EXPECT_EQ(second.Names(), QStringList({"Västra", "Östra"}));
    EXPECT_GT(BackEnd().Statements(), 0);

    SetCurrentUserID(kUserBertil);
    TTestGroupList bertils;
    EXPECT_GT(fill(bertils).second, 0);
}

// Group -10 (Västra) is renamed Norra and saved. The group list then refills in one statement with
// the new name in sorted place, while the action list, on another table, still costs 0.
TEST_F(PickLists, WritingARecordDropsTheCachedListsOfItsTable) {
    TTestGroupList groups;
    TTestActionList actions;
    fill(groups);
    fill(actions);

    TScriptedEditFormScope form;
    form->Answer = [&](const TZelAutoEditPtr& edit) {
        auto* record = static_cast<TZelAutoEditTreeRecord*>(edit.get())->ZelTreeRecord;
        return form->Ok(edit, [record] { static_cast<TZelGroup*>(record->ZelItem())->Name = "Norra"; });
    };
    TZelQuery query;
    ASSERT_TRUE(query.ExecuteSQL(TZelGroup::New()->GetAllValuesSQL() + " and k.AGroupID=-10"));
    auto group = TTestGroupNode::Class().CreateFromDB(query, true);
    ASSERT_TRUE(group->Edit(false));

    TTestGroupList again;
    EXPECT_EQ(fill(again), std::make_pair(QStringList{"Centrum", "Norra", "Östra"}, 1));
    TTestActionList otherTable;
    EXPECT_EQ(fill(otherTable).second, 0);
    // Restores the seeded name for later tests.
    ASSERT_TRUE(ExecuteSQL("update ZelGroup set Name='Västra' where AGroupID=-10"));
}

// Names and keys stay paired in one order: <Saknas> -1, Centrum -12, Västra -10, Östra -11. So
// code -11 gives Östra, and an unknown code gives index -1.
TEST_F(PickLists, TheEmptyEntryIsSortedWithTheOthers) {
    TTestGroupList groups;
    groups.SetEnableEmpty(true);
    EXPECT_EQ(groups.Names(), QStringList({"<Saknas>", "Centrum", "Västra", "Östra"}));
    EXPECT_EQ(groups.KeyCommaText(), "-1,-12,-10,-11");
    EXPECT_EQ(groups.GetDisplayNameFromIntegerCode(-11), "Östra");
    EXPECT_EQ(groups.IndexOfCode("-99"), -1);
}

// Thing 1 has owner 5 and node -1, and the others have owner 9 and node 500 or 501. Only the two
// under 501 are expected as writable, and that filtered list costs two statements.
TEST_F(PickLists, WriteRightsComeFromTheNodeAloneInOneStatement) {
    Databases().Execute(
        "insert into TreeTestThing values (1, 'egen'), (2, 'läsbar'), (3, 'skrivbar'), (4, 'skrivbar 2');"
        "insert into ZelObject (TableTypeCode, TableCode, OwnerUserID, ACLNodeCode) values"
        " (250, 1, 5, -1), (250, 2, 9, 500), (250, 3, 9, 501), (250, 4, 9, 501)");
    TTestThingList all;
    TTestThingList writable;
    writable.SetOnlyWithWriteRights(true);
    EXPECT_EQ(fill(all).first, QStringList({"egen", "läsbar", "skrivbar", "skrivbar 2"}));
    EXPECT_EQ(fill(writable), std::make_pair(QStringList{"skrivbar", "skrivbar 2"}, 2));
    Databases().Execute("delete from ZelObject where TableTypeCode=250; delete from TreeTestThing");
}

// The literal 'Spara ''allt''' stores Spara 'allt', which the quoted code matches. Codes that try
// to end the quote or the number match no row, so each list keeps one entry.
TEST_F(PickLists, IncludedCodesAreWrittenAsNumbersOrQuotedTexts) {
    ASSERT_TRUE(ExecuteSQL("insert into ZelACLAction values ('Spara ''allt''', 0, 0), ('Annan', 0, 0)"));
    TTestActionList actions;
    actions.SetIncludeOnlyCodesList({"Spara 'allt'", "x') or ('1'='1"});
    actions.GetClassAlternatives();
    EXPECT_EQ(actions.KeyCommaText(), "Spara 'allt'");
    TTestGroupList groups;
    groups.SetIncludeOnlyCodesList({"-10", "0) or (1=1"});
    groups.GetClassAlternatives();
    EXPECT_EQ(groups.Names(), QStringList({"Västra"}));
    ASSERT_TRUE(ExecuteSQL("delete from ZelACLAction"));
}

// Readers are organizations 10 and 12, both with sub-code 2, and Bolaget (11) is linked to 10
// only. Reader names add the comment in parentheses, organization names leave it out, and region
// lists begin with an empty entry.
TEST_F(PickLists, BackOfficeListsOfOrganizationsAndRegions) {
    SetAllObjectsVisible(true);
    executeInKvarn(
        "insert into Organization (OrganizationCode, Name, LastName, Comment) values"
        " (10, 'Avläsning', 'AB', 'norr'), (11, 'Bolaget', '', ''), (12, 'Mätarna', '', '');"
        "insert into ZelObject (TableTypeCode, TableCode, TableSubCode, OwnerUserID, ACLNodeCode) values"
        " (56, 10, 2, 5, -1), (56, 11, 1, 5, -1), (56, 12, 2, 5, -1);"
        "insert into OrganizationOrganizationInfo values (11, 10, 2);"
        "insert into ZelRegion (RegionCode, ParentRegionCode, Name) values"
        " (1, null, 'Norr'), (2, null, 'Söder'), (3, 1, 'Kiruna')");
    TZelEditAlternativesCounterReader readers;
    TZelEditAlternativesCounterReader readersOfBolaget;
    readersOfBolaget.SetOfOrganizationCode(11);
    TZelEditAlternativesOrganization organizations;
    TZelEditAlternativesRegions top;
    TZelEditAlternativesRegions belowNorr;
    belowNorr.SetParentRegionCode(1);
    const std::pair<TZelEditAlternatives*, QStringList> cases[] = {
        {&readers, {"Avläsning AB (norr)", "Mätarna"}},
        {&readersOfBolaget, {"Avläsning AB (norr)"}},
        {&organizations, {"Avläsning AB", "Bolaget", "Mätarna"}},
        {&top, {"<saknas>", "Norr", "Söder"}},
        {&belowNorr, {"<saknas>", "Kiruna"}},
    };
    for (const auto& [list, names] : cases) {
        SCOPED_TRACE(names.join(", ").toStdString());
        list->GetClassAlternatives();
        EXPECT_EQ(list->Names(), names);
    }
    // The empty region entry has key -1, and Kiruna keeps its code 3.
    EXPECT_EQ(belowNorr.KeyCommaText(), "-1,3");
    SetAllObjectsVisible(false);
}
