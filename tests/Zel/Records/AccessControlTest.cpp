// Rights of the current user, saving and propagating a node's rights,
// singletons, the action list, the main-menu filter and filtered lists.
#include "RecordsDatabase.h"

#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/ACL/DatabaseZelACLActions.h"
#include "Zel/Records/DatabaseZelAccount.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Records/ACL/ZelACLMenu.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Records/ZelItemList.h"

#include <set>

namespace {
// Fixture users and groups; the group ids are negative, and the suite makes kMe a member of
// kMyGroup and kOther a member of kOtherGroup.
constexpr int kMe = 601;
constexpr int kOther = 602;
constexpr int kMyGroup = -2001;
constexpr int kOtherGroup = -2002;

using TEntries = std::set<std::pair<int, int>>;  // (AccessCode, AUserID)

// Reads a node's ZelACL rows through TGetZelACLNodes. Field 1 must echo the node, and fields 2 and
// 3 give the (AccessCode, AUserID) pair. A set makes the comparison ignore row order.
TEntries entries(int node) {
    TEntries result;
    TGetZelACLNodes rows;
    rows.Execute(node);
    for (; !rows.EoF(); rows.Next()) {
        EXPECT_EQ(rows.DatabaseField(1)->AsInteger(), node);
        result.emplace(rows.DatabaseField(2)->AsInteger(), rows.DatabaseField(3)->AsInteger());
    }
    return result;
}

// A node with exactly these entries, inheriting (or not) from parent.
int makeNode(const TEntries& content, int parent = 0, bool inherit = false) {
    // Whatever entries the new node starts with are deleted, so it holds exactly content; inherit
    // only sets the flag and copies nothing here.
    const int node = InsertNewACLNode(parent, inherit ? 1 : 0);
    DeleteZelACLNodes(node);
    // Access code 0 is used for write and 1 for read, as the cases in RightsOfTheCurrentUser show.
    for (auto [access, member] : content)
        MustExecute(Format(QStringLiteral("insert into ZelACL values (%d,%d,%d)"), node, access, member));
    return node;
}

class AccessControl : public RecordsDatabaseTest {
protected:
    // Memberships are inserted once for the whole suite, after the base fixture has set up the
    // database.
    static void SetUpTestSuite() {
        RecordsDatabaseTest::SetUpTestSuite();
        MustExecute(Format(QStringLiteral("insert into ZelGroupUser values (%d,%d)"), kMyGroup, kMe));
        MustExecute(Format(QStringLiteral("insert into ZelGroupUser values (%d,%d)"), kOtherGroup, kOther));
    }
    // Every test acts as kMe.
    void SetUp() override { SetCurrentUserID(kMe); }
};

// A menu item of a test menu: records what the filter did to it.
class TTestMenuItem : public IZelMenuItem {
public:
    // Sub-items are held through shared pointers, so the views handed out by SubItem change the
    // same objects the test later inspects.
    TTestMenuItem(QString name, QString action = QString()) : Name(std::move(name)), Action(std::move(action)) {}
    QString Name, Action;
    bool Visible = true, Enabled = true;
    std::vector<std::shared_ptr<TTestMenuItem>> Items;

    TTestMenuItem& Add(const QString& name, const QString& action = QString()) {
        Items.push_back(std::make_shared<TTestMenuItem>(name, action));
        return *Items.back();
    }
    QString ActionName() const override { return Action; }
    QString ComponentName() const override { return Name; }
    int SubItemCount() const override { return static_cast<int>(Items.size()); }
    // Returns a TForward view rather than the item itself, so the filter can own and drop what it
    // receives while the tree keeps the real item.
    std::unique_ptr<IZelMenuItem> SubItem(int index) override {
        return std::make_unique<TForward>(Items[static_cast<std::size_t>(index)]);
    }
    void SetVisible(bool visible) override { Visible = visible; }
    void SetEnabled(bool enabled) override { Enabled = enabled; }

private:
    // What an adapter hands out for a sub-item: a view on the real item.
    struct TForward : IZelMenuItem {
        // Each call is passed to the shared item, so visibility and enabling set through a view
        // land on the item the test checks.
        explicit TForward(std::shared_ptr<TTestMenuItem> item) : Item(std::move(item)) {}
        std::shared_ptr<TTestMenuItem> Item;
        QString ActionName() const override { return Item->ActionName(); }
        QString ComponentName() const override { return Item->ComponentName(); }
        int SubItemCount() const override { return Item->SubItemCount(); }
        std::unique_ptr<IZelMenuItem> SubItem(int index) override { return Item->SubItem(index); }
        void SetVisible(bool visible) override { Item->SetVisible(visible); }
        void SetEnabled(bool enabled) override { Item->SetEnabled(enabled); }
    };
};
}  // namespace

