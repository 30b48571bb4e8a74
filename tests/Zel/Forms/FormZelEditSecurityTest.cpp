// The rights dialog on a real product database: rights changed by the owner
// of an object, as a second user sees them afterwards (whether the object's
// node is listed and which commands it offers); a save the database refuses
// changes nothing; one's own rights cannot be taken away; and the tree's
// Rights command opens the dialog, read-only for a user who does not own the
// object.
#include "Zel/Forms/DataModuleZelTreeViewAction.h"
#include "Zel/Forms/FormZelEditSecurity.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Forms/ZelTreeModel.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"
#include "tests/Zel/TreeRecord/TestTreeRecords.h"
#include "tests/Zel/TreeRecord/TreeRecordFixture.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>  // the offscreen application: WidgetTestApplication.cpp
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace {
// A tree of the secured things alone.
class TThingsRoot : public TZelTreeRecordRoot {
    ZEL_TREE_RECORD_CLASS(TThingsRoot)
protected:
    void AddChildren() override {
        TZelTreeRecordRoot::AddChildren();
        AddChildClassToRoot(TTestThingsNode::Class());
    }
};
class TThingsTreeFrame : public TFrameZelTree {
public:
    TThingsTreeFrame() { mTreeRecordRootClass = &TThingsRoot::Class(); }
};

constexpr int kNode = 600;        // the shared thing's node, owned by Anna
constexpr int kParentNode = 610;  // Bertil may write there

// The user object goes first: freeing it clears the session's user.
void actAs(int userID) {
    FreeUserInfo();
    SetCurrentUserID(userID);
}

// What a user sees of the shared thing: whether it is listed, and whether
// it may be edited.
struct TSeen {
    bool listed = false;
    bool editable = false;
    bool operator==(const TSeen&) const = default;
};
TSeen seenBy(int userID) {
    actAs(userID);
    auto things = TTestThingsNode::Class().Create();
    things->Expand();
    TSeen seen;
    seen.listed = things->ChildNodeCount() == 1;
    if (seen.listed) seen.editable = things->ChildNode(0)->EditEnable().Enabled;
    return seen;
}

void select(QTreeWidget* list, const QStringList& logins) {
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (logins.contains(list->topLevelItem(i)->text(0))) list->topLevelItem(i)->setSelected(true);
}

QStringList logins(const QTreeWidget* list) {
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown << list->topLevelItem(i)->text(0);
    return shown;
}

class FormZelEditSecurity : public TTreeRecordTest {
public:
    static void SetUpTestSuite() {
        TTreeRecordTest::SetUpTestSuite();
        Databases().Execute(
            "insert into TreeTestThing values (1, 'delad');"
            "insert into ZelObject (TableTypeCode, TableCode, OwnerUserID, ACLNodeCode) values (250, 1, 5, 600);"
            "insert into ZelACL (ACLNodeCode, AccessCode, AUserID) values (610, 0, 6);"
            // The database refuses any entry for the group Centrum.
            "create function refuse_centrum() returns trigger language plpgsql as $$ begin"
            "  if new.AUserID = -12 then raise exception 'Centrum'; end if; return new; end $$;"
            "create trigger refuse_centrum before insert on ZelACL for each row execute function refuse_centrum();");
    }

protected:
    void SetUp() override {
        TTreeRecordTest::SetUp();
        Databases().Execute(
            "delete from ZelACL where ACLNodeCode=600; delete from ZelACLInherit where ACLNodeCode=600;"
            "insert into ZelACLInherit (ACLNodeCode, Inherit, InheritFromACLNodeCode) values (600, 0, 610);");
    }
};
}  // namespace

