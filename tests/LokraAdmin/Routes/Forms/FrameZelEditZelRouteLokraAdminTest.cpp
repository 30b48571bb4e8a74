// The route frame offscreen on both databases: its list and buttons in the
// edit dialog's use, and its rows dropped on route nodes of the tree.
#include "LokraAdmin/Routes/Forms/FrameZelEditZelRouteLokraAdmin.h"
#include "LokraAdmin/Routes/Forms/ListViewZelRouteConsumptionPoints.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordZelRouteLokraAdmin.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Forms/ZelTreeModel.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/TreeRecord/ZelTreeRecordRoot.h"
#include "tests/LokraAdmin/Routes/RouteTestData.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// Matches the OrganizationCode=6 filter in TTestRouteRoot, so routes added for this reader appear
// in the tree.
constexpr int kReaderOfTree = 6;

// A tree of the routes of one reader, as the reader's node lists them.
class TTestRouteRoot : public TZelTreeRecordRoot {
    ZEL_TREE_RECORD_CLASS(TTestRouteRoot)
protected:
    void Configure() override {
        TZelTreeRecordRoot::Configure();
        // The child route records are limited by the extra SQL condition to those whose
        // OrganizationCode is 6.
        AddChildClass(TZelTreeRecordZelRouteLokraAdmin::Class(), QStringLiteral(" and k.OrganizationCode=6"));
    }
};

class TTestRouteTree : public TFrameZelTree {
public:
    // Sets the root class before the test calls Init.
    TTestRouteTree() { mTreeRecordRootClass = &TTestRouteRoot::Class(); }
};

class RouteFrameTest : public ::testing::Test {
protected:
    // One set of databases and route data serves both tests. It is dropped in TearDownTestSuite.
    static void SetUpTestSuite() {
        sDatabases = std::make_unique<TReviewTestDatabases>();
        WriteRouteTestData(*sDatabases);
    }
    static void TearDownTestSuite() { sDatabases.reset(); }
    void SetUp() override { SetCurrentUserID(1); }