TEST_F(AccessControl, RightsOfTheCurrentUser) {
    // owner is the record's owner; write and read are what kMe gets from the client-side checks,
    // and serverWrite is what GetHasUserWriteRights answers for kMe. Ownership grants both
    // client-side rights without any entry, but serverWrite takes kMe instead of the owner and so
    // follows entries only, as the owner cases show.
    struct Case {
        const char* what;
        TEntries content;
        int owner;
        bool write, read, serverWrite;
    } cases[] = {
        {"no entry, owner", {}, kMe, true, true, false},
        {"no entry, not owner", {}, kOther, false, false, false},
        {"write for my group", {{0, kMyGroup}}, kOther, true, true, true},
        {"read for my group", {{1, kMyGroup}}, kOther, false, true, false},
        {"write for me", {{0, kMe}}, kOther, true, true, true},
        {"read for me", {{1, kMe}}, kOther, false, true, false},
        {"read for me, owner", {{1, kMe}}, kMe, true, true, false},
        {"write for another group", {{0, kOtherGroup}}, kOther, false, false, false},
        {"read for another user", {{1, kOther}}, kOther, false, false, false},
        {"write for the standard group I am not in", {{0, -1000001}}, 0, false, false, false},
    };
    // Each case gets a fresh node, so entries never carry over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int node = makeNode(c.content);
        EXPECT_EQ(HasUserWriteRights(node, c.owner), c.write);
        EXPECT_EQ(HasUserReadOrWriteRights(node, c.owner), c.read);
        EXPECT_EQ(GetHasUserWriteRights(node, kMe), c.serverWrite);
    }
    // A record without a node is open to its owner alone.
    EXPECT_TRUE(HasUserWriteRights(-1, kMe));
    EXPECT_TRUE(HasUserReadOrWriteRights(-1, kMe));
    EXPECT_FALSE(HasUserWriteRights(-1, kOther));
    EXPECT_FALSE(HasUserReadOrWriteRights(-1, kOther));
}

TEST_F(AccessControl, SavingListsPropagatesToInheritingDescendantsOnly) {
    // Tree: node has an inheriting child and grandchild, plus ownChild with its own list, whose
    // child belowOwn inherits from it.
    const TEntries old{{0, kOther}};
    const int node = makeNode(old);
    const int child = makeNode(old, node, true);
    const int grandchild = makeNode(old, child, true);
    const TEntries own{{1, kOtherGroup}};
    const int ownChild = makeNode(own, node, false);
    const int belowOwn = makeNode(own, ownChild, true);

    // The argument is inherit flag, readers and writers: kOther and kMyGroup become read entries
    // (1) and kMe a write entry (0), as saved shows.
    SaveACLNodeRights(node, {false, {kOther, kMyGroup}, {kMe}});
    const TEntries saved{{1, kOther}, {1, kMyGroup}, {0, kMe}};
    EXPECT_EQ(entries(node), saved);
    EXPECT_EQ(entries(child), saved);
    EXPECT_EQ(entries(grandchild), saved);
    // Propagation stops at ownChild because it does not inherit, so both it and belowOwn keep own.
    EXPECT_EQ(entries(ownChild), own);
    EXPECT_EQ(entries(belowOwn), own);

    // Choosing inheritance copies the parent's entries and passes them on.
    SaveACLNodeRights(ownChild, {true, {}, {}});
    EXPECT_EQ(entries(ownChild), saved);
    EXPECT_EQ(entries(belowOwn), saved);
    auto inherit = TZelACLInherit::New();
    inherit->ACLNodeCode = ownChild;
    inherit->Fetch();
    EXPECT_TRUE(inherit->Inherit);

    // Explicit lists on an inheriting node end its inheritance.
    SaveACLNodeRights(child, {false, {}, {kOther}});
    inherit->ACLNodeCode = child;
    inherit->Fetch();
    EXPECT_FALSE(inherit->Inherit);
    // grandchild still inherits from child, so child's new single writer reaches it.
    EXPECT_EQ(entries(grandchild), TEntries({{0, kOther}}));
}

