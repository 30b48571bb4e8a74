// The user branch on a real product database: which administrators, machines
// and pens each node lists, the new commands, creating a device under an
// administrator, assigning devices by dropping them, deleting one, and the
// device's fixed sub-node.
#include "LokraAdmin/Devices/DeviceSubNode.h"
#include "LokraAdmin/Devices/ZelTreeRecordSecurityUserLokraAdmin.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "tests/Zel/TreeRecord/ScriptedEditForm.h"
#include "tests/Zel/TreeRecord/TestTreeRecords.h"
#include "tests/Zel/TreeRecord/TreeRecordFixture.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {
// Test root that adds the LokraAdmin user branch after the base class's own children; SetUp takes
// child 0 as that branch and the display-name check expects "Användare" there.
class TDevicesTreeRoot : public TZelTreeRecordRoot {
    ZEL_TREE_RECORD_CLASS(TDevicesTreeRoot)
protected:
    void AddChildren() override {
        TZelTreeRecordRoot::AddChildren();
        AddChildClassToRoot(TZelTreeRecordSecurityUserRootLokraAdmin::Class());
    }
};

// The node's item must be present and must be a TZelUser, because the cast is unchecked; callers
// filter out item-less children first.
QString loginOf(const TZelTreeRecord& node) { return static_cast<const TZelUser&>(*node.ZelItem()).LoginName; }

// Expands before reading, skips children that have no item (a device's fixed sub-node, for
// instance) and sorts, so the expected lists do not depend on tree order.
QStringList childLogins(TZelTreeRecord& node) {
    node.Expand();
    QStringList logins;
    for (int i = 0; i < node.ChildNodeCount(); ++i)
        if (node.ChildNode(i)->ZelItem()) logins << loginOf(*node.ChildNode(i));
    logins.sort();
    return logins;
}

// Returns the first expanded child with this login, or nullptr when there is none.
TZelTreeRecord* child(TZelTreeRecord& node, const QString& login) {
    node.Expand();
    for (int i = 0; i < node.ChildNodeCount(); ++i)
        if (node.ChildNode(i)->ZelItem() && loginOf(*node.ChildNode(i)) == login) return node.ChildNode(i);
    return nullptr;
}

// Coalesces a null HomeNodeCode to -1, so "no home" can be told apart from a real node code.
int homeOf(const char* login) {
    return GetSQLIntegerFormat(QStringLiteral("select coalesce(HomeNodeCode,-1) from ZelUser where LoginName='%s'"),
                               QString::fromUtf8(login));
}

class Devices : public TTreeRecordTest {
public:
    // Runs once per suite, so every test shares these rows. In this data chef (30) is an
    // administrator with no home and bitr (31) is an administrator homed on chef. The pens are the
    // rows with an OrganizationCode, penna1 unhomed and penna2 homed on bitr. Administrator may be
    // 0 or null for a machine: maskin2 has null and is homed on chef.
    static void SetUpTestSuite() {
        TTreeRecordTest::SetUpTestSuite();
        // Anna and Bertil of the fixture are administrators here.
        Databases().Execute(
            "update ZelUser set Administrator=1 where ZelUserID in (5, 6);"
            "insert into ZelUser (ZelUserID, LoginName, Administrator, HomeNodeCode, OrganizationCode) values"
            " (30, 'chef', 1, null, null), (31, 'bitr', 1, 30, null),"
            " (32, 'maskin1', 0, null, null), (33, 'maskin2', null, 30, null),"
            " (34, 'penna1', 0, null, 5), (35, 'penna2', 0, 31, 5);");
    }

protected:
    // A new tree for each test, so expansions and refreshes from one test do not reach the next.
    void SetUp() override {
        TTreeRecordTest::SetUp();
        mRoot = TDevicesTreeRoot::Class().CreateRoot(nullptr);
        mUsers = mRoot->ChildNode(0);
    }
    // Owns the whole tree; mUsers points into it and lives only as long as mRoot.
    std::unique_ptr<TZelTreeRecord> mRoot;
    TZelTreeRecord* mUsers = nullptr;
};
}  // namespace

