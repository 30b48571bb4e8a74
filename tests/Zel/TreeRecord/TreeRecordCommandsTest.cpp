// Enable rules and rights, and the new, edit and delete protocol.
#include "ScriptedEditForm.h"
#include "TestTreeRecords.h"
#include "TreeRecordFixture.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {
// Puts back the route statics, including the write-failure switch that one edit case turns on.
class TreeRecordCommands : public TTreeRecordTest {
protected:
    void SetUp() override {
        TTreeRecordTest::SetUp();
        TTestRoutesNode::sOrganizationCode = 7;
        TTestRoutesNode::sWithFixedNode = true;
        TTestRouteNode::sFailAfterWrite = false;
    }
};

// Reads the name straight from the table, so it shows what was stored, not what a record holds in
// memory.
QString routeName(int code) {
    return GetSQLTextFormat(QStringLiteral("select Name from ZelRoute where ZelRouteCode=%d"), code);
}
// Rows in ZelLock. The tests expect it back at zero once each command has finished, whatever its
// outcome.
int locks() { return GetSQLInteger("select count(*) from ZelLock"); }
}  // namespace

TEST_F(TreeRecordCommands, RightsDecideReadingWritingAndTheCommands) {
    struct TCase {
        const char* name;
        int owner;
        int node;
        bool read;
        bool write;
        bool security;
    };
    // User 9 owns the last three records. Anna has an entry on node 500, and her group -77 has one
    // on node 501. There is none for her on 502. The owner of a record without a node may read and
    // write, but security editing is offered only when there is a node.
    const TCase cases[] = {
        {"owner without node", kUserAnna, -1, true, true, false},
        {"read entry", 9, 500, true, false, true},
        {"write entry of a group", 9, 501, true, true, true},
        {"no entry", 9, 502, false, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestSecuredNode::sOwner = c.owner;
        TTestSecuredNode::sNode = c.node;
        auto record = TTestSecuredNode::Class().Create();
        // Edit, delete and new child each follow write rights exactly, while security editing
        // follows only whether the record has a node.
        EXPECT_EQ(record->HasReadRights(), c.read);
        EXPECT_EQ(record->HasWriteRights(), c.write);
        EXPECT_EQ(record->EditEnable().Enabled, c.write);
        EXPECT_EQ(record->DeleteEnable().Enabled, c.write);
        EXPECT_EQ(record->NewChildEnable(0).Enabled, c.write);
        EXPECT_EQ(record->EditSecurityEnable().Enabled, c.security);
    }
}

TEST_F(TreeRecordCommands, EnableRulesCaptionsAndNames) {
    auto root = TTestTreeRoot::Class().CreateRoot(nullptr);
    TZelTreeRecord& routes = *root->ChildNode(0);
    routes.Expand();
    TZelTreeRecord& route = *routes.ChildNode(0);
    struct TCase {
        const char* name;
        TZelCommandState state;
        TZelCommandState expected;
    };
    // An empty expected state means disabled with empty caption and hint, as for child kind 1 of a
    // node with one kind. An unregistered view keeps its caption but is disabled.
    const TCase cases[] = {
        {"new route", routes.NewChildEnable(0), {true, "Ny rutt", "Ny rutt"}},
        {"new beyond the child kinds", routes.NewChildEnable(1), {}},
        {"edit route", route.EditEnable(), {true, "Ändra rutt", "Ändra rutt"}},
        {"view 1 registered", route.EditViewEnable(1), {true, "Ändra", "Ändra"}},
        {"view 2 not registered", route.EditViewEnable(2), {false, "Ändra", "Ändra"}},
        {"delete route", route.DeleteEnable(), {true, "Ta bort rutt", "Ta bort rutt"}},
        {"edit node without item", routes.EditEnable(), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.Enabled, c.expected.Enabled);
        EXPECT_EQ(c.state.Caption, c.expected.Caption);
        EXPECT_EQ(c.state.Hint, c.expected.Hint);
    }
    // A node without security at the top of the tree may be read and written.
    EXPECT_TRUE(routes.HasReadRights());
    EXPECT_TRUE(routes.HasWriteRights());
    // A bare record has the display name "<Untitled>", while the routes node gives its own.
    EXPECT_EQ(TZelTreeRecord::Class().Create()->GetDisplayName(), "<Untitled>");
    EXPECT_EQ(TTestRoutesNode::Class().Create()->GetDisplayName(), "Rutter");
}

TEST_F(TreeRecordCommands, EditSavesUnderTheLockAllOrNothing) {
    struct TCase {
        const char* name;
        bool failAfterWrite;
        std::function<bool(TScriptedEditForm&, const TZelAutoEditPtr&, TZelItem&)> answer;
        bool result;
        QString stored;
    };
    // Each answer plays the user in the open form; form.Ok applies the change and then attempts
    // the save.
    const TCase cases[] = {
        {"ok", false,
         [](TScriptedEditForm& form, const TZelAutoEditPtr& edit, TZelItem& item) {
             return form.Ok(edit, [&] { static_cast<TZelRoute&>(item).Name = "Delta"; });
         },
         true, "Delta"},
        {"cancel", false, [](TScriptedEditForm&, const TZelAutoEditPtr&, TZelItem&) { return false; }, false, "Beta"},
        // The form stays open after the failed save; the user then cancels.
        {"save fails halfway, then cancel", true,
         [](TScriptedEditForm& form, const TZelAutoEditPtr& edit, TZelItem& item) {
             // The failed save leaves the form open, so this answer cancels afterwards and Edit
             // returns false.
             EXPECT_FALSE(form.Ok(edit, [&] { static_cast<TZelRoute&>(item).Name = "Delta"; }));
             return false;
         },
         false, "Beta"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is put back to Beta before each case, since an earlier case may have stored
        // Delta.
        ASSERT_TRUE(ExecuteSQL("update ZelRoute set Name='Beta' where ZelRouteCode=1"));
        TTestRouteNode::sFailAfterWrite = c.failAfterWrite;
        TScriptedEditFormScope form;
        auto route = LoadRouteNode(1);
        ASSERT_NE(route, nullptr);
        // The lock must already be held while the form is open; that is, Edit takes it before
        // showing the form.
        form->Answer = [&](const TZelAutoEditPtr& edit) {
            EXPECT_EQ(locks(), 1);
            // The route's item is passed so the answer can change the name in memory, as the form
            // would.
            return c.answer(*form.operator->(), edit, *route->ZelItem());
        };
        EXPECT_EQ(route->Edit(false), c.result);
        EXPECT_EQ(form->Opened, QStringList({"TFrameTestRoute"}));
        // After a cancel or a failed save, both the table and the item in memory must still hold
        // Beta, so the change to Delta is undone in both.
        EXPECT_EQ(routeName(1), c.stored);
        EXPECT_EQ(static_cast<TZelRoute*>(route->ZelItem())->Name, c.stored);
        // The lock is released on every outcome, including a failure after the write.
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(form->Errors, c.failAfterWrite ? QStringList({"Fel efter skrivningen"}) : QStringList());
    }
}

TEST_F(TreeRecordCommands, NewChildIsWrittenAndPlacedOnlyAfterOk) {
    auto root = TTestTreeRoot::Class().CreateRoot(nullptr);
    TZelTreeRecord& routes = *root->ChildNode(0);
    routes.Expand();
    const int before = routes.ChildNodeCount();
    // The cancelled pass runs first, so the later pass compares against the count from before any
    // route was added.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        TScriptedEditFormScope form;
        form->Answer = [&](const TZelAutoEditPtr& edit) {
            if (!ok) return false;
            // The new record is reached through the edit object, because it is not yet a child of
            // routes while the form is open.
            auto* record = static_cast<TZelAutoEditTreeRecord*>(edit.get())->ZelTreeRecord;
            return form->Ok(edit, [record] {
                auto& route = static_cast<TZelRoute&>(*record->ZelItem());
                route.Name = "Ny";
                route.OrganizationCode = 7;
                route.DefaultRoute = false;
            });
        };
        // NewChild returns whether the route was made. After a cancel nothing is written and no
        // child is added.
        EXPECT_EQ(routes.NewChild(0), ok);
        EXPECT_EQ(GetSQLInteger("select count(*) from ZelRoute where Name='Ny'"), ok ? 1 : 0);
        EXPECT_EQ(routes.ChildNodeCount(), before + (ok ? 1 : 0));
        EXPECT_EQ(locks(), 0);
    }
    // The new route is removed so that it does not reach later tests.
    ASSERT_TRUE(ExecuteSQL("delete from ZelRoute where Name='Ny'"));
}

TEST_F(TreeRecordCommands, DeleteChecksReferencesChildrenAndTakesTheLock) {
    // Route 50 belongs to organization 10 and no journal note refers to it, so nothing blocks its
    // deletion.
    ASSERT_TRUE(ExecuteSQL("insert into ZelRoute (ZelRouteCode, OrganizationCode, DefaultRoute, Name) "
                           "values (50, 10, 0, 'Borta')"));
    TTestRoutesNode::sOrganizationCode = 9;  // no routes: only the fixed node
    auto routesOfNine = TTestRoutesNode::Class().Create();
    TTestRoutesNode::sOrganizationCode = 7;
    auto routesOfSeven = TTestRoutesNode::Class().Create();
    struct TCase {
        const char* name;
        TZelTreeRecord* record;
        bool deleted;
        QString message;
    };
    // Route 1 is referred to by journal notes through TableCode, which blocks its deletion with
    // the message below.
    auto noted = LoadRouteNode(1);
    auto unused = LoadRouteNode(50);
    // The routes node of 7 has real routes and is refused. The node of 9 has only its fixed node,
    // which does not count as a reference.
    const TCase cases[] = {
        {"route with a journal note", noted.get(), false,
         "Du kan inte ta bort denna rutt eftersom den används av minst en kommentar (tabellen ZelJournal, fältet "
         "TableCode)"},
        {"node with real children", routesOfSeven.get(), false,
         "Du kan inte ta bort detta objekt eftersom det refereras av andra objekt som måste tas bort först"},
        {"node with only fixed children", routesOfNine.get(), true, ""},
        {"unused route", unused.get(), true, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedMessageBoxScope box;
        EXPECT_EQ(c.record->Delete(), c.deleted);
        // A refused delete shows exactly one message, and a successful one shows none.
        EXPECT_EQ(box->Shown, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(locks(), 0);
    }
    // Of routes 1 and 50 only route 1 is left.
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelRoute where ZelRouteCode in (1, 50)"), 1);
}

// Print and preview are offered only on a node with report kinds, and go
// through the hook the report layer installs.
TEST_F(TreeRecordCommands, PrintNeedsReportKindsAndTheReportHook) {
    auto route = LoadRouteNode(1);
    // No report kinds are registered yet, so both commands are disabled. Print then shows the
    // not-implemented message instead of printing.
    EXPECT_FALSE(route->PrintEnable().Enabled);
    EXPECT_FALSE(route->PreviewEnable().Enabled);
    {
        TScriptedMessageBoxScope box;
        EXPECT_FALSE(route->Print());
        EXPECT_EQ(box->Shown, QStringList({"Denna funktion är ännu inte implementerad"}));
    }
    // Registering one report kind is enough to enable both print and preview.
    route->ZelReportKindMapper().RegisterClass(TTestReportKind::Class());
    EXPECT_TRUE(route->PrintEnable().Enabled);
    EXPECT_TRUE(route->PreviewEnable().Enabled);
    // With report kinds but no hook, Preview throws an internal error rather than returning false.
    try {
        route->Preview();
        ADD_FAILURE() << "no internal error";
    } catch (const EZelInternalError& e) {
        EXPECT_EQ(e.Message(), "Internt fel: mPrintOrPreviewMethod är Nil i TZelTreeRecord");
    }
    bool previewed = false;
    // The hook receives the record and whether preview was asked for; it records that preview was
    // asked for on this same route.
    ZelTreeRecordHooks().PrintOrPreview = [&](TZelTreeRecord& record, bool preview) {
        previewed = preview && &record == route.get();
        return true;
    };
    EXPECT_TRUE(route->Preview());
    EXPECT_TRUE(previewed);
    // The hook is cleared so that later tests start without one.
    ZelTreeRecordHooks().PrintOrPreview = nullptr;
}
