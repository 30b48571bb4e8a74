// The security nodes: what deleting a user does under each list, a group
// taking a dropped user, and a new user joining the standard group.
#include "ScriptedEditForm.h"
#include "TreeRecordFixture.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/ACL/DatabaseZelACLActions.h"
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"
#include "Zel/TreeRecord/ZelTreeRecordRoot.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityACLNode.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityAction.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityGroup.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityRoot.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityUser.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {
// Root with the children of TZelTreeRecordRoot plus the security root; SetUp takes its first child
// as the security node.
class TSecurityTreeRoot : public TZelTreeRecordRoot {
    ZEL_TREE_RECORD_CLASS(TSecurityTreeRoot)
protected:
    void AddChildren() override {
        TZelTreeRecordRoot::AddChildren();
        AddChildClassToRoot(TZelTreeRecordSecurityRoot::Class());
    }
};

// Expands first so the children exist, then returns the first child with this primary key, or
// nullptr.
TZelTreeRecord* childWithKey(TZelTreeRecord& node, int key) {
    node.Expand();
    for (int i = 0; i < node.ChildNodeCount(); ++i)
        if (node.ChildNode(i)->PrimaryKey() == key) return node.ChildNode(i);
    return nullptr;
}

// Matches on a prefix of the display name, so a name with more text after it is still found; the
// first match wins.
TZelTreeRecord* childNamed(TZelTreeRecord& node, const QString& name) {
    node.Expand();
    for (int i = 0; i < node.ChildNodeCount(); ++i)
        if (node.ChildNode(i)->GetDisplayName().startsWith(name)) return node.ChildNode(i);
    return nullptr;
}

// Returns the first child that is an instance of childClass, after expanding, or nullptr when none
// is.
TZelTreeRecord* childOfClass(TZelTreeRecord& node, const TZelTreeRecordClass& childClass) {
    node.Expand();
    for (int i = 0; i < node.ChildNodeCount(); ++i)
        if (childClass.IsInstance(*node.ChildNode(i))) return node.ChildNode(i);
    return nullptr;
}

int count(const char* sql) { return GetSQLInteger(QString::fromUtf8(sql)); }

constexpr int kCesar = 20;

class SecurityNodes : public TTreeRecordTest {
protected:
    // Rebuilds Cesar as user 20, in group -11, logged in and with one ACL entry on node 700. The
    // delete test calls this again for each case, so every step must be repeatable.
    void SetUp() override {
        TTreeRecordTest::SetUp();
        // Dependent rows are deleted before the user row, and the inserts come after it.
        for (const char* sql :
             {"delete from ZelGroupUser where AUserID=20", "delete from ZelLoggedInUser where AUserID=20",
              "delete from ZelACL where AUserID=20", "delete from ZelUser where ZelUserID=20",
              "insert into ZelUser (ZelUserID, LoginName, FirstName, LastName) values (20, 'cesar', 'Cesar', 'Lind')",
              "insert into ZelGroupUser (AGroupID, AUserID) values (-11, 20)",
              "insert into ZelLoggedInUser (AUserID, LogInDate) values (20, now())",
              "insert into ZelACL (ACLNodeCode, AccessCode, AUserID) values (700, 1, 20)"})
            ASSERT_TRUE(ExecuteSQL(QString::fromUtf8(sql))) << sql;
        // Anna is in the standard group, as every user the program makes.
        ASSERT_TRUE(ExecuteSQLFormat(QStringLiteral("insert into ZelGroupUser (AGroupID, AUserID) values (%d, 5) "
                                                    "on conflict do nothing"),
                                     ZelStandardGroupID));
        // A fresh tree, so the nodes reflect the rows just written; assigning it replaces the tree
        // from any earlier call.
        mRoot = TSecurityTreeRoot::Class().CreateRoot(nullptr);
        mSecurity = mRoot->ChildNode(0);
    }
    // Only Anna's standard-group row is removed here; Cesar's rows stay until the next SetUp
    // deletes them.
    void TearDown() override {
        ExecuteSQLFormat(QStringLiteral("delete from ZelGroupUser where AGroupID=%d and AUserID=5"),
                         ZelStandardGroupID);
    }
    std::unique_ptr<TZelTreeRecord> mRoot;
    TZelTreeRecord* mSecurity = nullptr;
};
}  // namespace