TEST_F(Devices, EachNodeListsItsKindsOfUser) {
    EXPECT_EQ(mUsers->GetDisplayName(), "Användare");
    // The root lists every administrator, even bitr whose home is chef, but only devices without a
    // home; maskin2 and penna2 appear only under their homes.
    EXPECT_EQ(childLogins(*mUsers), QStringList({"anna", "bertil", "bitr", "chef", "maskin1", "penna1"}));
    TZelTreeRecord* chef = child(*mUsers, "chef");
    // chef lists exactly the rows whose HomeNodeCode is 30, administrators and devices alike.
    EXPECT_EQ(childLogins(*chef), QStringList({"bitr", "maskin2"}));
    EXPECT_EQ(childLogins(*child(*chef, "bitr")), QStringList{"penna2"});
    // bitr has the same children whether it is reached from the root or from under chef.
    EXPECT_EQ(childLogins(*child(*mUsers, "bitr")), QStringList{"penna2"});
    struct TCase {
        const char* login;
        const TZelTreeRecordClass& kind;
        int image;
    };
    const TCase cases[] = {{"chef", TZelTreeRecordSecurityUserLokraAdmin::Class(), 78},
                           {"maskin1", TZelTreeRecordSecurityUserLokraAdminMachine::Class(), 80},
                           {"penna1", TZelTreeRecordSecurityUserLokraAdminPen::Class(), 92}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.login);
        TZelTreeRecord* node = child(*mUsers, c.login);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(c.kind.IsInstance(*node));
        EXPECT_EQ(node->GetImageIndex(), c.image);
        // A user's rights are those of the branch: no Rights command of its own.
        EXPECT_FALSE(node->EditSecurityEnable().Enabled);
    }
}

TEST_F(Devices, TheRootOffersAdministratorsAndPensAnAdministratorEveryKind) {
    TZelTreeRecord* chef = child(*mUsers, "chef");
    struct TCase {
        const char* name;
        TZelCommandState state;
        bool enabled;
        QString caption;
    };
    // Each state is taken when the array is built, before any check runs. Index 0 is an
    // administrator, 1 a machine and 2 a pen: the root refuses machines and leaves their caption
    // empty, while an administrator offers all three under one caption.
    const TCase cases[] = {
        {"root 0", mUsers->NewChildEnable(0), true, "Ny administratör"},
        {"root 1", mUsers->NewChildEnable(1), false, ""},
        {"root 2", mUsers->NewChildEnable(2), true, "Ny pennanvändare"},
        {"administrator 0", chef->NewChildEnable(0), true, "Ny användare"},
        {"administrator 1", chef->NewChildEnable(1), true, "Ny användare"},
        {"administrator 2", chef->NewChildEnable(2), true, "Ny användare"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.Enabled, c.enabled);
        EXPECT_EQ(c.state.Caption, c.caption);
    }
}