TEST_F(FormZelEditSecurity, TheOwnersChangesDecideWhatASecondUserSees) {
    struct TCase {
        const char* name;
        std::function<void(TFormZelEditSecurity&)> change;
        bool saved;
        TSeen bertil;
    };
    const TCase cases[] = {
        {"nothing moved", [](TFormZelEditSecurity&) {}, true, {false, false}},
        {"Bertil may read",
         [](TFormZelEditSecurity& form) {
             select(form.ListViewNoRights, {"bertil"});
             form.ActionMoveToReadRights->trigger();
         },
         true,
         {true, false}},
        {"Bertil may write",
         [](TFormZelEditSecurity& form) {
             select(form.ListViewNoRights, {"bertil"});
             form.ActionMoveToReadRights->trigger();
             form.ActionMoveToWriteRights->trigger();
         },
         true,
         {true, true}},
        {"inherits from the node above",
         [](TFormZelEditSecurity& form) { form.CheckBoxInherit->setChecked(true); },
         true,
         {true, true}},
        {"a refused entry saves nothing",
         [](TFormZelEditSecurity& form) {
             select(form.ListViewNoRights, {"bertil", "Centrum"});
             form.ActionMoveToReadRights->trigger();
         },
         false,
         {false, false}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        actAs(kUserAnna);
        TScriptedMessageBoxScope box;
        TFormZelEditSecurity form;
        form.LoadNode(kNode, kUserAnna, false);
        EXPECT_EQ(form.ListViewReadRights->topLevelItemCount() + form.ListViewWriteRights->topLevelItemCount(), 0);
        c.change(form);
        form.ButtonOK->click();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.saved);
        EXPECT_EQ(box->Shown.size(), c.saved ? 0 : 1) << box->Shown.join('|').toStdString();
        EXPECT_EQ(seenBy(kUserBertil), c.bertil);
        // Anna owns the thing: she sees and edits it whatever the node says.
        EXPECT_EQ(seenBy(kUserAnna), (TSeen{true, true}));
    }
}

TEST_F(FormZelEditSecurity, OnesOwnRightsStayAndTheListsShowTheNode) {
    Databases().Execute("insert into ZelACL (ACLNodeCode, AccessCode, AUserID) values (600, 1, 5), (600, 0, 6)");
    actAs(kUserAnna);
    TScriptedMessageBoxScope box;
    TFormZelEditSecurity form;
    form.LoadNode(kNode, kUserAnna, false);
    EXPECT_EQ(logins(form.ListViewReadRights), QStringList{"anna"});
    EXPECT_EQ(logins(form.ListViewWriteRights), QStringList{"bertil"});
    EXPECT_FALSE(form.ActionMoveToReadRights->isEnabled());  // nothing selected yet

    form.ActionMoveAllFromWriteRights->trigger();
    form.ActionMoveAllFromReadRights->trigger();
    EXPECT_EQ(logins(form.ListViewReadRights), QStringList{"anna"});
    EXPECT_EQ(box->Shown, QStringList{"Du kan inte ta bort alla dina egna rättigheter till detta objekt"});
    EXPECT_TRUE(form.ListViewNoRights->findItems("bertil", Qt::MatchExactly).size() == 1);

    // The default rights (node 0) cannot inherit.
    form.LoadNode(0, 0, false);
    EXPECT_FALSE(form.CheckBoxInherit->isEnabled());
}

TEST_F(FormZelEditSecurity, TheRightsCommandOpensTheDialogReadOnlyForOthers) {
    Databases().Execute("insert into ZelACL (ACLNodeCode, AccessCode, AUserID) values (600, 1, 6)");
    InstallZelEditSecurityForm();
    struct TCase {
        const char* name;
        int user;
        bool readOnly;
    };
    for (const TCase& c : {TCase{"the owner", kUserAnna, false}, TCase{"a reader", kUserBertil, true}}) {
        SCOPED_TRACE(c.name);
        actAs(c.user);
        // The thing selected in the tree, the command from the tree's action module.
        TThingsTreeFrame frame;
        frame.Init();
        TDataModuleZelTreeViewAction actions;
        actions.AddTree(&frame);
        frame.show();
        const QModelIndex things = frame.Model->index(0, 0);
        frame.TreeViewMain->expand(things);
        QApplication::processEvents();
        ASSERT_EQ(frame.Model->rowCount(things), 1);
        frame.TreeViewMain->setCurrentIndex(frame.Model->index(0, 0, things));
        actions.UpdateActions();
        EXPECT_TRUE(actions.ActionFileSecurity->isEnabled());
        EXPECT_EQ(actions.ActionFileSecurity->text(), "&Rättigheter");
        TScriptedMessageBoxScope box;
        bool opened = false;
        bool okShown = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TFormZelEditSecurity*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            opened = true;
            okShown = form->ButtonOK->isVisible();
            form->reject();
        });
        actions.ActionFileSecurity->trigger();
        EXPECT_TRUE(opened);
        EXPECT_EQ(okShown, !c.readOnly);
        EXPECT_EQ(box->Shown.size(), c.readOnly ? 1 : 0) << box->Shown.join('|').toStdString();
    }
    ZelTreeRecordHooks().EditSecurity = nullptr;
}