TEST_F(AccessControl, FailedSaveLeavesTheRightsAsTheyWere) {
    const int node = makeNode({{0, kMe}});
    const int child = makeNode({{0, kMe}}, node, true);
    // Digests of both tables are taken before the save, so the checks after it can show that
    // neither table changed.
    const QString acl = TableDigest("ZelACL"), inherit = TableDigest("ZelACLInherit");
    // The same writer twice: the second entry cannot be inserted.
    try {
        // kOther + 1 appears twice as writer; the second insert fails with the message checked
        // below.
        SaveACLNodeRights(node, {false, {kOther}, {kOther + 1, kOther + 1}});
        FAIL() << "a duplicate entry was saved";
    } catch (const EZelError& e) {
        EXPECT_EQ(e.Message(), "InsertZelACL misslyckades");
    }
    // The failed save leaves both tables as they were, and child keeps its old entry.
    EXPECT_EQ(TableDigest("ZelACL"), acl);
    EXPECT_EQ(TableDigest("ZelACLInherit"), inherit);
    EXPECT_EQ(entries(child), TEntries({{0, kMe}}));
}

TEST_F(AccessControl, PropagationEndsOnACycle) {
    const int a = makeNode({{0, kMe}});
    const int b = makeNode({}, a, true);
    const int c = makeNode({}, b, true);
    // Another tool made a the child of c.
    MustExecute(Format(QStringLiteral("update ZelACLInherit set Inherit=1,InheritFromACLNodeCode=%d where ACLNodeCode=%d"),
                       c, a));
    // Propagation must return even though the chain leads back to a; all three nodes end with a's
    // single entry.
    PropagateACLNode(a);
    EXPECT_EQ(entries(a), TEntries({{0, kMe}}));
    EXPECT_EQ(entries(b), TEntries({{0, kMe}}));
    EXPECT_EQ(entries(c), TEntries({{0, kMe}}));
    // A cycle that does not pass through the starting node ends as well.
    PropagateACLNode(b);
    EXPECT_EQ(entries(a), TEntries({{0, kMe}}));
}

TEST_F(AccessControl, Singletons) {
    int owner = 0, node = 0;
    // There is no row for 9999, so both outputs are set to -1.
    GetACLSingleton(9999, owner, node);
    EXPECT_EQ(owner, -1);
    EXPECT_EQ(node, -1);
    // The values read back show the row as code 9998, owner 0, node 77.
    MustExecute("insert into ZelACLSingleton values (9998,0,77)");
    GetACLSingleton(9998, owner, node);
    EXPECT_EQ(owner, 0);
    EXPECT_EQ(node, 77);
}