TEST_F(Devices, DevicesAreCreatedAssignedByDroppingAndDeleted) {
    TZelTreeRecord* chef = child(*mUsers, "chef");
    TScriptedEditFormScope form;
    // Scripts the next edit form to set the new record's login and confirm, so the following
    // NewChild stores a user with that name.
    const auto named = [&](const char* login) {
        form->Answer = [&form, login](const TZelAutoEditPtr& edit) {
            auto* record = static_cast<TZelAutoEditTreeRecord*>(edit.get())->ZelTreeRecord;
            return form->Ok(edit, [record, login] { static_cast<TZelUser&>(*record->ZelItem()).LoginName = login; });
        };
    };
    // A machine made under an administrator is his; an administrator made on the root nobody's.
    named("maskin3");
    // Kind 1 under chef makes a machine: homed on 30, not an administrator, with no organization.
    ASSERT_TRUE(chef->NewChild(1));
    EXPECT_EQ(homeOf("maskin3"), 30);
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelUser where LoginName='maskin3' and coalesce(Administrator,0)=0 "
                            "and OrganizationCode is null"),
              1);
    // The new machine also gets one membership in the standard group.
    EXPECT_EQ(GetSQLIntegerFormat(QStringLiteral("select count(*) from ZelGroupUser g join ZelUser u on "
                                                 "u.ZelUserID=g.AUserID where u.LoginName='maskin3' and g.AGroupID=%d"),
                                  ZelStandardGroupID),
              1);
    named("chef2");
    // Kind 0 on the root makes an administrator with no home.
    ASSERT_TRUE(mUsers->NewChild(0));
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelUser where LoginName='chef2' and Administrator<>0 and "
                            "HomeNodeCode is null"),
              1);

    // Dropping: on an administrator, on the root, and a circle of managers refused.
    TZelTreeRecord* bitr = child(*chef, "bitr");
    // Dropping a user on an administrator sets its home to that administrator (31).
    EXPECT_TRUE(bitr->DragDrop(*child(*mUsers, "penna1")));
    EXPECT_EQ(homeOf("penna1"), 31);
    // Dropping on the root clears the home, so homeOf gives -1.
    EXPECT_TRUE(mUsers->DragDrop(*child(*bitr, "penna2")));
    EXPECT_EQ(homeOf("penna2"), -1);
    // bitr's home is chef, so making bitr chef's home would close a circle; the drop fails, sets
    // an error text and leaves chef's home untouched.
    EXPECT_FALSE(bitr->DragDrop(*child(*mUsers, "chef")));
    EXPECT_FALSE(bitr->LastErrorMessage().isEmpty());
    EXPECT_EQ(homeOf("chef"), -1);
    // A node that is not a user is refused by administrators and by the root.
    auto fixed = TTestFixedNode::Class().Create();
    EXPECT_FALSE(chef->DragDrop(*fixed));
    EXPECT_FALSE(mUsers->DragDrop(*fixed));
    mUsers->Refresh();
    // After the refresh, chef2 and the now unhomed penna2 are listed, and penna1 has moved under
    // bitr.
    EXPECT_EQ(childLogins(*mUsers), QStringList({"anna", "bertil", "bitr", "chef", "chef2", "maskin1", "penna2"}));

    // Deleting a machine under its administrator takes its row and membership.
    TScriptedMessageBoxScope box;
    chef = child(*mUsers, "chef");  // the refresh made the nodes anew
    TZelTreeRecord* maskin3 = child(*chef, "maskin3");
    ASSERT_NE(maskin3, nullptr);
    // The message box is scripted, so Delete runs without a person answering it.
    EXPECT_TRUE(maskin3->Delete());
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelUser where LoginName='maskin3'"), 0);
    // Looks for memberships whose user row is gone; there must be none.
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelGroupUser g where not exists "
                            "(select 1 from ZelUser u where u.ZelUserID=g.AUserID)"),
              0);
    // Puts the shared suite data back for later tests; chef2's memberships are deleted before its
    // row.
    Databases().Execute(
        "update ZelUser set HomeNodeCode=null where LoginName='penna1';"
        "update ZelUser set HomeNodeCode=31 where LoginName='penna2';"
        "delete from ZelGroupUser where AUserID in (select ZelUserID from ZelUser where "
        "LoginName='chef2'); delete from ZelUser where LoginName='chef2'");
}

TEST_F(Devices, ADeviceCarriesItsSubNodeOnceHoweverOftenItIsRefreshed) {
    // A global setting: it is reset to nullptr at the end so that later tests build devices
    // without a sub-node.
    SetDeviceSubNodeClass(&TTestFixedNode::Class());
    mUsers->Refresh();
    for (const char* login : {"maskin1", "penna1"}) {
        SCOPED_TRACE(login);
        TZelTreeRecord* device = child(*mUsers, login);
        ASSERT_NE(device, nullptr);
        device->Refresh();
        device->Refresh();
        // Two refreshes still leave exactly one sub-node, so a refresh replaces the sub-node
        // instead of adding another.
        ASSERT_EQ(device->ChildNodeCount(), 1);
        EXPECT_TRUE(TTestFixedNode::Class().IsInstance(*device->ChildNode(0)));
    }
    // Administrators carry none.
    EXPECT_EQ(childLogins(*child(*mUsers, "bitr")), QStringList{"penna2"});
    // bitr's single child is penna2, so no sub-node was added to an administrator.
    EXPECT_EQ(child(*mUsers, "bitr")->ChildNodeCount(), 1);
    SetDeviceSubNodeClass(nullptr);
}