// Expanding the security node must give exactly these five display names, in this order.
TEST_F(SecurityNodes, TheSecurityRootListsItsBranchesInOrder) {
    mSecurity->Expand();
    QStringList names;
    for (int i = 0; i < mSecurity->ChildNodeCount(); ++i)
        names << mSecurity->ChildNode(i)->GetDisplayName();
    EXPECT_EQ(names, (QStringList{"Användare", "Inloggade användare", "Grupper", "Funktioner", "Rättighetsnoder"}));
}

// Each case deletes Cesar from a different list, then counts his user, membership, login and ACL
// rows.
TEST_F(SecurityNodes, DeletingAUserDependsOnTheListItIsShownIn) {
    struct TCase {
        const char* name;
        std::function<TZelTreeRecord*(TZelTreeRecord& security)> list;
        TZelModalResult answer;
        QString caption;
        // Row counts expected after Delete, in the order: users, memberships, logins, ACL entries.
        int users, memberships, logins, entries;
    };
    // From the user list, yes removes every row and no removes none. The logged-in list removes
    // only the login, and group -11, which Cesar joins in SetUp, removes only the membership.
    const TCase cases[] = {
        {"user list", [](TZelTreeRecord& s) { return childOfClass(s, TZelTreeRecordSecurityUserRoot::Class()); }, mrYes,
         "Ta bort användare", 0, 0, 0, 0},
        {"user list, answered no",
         [](TZelTreeRecord& s) { return childOfClass(s, TZelTreeRecordSecurityUserRoot::Class()); }, mrNo,
         "Ta bort användare", 1, 1, 1, 1},
        {"logged-in list",
         [](TZelTreeRecord& s) { return childOfClass(s, TZelTreeRecordSecurityUserLoggedInRoot::Class()); }, mrYes,
         "Kasta ut användare", 1, 1, 0, 1},
        {"group",
         [](TZelTreeRecord& s) {
             return childWithKey(*childOfClass(s, TZelTreeRecordSecurityGroupRoot::Class()), -11);
         },
         mrYes, "Ta bort användare från gruppen", 1, 0, 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again so each case starts with Cesar's rows restored and a new tree; gtest's
        // own SetUp call came before the loop.
        SetUp();
        TZelTreeRecord* list = c.list(*mSecurity);
        ASSERT_NE(list, nullptr);
        TZelTreeRecord* user = childWithKey(*list, kCesar);
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->DeleteEnable().Caption, c.caption);
        TScriptedMessageBoxScope box;
        // Only lists that ask a question use the scripted answer; the others delete without one.
        box->Answers = {c.answer};
        EXPECT_EQ(user->Delete(), c.answer == mrYes);
        EXPECT_EQ(count("select count(*) from ZelUser where ZelUserID=20"), c.users);
        EXPECT_EQ(count("select count(*) from ZelGroupUser where AUserID=20"), c.memberships);
        EXPECT_EQ(count("select count(*) from ZelLoggedInUser where AUserID=20"), c.logins);
        EXPECT_EQ(count("select count(*) from ZelACL where AUserID=20"), c.entries);
        // No case may leave a lock row behind.
        EXPECT_EQ(count("select count(*) from ZelLock"), 0);
        // Only the user list asks, and a "no" adds no message of its own.
        const bool asked = std::string(c.name).starts_with("user list");
        EXPECT_EQ(box->Shown.size(), asked ? 1 : 0) << box->Shown.join('|').toStdString();
    }
    // Anna cannot delete herself.
    TScriptedMessageBoxScope box;
    TZelTreeRecord* anna = childWithKey(*childOfClass(*mSecurity, TZelTreeRecordSecurityUserRoot::Class()), kUserAnna);
    ASSERT_NE(anna, nullptr);
    // Anna gets the message at once, without a question, and her row (user 5) stays.
    EXPECT_FALSE(anna->Delete());
    EXPECT_EQ(box->Shown, QStringList{"Du kan inte ta bort dig själv"});
    EXPECT_EQ(count("select count(*) from ZelUser where ZelUserID=5"), 1);
}