TEST_F(AccessControl, ActionList) {
    const int parent = makeNode({{0, kMyGroup}});
    // The name holds a quote and non-ASCII letters. The new action gets owner 0 and a node that
    // inherits from parent, with parent's entries copied.
    TZelACLAction* created = CreateACLAction(QStringLiteral("ActionRättigheter'Öppna"), parent);
    ASSERT_NE(created, nullptr);
    const int createdNode = created->ACLNodeCode;
    EXPECT_EQ(created->OwnerUserID, 0);
    EXPECT_EQ(entries(created->ACLNodeCode), entries(parent));
    auto inherit = TZelACLInherit::New();
    inherit->ACLNodeCode = created->ACLNodeCode;
    inherit->Fetch();
    EXPECT_TRUE(inherit->Inherit);
    EXPECT_EQ(inherit->InheritFromACLNodeCode, parent);

    // A name the list holds, in any letter case, is refused before anything is written.
    const QStringList before = CompanionDigests();
    EXPECT_THROW(CreateACLAction(QStringLiteral("actionrättigheter'öppna"), parent), EZelInternalError);
    EXPECT_EQ(CompanionDigests(), before);

    auto again = TZelACLAction::New();
    again->ACLActionName = QStringLiteral("ACTIONRÄTTIGHETER'ÖPPNA");
    // AddACLAction also refuses a listed name in another letter case with EZelInternalError.
    EXPECT_THROW(AddACLAction(std::move(again)), EZelInternalError);
    EXPECT_EQ(CompanionDigests(), before);

    // After the in-memory list is freed, FindACLAction no longer sees the action, although its row
    // is still in the database.
    FreeACLActions();
    EXPECT_EQ(FindACLAction(QStringLiteral("ActionRättigheter'Öppna")), nullptr);
    // A row the list does not hold cannot be inserted twice; the list stays as it was.
    auto twice = TZelACLAction::New();
    twice->ACLActionName = QStringLiteral("ActionRättigheter'Öppna");
    // The row already exists in the database, so the insert fails with EZelError and the list
    // stays empty.
    EXPECT_THROW(AddACLAction(std::move(twice)), EZelError);
    EXPECT_EQ(FindACLAction(QStringLiteral("ActionRättigheter'Öppna")), nullptr);
    // Reloading from the database finds the row by a name in another case and returns the stored
    // spelling and the original node.
    ASSERT_TRUE(LoadACLActions());
    const TZelACLAction* found = FindACLAction(QStringLiteral("ACTIONRÄTTIGHETER'ÖPPNA"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ACLActionName, "ActionRättigheter'Öppna");
    EXPECT_EQ(found->ACLNodeCode, createdNode);
    FreeACLActions();
}

TEST_F(AccessControl, MenuFilter) {
    struct Action {
        const char* name;
        TEntries content;
    } actions[] = {
        {"ActionWriteForMyGroup", {{0, kMyGroup}}},
        {"ActionWriteForMe", {{0, kMe}}},
        {"ActionReadOnly", {{1, kMe}}},
        {"ActionOwnedByMe", {}},
        {"ActionRoot", {}},
    };
    // The list is emptied, so only these five actions exist, each owned by kMe.
    FreeACLActions();
    for (const Action& a : actions) {
        auto action = TZelACLAction::New();
        action->ACLActionName = a.name;
        action->OwnerUserID = kMe;
        action->ACLNodeCode = makeNode(a.content);
        AddACLAction(std::move(action));
    }
    TTestMenuItem root("MainMenu", "ActionRoot");
    TTestMenuItem& file = root.Add("MenuFile");                        // no action row
    TTestMenuItem& open = file.Add("MenuOpen", "ActionWriteForMyGroup");
    TTestMenuItem& byName = file.Add("ActionWriteForMe");              // found by its own name
    TTestMenuItem& readOnly = root.Add("MenuRead", "ActionReadOnly");
    TTestMenuItem& below = readOnly.Add("MenuBelow", "ActionWriteForMe");
    TTestMenuItem& owned = root.Add("MenuOwned", "ActionOwnedByMe");

    // A read-only action and an action with no entries hide their items although kMe owns them.
    // The root stays visible although its action has no entries. A child with its own write right
    // stays visible under a hidden parent. An item without an action row stays visible.
    HideMenuItemsWithoutRights(root);
    struct Expect {
        const TTestMenuItem& item;
        bool visible;
    } expected[] = {{root, true},      {file, true},    {open, true},  {byName, true},
                    {readOnly, false}, {below, true},   {owned, false}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.item.Name.toStdString());
        EXPECT_EQ(e.item.Visible, e.visible);
        EXPECT_EQ(e.item.Enabled, e.visible);  // a hidden command's shortcut does nothing
    }
    FreeACLActions();
}

TEST_F(AccessControl, ListsFollowTheRightsFilter) {
    const int open = makeNode({{1, kMyGroup}});
    const int closed = makeNode({{0, kOther}});
    // Each account gets a ZelObject row with table type 64, its owner and its node; the lists are
    // expected to take rights from these rows.
    auto insert = [](const char* number, int owner, int node) {
        auto account = TZelAccount::New();
        account->RequireNextPrimaryKey();
        account->AccountNumber = number;
        account->Insert();
        MustExecute(Format(QStringLiteral("insert into ZelObject(TableTypeCode,TableCode,OwnerUserID,ACLNodeCode) "
                                          "values (64,%d,%d,%d)"),
                           account->AccountCode, owner, node));
        return QString::number(account->AccountCode);
    };
    // mine is owned by kMe on a closed node, shared belongs to kOther but my group may read it,
    // and hidden offers kMe neither.
    const QString mine = insert("R1", kMe, closed);
    const QString shared = insert("R2", kOther, open);
    const QString hidden = insert("R3", kOther, closed);

    // The visibility switch is set before each list is built, and it is turned off again once both
    // lists exist.
    SetAllObjectsVisible(false);
    TZelItemList filtered = CreateZelItemList(TZelAccount::Class(), "and k.AccountNumber like 'R%'");
    SetAllObjectsVisible(true);
    TZelItemList all = CreateZelItemList(TZelAccount::Class(), "and k.AccountNumber like 'R%'");
    SetAllObjectsVisible(false);

    // The filtered list keeps the owned and the shared records and drops the hidden one.
    EXPECT_EQ(filtered.size(), 2u);
    EXPECT_TRUE(filtered.count(mine));
    EXPECT_TRUE(filtered.count(shared));
    EXPECT_FALSE(filtered.count(hidden));
    EXPECT_EQ(all.size(), 3u);
    ASSERT_TRUE(all.count(hidden));
    // Items in the unfiltered list carry the hidden record's owner and node in their cache.
    EXPECT_EQ(all[hidden]->CachedOwnerUserID(), kOther);
    EXPECT_EQ(all[hidden]->CachedACLNodeCode(), closed);
}