    // Reads the display text of every row in one column of the frame's list.
    static QStringList column(const TFrameZelEditZelRouteLokraAdmin& frame, int column) {
        QStringList texts;
        const QAbstractItemModel* model = frame.ListViewConsumptionPoints->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    static QToolButton* button(QWidget& frame, const char* name) {
        return frame.findChild<QToolButton*>(QString::fromLatin1(name));
    }

    static inline std::unique_ptr<TReviewTestDatabases> sDatabases;
    // mBox is declared before mBoxOverride, so it exists when the override is built from it. The
    // scripted box stays in place for the whole test.
    std::shared_ptr<TScriptedMessageBox> mBox = std::make_shared<TScriptedMessageBox>();
    TZelMessageBoxOverride mBoxOverride{mBox};
};

TEST_F(RouteFrameTest, TheButtonsReorderAndMarkAndConfirmingWritesTheList) {
    // Point 6 is also on the route Väster for the same reader. That gives the warning count of 1
    // and the text "Väster" in column 3 of the fourth row.
    const int edited = AddTestRoute(*sDatabases, kReader, {1, 4, 2, 6}, {3, 6, 9, 12}, QStringLiteral("Söder"));
    AddTestRoute(*sDatabases, kReader, {6}, {}, QStringLiteral("Väster"));
    auto record = TZelTreeRecordZelRouteLokraAdmin::Class().Create();
    record->ZelItem()->SetPrimaryKeyPart(0, edited);
    record->ZelItem()->Fetch();
    TFrameZelEditZelRouteLokraAdmin frame;
    frame.SetZelTreeRecord(record.get());
    frame.PrepareView();
    // After PrepareView alone, every button is disabled.
    for (const char* name : {"ButtonMoveUp", "ButtonMoveDown", "ButtonRemoveNotRead", "ButtonRemoveHasDuplicates"})
        EXPECT_FALSE(button(frame, name)->isEnabled()) << name;  // the view only shows

    frame.PrepareEdit();
    frame.show();
    EXPECT_EQ(frame.LabelWarningDuplicates->text(),
              QStringLiteral("Det finns 1 förbrukningspunkt(er) i denna rutt som även finns i andra rutter för "
                             "samma avläsare!"));
    EXPECT_EQ(column(frame, 3), (QStringList{"", "", "", "Väster"}));
    EXPECT_FALSE(button(frame, "ButtonMoveUp")->isEnabled());
    // Row 2 holds point 2. Two clicks on the up button move it to the top.
    frame.ListViewConsumptionPoints->SelectRows({2});
    ASSERT_TRUE(button(frame, "ButtonMoveUp")->isEnabled());
    QTest::mouseClick(button(frame, "ButtonMoveUp"), Qt::LeftButton);
    QTest::mouseClick(button(frame, "ButtonMoveUp"), Qt::LeftButton);
    QTest::mouseClick(button(frame, "ButtonRemoveNotRead"), Qt::LeftButton);
    QTest::mouseClick(button(frame, "ButtonRemoveHasDuplicates"), Qt::LeftButton);
    const QString estate = frame.ConsumptionPoints().At(0).EstateDisplayName();
    // The remove buttons keep every row and only mark it, with "<läses ej>" or "<annan rutt>".
    EXPECT_EQ(column(frame, 0), (QStringList{estate, estate, QStringLiteral("<läses ej> ") + estate,
                                             QStringLiteral("<annan rutt> ") + estate}));
    {
        // AfterEdit writes inside a transaction, and the commit must succeed before the route
        // items are read back. Only the two unmarked rows remain, in their new order.
        TZelTransaction transaction;
        frame.AfterEdit();
        ASSERT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(RouteItems(*sDatabases, edited), (std::vector<std::pair<int, int>>{{2, 1}, {1, 2}}));
}

// The offscreen platform carries no drag (QDrag::exec returns at once), so
// the drop is handed to the target node as the tree hands it over: with the
// dragging list as its source.
TEST_F(RouteFrameTest, RowsDroppedOnAnotherRouteNodeMoveThere) {
    // Norra and Södra belong to reader 6, so both appear in the tree. Hos annan belongs to
    // kReader.
    const int source = AddTestRoute(*sDatabases, kReaderOfTree, {1, 2, 6}, {}, QStringLiteral("Norra"));
    const int target = AddTestRoute(*sDatabases, kReaderOfTree, {7}, {}, QStringLiteral("Södra"));
    const int other = AddTestRoute(*sDatabases, kReader, {}, {}, QStringLiteral("Hos annan"));
    TTestRouteTree tree;
    tree.Init();
    TZelTreeRecord* sourceNode = nullptr;
    TZelTreeRecord* targetNode = nullptr;
    // Finds the two nodes by their text among the tree's top-level rows.
    for (int row = 0; row < tree.Model->rowCount(); ++row) {
        TZelTreeRecord* node = tree.Model->RecordOf(tree.Model->index(row, 0));
        if (node->Text() == QStringLiteral("Norra")) sourceNode = node;
        if (node->Text() == QStringLiteral("Södra")) targetNode = node;
    }
    ASSERT_TRUE(sourceNode && targetNode);
    TFrameZelEditZelRouteLokraAdmin frame;
    frame.SetZelTreeRecord(sourceNode);
    frame.PrepareView();
    TListViewZelRouteConsumptionPoints& list = *frame.ListViewConsumptionPoints;
    ASSERT_EQ(list.model()->rowCount(), 3);
    // Rows 0 and 2 hold points 1 and 6.
    list.SelectRows({0, 2});

    // Another reader's route refuses every row; the list stays as it was.
    auto otherNode = TZelTreeRecordZelRouteLokraAdmin::Class().Create();
    otherNode->ZelItem()->SetPrimaryKeyPart(0, other);
    otherNode->ZelItem()->Fetch();
    // The other reader's node refuses the drop, and the list keeps all three rows.
    EXPECT_FALSE(otherNode->DragDropObject(&list));
    EXPECT_EQ(otherNode->LastErrorMessage(),
              QStringLiteral("Du kan inte flytta en förbrukningspunkt till en rutt för en annan avläsare"));
    EXPECT_EQ(list.model()->rowCount(), 3);

    EXPECT_TRUE(targetNode->DragDropObject(&list));
    // The dropped rows are added after point 7 in selection order, with values 2 and 3. The row
    // left on Norra keeps its value 2 and is not renumbered.
    EXPECT_EQ(RouteItems(*sDatabases, target), (std::vector<std::pair<int, int>>{{7, 1}, {1, 2}, {6, 3}}));
    EXPECT_EQ(RouteItems(*sDatabases, source), (std::vector<std::pair<int, int>>{{2, 2}}));
    ASSERT_EQ(list.model()->rowCount(), 1);
    EXPECT_EQ(frame.ConsumptionPoints().At(0).ZelRouteItem.RouteItemCode, 2);
    // Any other source gets the node's ordinary refusal.
    EXPECT_FALSE(targetNode->DragDropObject(&frame));
}
}  // namespace