// Dropping Cesar twice on group -10 succeeds both times but leaves one membership row, and
// dropping a group onto a group is refused. After Refresh, Cesar shows as a child of the group.
TEST_F(SecurityNodes, AGroupTakesADroppedUserOnceAndNothingElse) {
    TZelTreeRecord* groups = childOfClass(*mSecurity, TZelTreeRecordSecurityGroupRoot::Class());
    TZelTreeRecord* group = childWithKey(*groups, -10);
    TZelTreeRecord* cesar = childWithKey(*childOfClass(*mSecurity, TZelTreeRecordSecurityUserRoot::Class()), kCesar);
    ASSERT_TRUE(group && cesar);
    EXPECT_TRUE(group->DragDrop(*cesar));
    EXPECT_TRUE(group->DragDrop(*cesar));
    EXPECT_EQ(count("select count(*) from ZelGroupUser where AGroupID=-10 and AUserID=20"), 1);
    EXPECT_FALSE(group->DragDrop(*childWithKey(*groups, -11)));
    group->Refresh();
    EXPECT_NE(childWithKey(*group, kCesar), nullptr);
    // Removes the memberships of group -10 added here.
    ASSERT_TRUE(ExecuteSQL("delete from ZelGroupUser where AGroupID=-10"));
}

TEST_F(SecurityNodes, ANewUserJoinsTheStandardGroup) {
    TZelTreeRecord* users = childOfClass(*mSecurity, TZelTreeRecordSecurityUserRoot::Class());
    TScriptedEditFormScope form;
    // NewChild opens the scripted form. The answer sets the login name to david and saves, which
    // is how the new row is found by name below.
    form->Answer = [&](const TZelAutoEditPtr& edit) {
        auto* record = static_cast<TZelAutoEditTreeRecord*>(edit.get())->ZelTreeRecord;
        return form->Ok(edit, [record] { static_cast<TZelUser&>(*record->ZelItem()).LoginName = "david"; });
    };
    ASSERT_TRUE(users->NewChild(0));
    const int id = GetSQLInteger("select ZelUserID from ZelUser where LoginName='david'");
    EXPECT_EQ(GetSQLIntegerFormat(QStringLiteral("select count(*) from ZelGroupUser where AGroupID=%d and AUserID=%d"),
                                  ZelStandardGroupID, id),
              1);
    // The membership goes before the user row, the same order SetUp deletes in.
    ASSERT_TRUE(ExecuteSQLFormat(QStringLiteral("delete from ZelGroupUser where AUserID=%d"), id));
    ASSERT_TRUE(ExecuteSQLFormat(QStringLiteral("delete from ZelUser where ZelUserID=%d"), id));
}

TEST_F(SecurityNodes, AFunctionIsProtectedOnlyWhenTheRightsCommandIsAnsweredYes) {
    // A fixed menu source: Huvudmeny (TestMenu) holds &Arkiv (TestMenuFile), which holds &Skriv ut
    // (TestActionPrint). LoadACLActions then reads it.
    TZelTreeRecordSecurityActionRoot::SetItemsSource([] {
        return std::vector<TZelSecurityActionItem>{
            {"Huvudmeny", "TestMenu", {{"&Arkiv", "TestMenuFile", {{"&Skriv ut", "TestActionPrint", {}}}}}}};
    });
    ASSERT_TRUE(LoadACLActions());
    struct TOpened {
        // -2 tells a hook that was never called apart from the -1 and 0 values this test checks.
        int node = -2, owner = -2;
    } opened;
    // Records the node and owner it is asked to edit, opens nothing, and reports success.
    ZelTreeRecordHooks().EditSecurity = [&opened](int node, int owner, bool) {
        opened = {node, owner};
        return true;
    };
    // Refreshes Funktioner and walks down by display name on every call, so each check sees nodes
    // built after the latest change. The names are found without their '&'.
    const auto print = [&] {
        TZelTreeRecord* functions = childNamed(*mSecurity, "Funktioner");
        functions->Refresh();
        return childNamed(*childNamed(*childNamed(*functions, "Huvudmeny"), "Arkiv"), "Skriv ut");
    };
    ASSERT_NE(print(), nullptr);
    EXPECT_NE(childNamed(*childNamed(*mSecurity, "Funktioner"), "Användargränssnitt"), nullptr);
    // Asking for the node creates nothing; "no" to the question neither.
    EXPECT_EQ(print()->GetACLNodeCode(), -1);
    // The command is offered even though the function has no node yet (code -1).
    EXPECT_TRUE(print()->EditSecurityEnable().Enabled);
    {
        TScriptedMessageBoxScope box;
        box->Answers = {mrNo};
        EXPECT_FALSE(print()->EditSecurity());
    }
    EXPECT_EQ(count("select count(*) from ZelACLAction where ACLActionName like 'Test%'"), 0);
    {
        TScriptedMessageBoxScope box;
        box->Answers = {mrYes};
        // On yes, a node is created and the hook is called with it and owner 0.
        EXPECT_TRUE(print()->EditSecurity());
    }
    // The level and every level above it, each inheriting from the one above.
    const auto nodeOf = [](const char* name) {
        return GetSQLIntegerFormat(QStringLiteral("select ACLNodeCode from ZelACLAction where ACLActionName='%s'"),
                                   QString::fromUtf8(name));
    };
    // Returns the node this node inherits from, counting only rows where Inherit is nonzero.
    const auto parentOf = [](int node) {
        return GetSQLIntegerFormat(
            QStringLiteral("select InheritFromACLNodeCode from ZelACLInherit where ACLNodeCode=%d and Inherit<>0"),
            node);
    };
    EXPECT_EQ(opened.node, nodeOf("TestActionPrint"));
    EXPECT_EQ(opened.owner, 0);
    EXPECT_EQ(parentOf(nodeOf("TestActionPrint")), nodeOf("TestMenuFile"));
    EXPECT_EQ(parentOf(nodeOf("TestMenuFile")), nodeOf("TestMenu"));
    // The top menu level inherits from the node of singleton 12.
    EXPECT_EQ(parentOf(nodeOf("TestMenu")),
              GetSQLInteger("select ACLNodeCode from ZelACLSingleton where ACLSingletonCode=12"));
    // Once it exists, the function's node is the code stored in its ZelACLAction row.
    EXPECT_EQ(print()->GetACLNodeCode(), nodeOf("TestActionPrint"));
    // Both hooks are cleared so later tests see neither the recorder nor the test menu.
    ZelTreeRecordHooks().EditSecurity = nullptr;
    TZelTreeRecordSecurityActionRoot::SetItemsSource(nullptr);
}

// Nodes are named by their owner, with the node code in parentheses. Standard node 0 has state
// index 7, and the node of singleton 5 under it shows state -1 while its rights can still be
// edited.
TEST_F(SecurityNodes, TheRightsNodeBrowserNamesNodesByWhatTheyBelongTo) {
    TZelTreeRecord* nodes = childNamed(*mSecurity, "Rättighetsnoder");
    TZelTreeRecord* standard = childNamed(*nodes, "Standardrättigheter (ACLNodeCode=0)");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->GetStateIndex(), 7);
    TZelTreeRecord* readers = childNamed(*standard, "Typ: Singleton Avläsare Ägare: ");
    ASSERT_NE(readers, nullptr);
    EXPECT_EQ(readers->GetStateIndex(), -1);  // it inherits
    EXPECT_TRUE(readers->GetDisplayName().endsWith(
        QStringLiteral("(ACLNodeCode=%1)")
            .arg(GetSQLInteger("select ACLNodeCode from ZelACLSingleton where ACLSingletonCode=5"))));
    EXPECT_TRUE(readers->EditSecurityEnable().Enabled);
}
