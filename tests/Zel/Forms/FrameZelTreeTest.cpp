// The navigation tree's item model and frame over the tests' tree records on
// a real product database: the model checked by QAbstractItemModelTester
// through fetches, refreshes and removals; a fetch announced as one insert
// after one query per child class; the frame expanding, selecting, dragging
// and dropping a node.
#include "Zel/Core/ZelSettings.h"
#include "Zel/Core/ZelViewSettings.h"
#include "Zel/Forms/DataModuleZelTreeViewAction.h"
#include "Zel/Forms/FormZelSearch.h"
#include "Zel/Forms/FrameZelEdit.h"
#include "Zel/Forms/FrameZelMain.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Forms/FrameZelViewInvisibleTabs.h"
#include "Zel/Forms/ZelCopyData.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"
#include "Zel/Forms/ZelTreeModel.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/TreeRecord/ZelFavorite.h"
#include "tests/Zel/TreeRecord/TestTreeRecords.h"
#include "tests/Zel/TreeRecord/TreeRecordFixture.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <mutex>

namespace {
class TQApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zel-tree-frame-test";
        static char* argv[] = {name, nullptr};
        mApplication = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { mApplication.reset(); }

private:
    std::unique_ptr<QApplication> mApplication;
};
[[maybe_unused]] ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new TQApplicationEnvironment);

class TTestTreeFrame : public TFrameZelTree {
public:
    explicit TTestTreeFrame(QWidget* parent = nullptr) : TFrameZelTree(parent) {
        mTreeRecordRootClass = &TTestTreeRoot::Class();
    }
};

// The name of the route shown.
class TFrameViewRoute : public TFrameZelEdit {
public:
    explicit TFrameViewRoute(QWidget* parent = nullptr) : TFrameZelEdit(parent) {
        (new QVBoxLayout(this))->addWidget(EditName);
    }
    QString GetCaption() const override { return QStringLiteral("Rutt"); }
    QLineEdit* EditName = new QLineEdit;

protected:
    void Transfer() override { TransferEdit(EditName, static_cast<TZelRoute&>(*ZelTreeRecord()->ZelItem()).Name); }
};

// Also files the route's documents: the FileUser commands reach it.
class TFrameViewRouteNotes : public TFrameViewRoute {
public:
    using TFrameViewRoute::TFrameViewRoute;
    QString GetCaption() const override { return QStringLiteral("Anteckningar"); }
    bool FileUser(int index) override {
        FiledUser << index;
        return true;
    }
    QList<int> FiledUser;
};

// A route's tabs: the route, its notes, and "Mer" holding both again.
class TTestViews : public TFrameZelViewInvisibleTabs {
public:
    using TFrameZelViewInvisibleTabs::TFrameZelViewInvisibleTabs;

protected:
    void AddDynamicViewGenerals() override {
        using V = TZelSuperDynamicView;
        AddZelSuperDynamicViewGeneral(
            {&TTestRouteNode::Class(),
             {V::Atomic("TFrameViewRoute"), V::Atomic("TFrameViewRouteNotes"),
              V::Sub("Mer", {V::Atomic("TFrameViewRoute", "Första"), V::Atomic("TFrameViewRouteNotes", "Andra")})}});
    }
};

// A main frame with the tests' tree on the connection the fixture made.
class TTestMainFrame : public TFrameZelMain {
protected:
    void SetClasses() override {
        TFrameZelMain::SetClasses();
        mFrameZelTreeClass = [](QWidget* parent) { return new TTestTreeFrame(parent); };
        mFrameZelViewInvisibleTabsClass = [](QWidget* parent) { return new TTestViews(parent); };
    }
    bool ConnectToDatabase() override {
        mUsedDSN = QStringLiteral("TreeTest");
        return true;
    }
};

class FrameZelTree : public TTreeRecordTest {
protected:
    void SetUp() override {
        TTreeRecordTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        TTestRoutesNode::sOrganizationCode = 7;
        TTestRoutesNode::sWithFixedNode = true;
        RegisterFrameZelEditClass<TFrameViewRoute>("TFrameViewRoute");
        RegisterFrameZelEditClass<TFrameViewRouteNotes>("TFrameViewRouteNotes");
    }
};

QStringList childTexts(const QAbstractItemModel& model, const QModelIndex& parent) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, 0, parent).data().toString();
    return texts;
}

QModelIndex childWithText(const QAbstractItemModel& model, const QModelIndex& parent, const QString& text) {
    for (int row = 0; row < model.rowCount(parent); ++row)
        if (model.index(row, 0, parent).data().toString() == text) return model.index(row, 0, parent);
    return QModelIndex();
}
}  // namespace

TEST_F(FrameZelTree, TheModelStaysConsistentThroughFetchRefreshAndRemoval) {
    TZelTreeModel model;
    // The tester fetches from inside its reset handler, before it takes the reset for done: it watches from here on.
    model.SetRoot(TTestTreeRoot::Class());
    EXPECT_EQ(model.rowCount(), 2);
    const QModelIndex routes = model.IndexOf(model.Root()->ChildNode(0));
    ASSERT_TRUE(routes.isValid());
    EXPECT_TRUE(model.hasChildren(routes));
    EXPECT_TRUE(model.canFetchMore(routes));
    EXPECT_EQ(model.rowCount(routes), 0);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    BackEnd().ResetStatements();
    model.fetchMore(routes);
    // One query for the routes (their read rights come with the batch), one insert for all rows.
    EXPECT_LE(BackEnd().Statements(), 2);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 3);
    EXPECT_EQ(childTexts(model, routes), (QStringList{"Alfa", "Beta", "Fast nod", "alfa"}));
    EXPECT_FALSE(model.canFetchMore(routes));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model.parent(model.index(row, 0, routes)), routes);
    // From here on the tester checks every change (it fetches what it can at once).
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The period root opens level by level.
    const QModelIndex period = model.index(1, 0);
    model.fetchMore(period);
    const QModelIndex year = childWithText(model, period, "2024");
    ASSERT_TRUE(year.isValid());
    model.fetchMore(year);
    EXPECT_EQ(childTexts(model, year), (QStringList{"januari", "februari"}));

    // A persistent index follows its node through a refresh of another subtree and a removal.
    const QPersistentModelIndex beta = childWithText(model, routes, "Beta");
    model.RefreshNode(*model.RecordOf(period), true);
    EXPECT_EQ(beta.data().toString(), "Beta");
    TZelTreeRecord* routesRecord = model.RecordOf(routes);
    routesRecord->DeleteChildNode(model.RecordOf(childWithText(model, routes, "Alfa")));
    EXPECT_EQ(childTexts(model, routes), (QStringList{"Beta", "Fast nod", "alfa"}));
    EXPECT_EQ(beta.row(), 0);
    EXPECT_EQ(model.RecordOf(beta)->Text(), "Beta");

    // A refresh brings the removed node back, as one insert.
    inserted.clear();
    model.RefreshNode(*routesRecord, true);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(childTexts(model, routes), (QStringList{"Alfa", "Beta", "Fast nod", "alfa"}));
}

TEST_F(FrameZelTree, AFetchWithoutRowsRemovesTheExpandMark) {
    TTestRoutesNode::sOrganizationCode = 9;
    TTestRoutesNode::sWithFixedNode = false;
    TZelTreeModel model;
    model.SetRoot(TTestTreeRoot::Class());
    const QModelIndex routes = model.index(0, 0);
    EXPECT_TRUE(model.hasChildren(routes));
    model.fetchMore(routes);
    EXPECT_FALSE(model.hasChildren(routes));
    EXPECT_FALSE(model.canFetchMore(routes));
}

TEST_F(FrameZelTree, TheFrameExpandsSelectsDragsAndDropsANode) {
    TScriptedMessageBoxScope box;
    TTestTreeFrame frame;
    frame.Init();
    QAbstractItemModelTester tester(frame.Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    frame.resize(300, 400);
    frame.show();
    int viewRefreshes = 0;
    frame.SetRefreshViewMethod([&] { ++viewRefreshes; });
    QTreeView& view = *frame.TreeViewMain;
    const QModelIndex routes = frame.Model->index(0, 0);
    view.expand(routes);
    QApplication::processEvents();
    ASSERT_EQ(childTexts(*frame.Model, routes), (QStringList{"Alfa", "Beta", "Fast nod", "alfa"}));

    // Selecting a node shows it in the view; the frame answers it as the selected record.
    frame.SelectNothing();
    view.setCurrentIndex(QModelIndex());
    EXPECT_EQ(frame.GetSelectedTreeObject(), frame.Root());
    viewRefreshes = 0;
    view.setCurrentIndex(childWithText(*frame.Model, routes, "Beta"));
    EXPECT_EQ(viewRefreshes, 1);
    EXPECT_EQ(frame.GetSelectedTreeObject()->Text(), "Beta");
    const TZelTreePath path = frame.SelectedPath();
    ASSERT_EQ(path.size(), 2);
    EXPECT_EQ(path.at(1), (TZelTreePathSegment{"Beta", 1}));

    // Drops go through the viewport as the user's would.
    const auto drop = [&](const QString& sourceText, const QModelIndex& target) {
        view.setCurrentIndex(sourceText.isEmpty() ? routes : childWithText(*frame.Model, routes, sourceText));
        QMimeData mime;
        const QPoint at = view.visualRect(target).center();
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The drag's source is the tree itself.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QApplication::sendEvent(view.viewport(), &event);
    };
    struct TCase {
        QString source;
        QString target;
        QStringList messages;
    };
    // Outside drags (no source widget) are the target's to refuse.
    const TCase cases[] = {
        {"Alfa", "Alfa", {"Du kan inte släppa ett sådant objekt här!"}},
        {"Beta", "Alfa", {"Du kan inte släppa ett sådant objekt här!"}},
    };
    for (const TCase& c : cases) {
        box->Shown.clear();
        drop(c.source, childWithText(*frame.Model, routes, c.target));
        EXPECT_EQ(box->Shown, c.messages) << c.source.toStdString() << " on " << c.target.toStdString();
    }

    // Between nodes of the tree: a node on itself does nothing, a node on its own child is refused.
    box->Shown.clear();
    TZelTreeRecord* routesRecord = frame.Model->RecordOf(routes);
    frame.DropRecord(*routesRecord, *routesRecord);
    EXPECT_TRUE(box->Shown.isEmpty());
    frame.DropRecord(*routesRecord->ChildNode(0), *routesRecord);
    EXPECT_EQ(box->Shown, QStringList{"Du kan inte släppa detta objekt på ett underobjekt till objektet självt!"});
    box->Shown.clear();
    frame.DropRecord(*routesRecord->ChildNode(0), *routesRecord->ChildNode(1));
    EXPECT_EQ(box->Shown, QStringList{"Du kan inte släppa ett sådant objekt här!"});

    // A favourite path finds its node again after the tree was built anew.
    frame.SelectNothing();
    frame.Refresh(true);
    EXPECT_TRUE(frame.SelectZelFavorite(path));
    EXPECT_EQ(frame.GetSelectedTreeObject()->Text(), "Beta");
    frame.Finish();
}

namespace {
// Routes of counter reader 99 by name.
class TTestSearch : public TFormZelSearch {
public:
    TTestSearch() {
        RegisterSearchable("Rutter", TTestRouteNode::Class(), "and k.OrganizationCode=99 and k.Name ilike %0:s");
    }
};
}  // namespace

TEST_F(FrameZelTree, TheSearchFindsTheTypedTextLiterallyWithoutRegardToCase) {
    Databases().Execute(QString::fromUtf8(R"sql(
insert into ZelRoute (ZelRouteCode, OrganizationCode, DefaultRoute, Name) values
    (50, 99, 0, 'O''Brien'), (51, 99, 0, '100% klar'), (52, 99, 0, '100 procent'),
    (53, 99, 0, 'a_b'), (54, 99, 0, 'axb'), (55, 99, 0, 'C:\temp'), (56, 99, 0, 'C:temp'))sql"));
    struct TCase {
        QString text;
        QStringList found;
    };
    const TCase cases[] = {
        {"'", {"O'Brien"}},  {"o'b", {"O'Brien"}}, {"%", {"100% klar"}},
        {"_", {"a_b"}},      {"\\", {"C:\\temp"}}, {"TEMP", {"C:\\temp", "C:temp"}},
        {"' or 1=1 --", {}},
    };
    TTestSearch search;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        search.ClearResults();
        BackEnd().ResetStatements();
        search.Search(c.text);
        EXPECT_EQ(BackEnd().Statements(), 1);
        QStringList names = search.ResultNames();
        names.sort();
        EXPECT_EQ(names, c.found);
    }
    // A result's favourite leads to its node.
    search.ClearResults();
    search.Search("Brien");
    ASSERT_EQ(search.ResultPaths(), QStringList{"|+xyzzy|+50"});
    Databases().Execute("delete from ZelRoute where OrganizationCode=99");
}

namespace {
// A settings store of the test's own, read afresh.
struct TPrivateSettings {
    QTemporaryDir Dir;
    TPrivateSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
        FreeGlobalSettings();
    }
};
}  // namespace

TEST_F(FrameZelTree, TheLastPositionIsSavedAtTheEndAndOpenedAtStartAndAFavouriteFromOutside) {
    const TPrivateSettings settings;
    ASSERT_TRUE(settings.Dir.isValid());
    TScriptedMessageBoxScope box;
    {
        TTestMainFrame frame;
        ASSERT_TRUE(frame.Init());
        TFrameZelTree& tree = *frame.Tree();
        const QModelIndex routes = tree.Model->index(0, 0);
        tree.Model->FetchChildren(routes);
        tree.TreeViewMain->setCurrentIndex(childWithText(*tree.Model, routes, "Beta"));
        // The second tab inside "Mer".
        QTabWidget* tabs = frame.Views()->CurrentTabs();
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentIndex(2);
        tabs->widget(2)->findChild<QTabWidget*>()->setCurrentIndex(1);
        frame.Finish();
    }
    FreeGlobalSettings();  // the next start reads the store afresh
    TTestMainFrame frame;
    ASSERT_TRUE(frame.Init());
    EXPECT_EQ(frame.Tree()->GetSelectedTreeObject()->Text(), "Beta");
    // The nested tab opens again, filled for the node.
    EXPECT_EQ(frame.Views()->GetCurrentViewIndex(), 102);
    auto* reopened = dynamic_cast<TFrameViewRoute*>(frame.Views()->CurrentFrame());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->EditName->text(), "Beta");
    // What a second instance hands over: route 2 wherever it is.
    EXPECT_TRUE(frame.GotoFavorite("|+xyzzy|+2"));
    EXPECT_EQ(frame.Tree()->GetSelectedTreeObject()->Text(), "alfa");
    EXPECT_FALSE(frame.GotoFavorite("|+Ingen sådan|+999"));
    EXPECT_EQ(box->Shown, QStringList{"Hittar inte node INGEN SÅDAN (999) med hjälp av vare sig namnet eller nyckel"});
    frame.Finish();
}

namespace {
// The tests' tree with its views beside it, wired as the main frame wires
// them, the routes fetched.
struct TTreeWithViews {
    TTestTreeFrame Tree;
    TTestViews Views;
    QModelIndex Routes;
    TTreeWithViews() {
        Tree.Init();
        Views.Init();
        Views.SetSelectedRecordSource([this] { return Tree.GetSelectedTreeObject(); });
        Tree.SetRefreshViewMethod([this] { Views.RefreshView(Tree.GetSelectedTreeObject()); });
        Routes = Tree.Model->index(0, 0);
        Tree.Model->FetchChildren(Routes);
    }
    ~TTreeWithViews() { Tree.Finish(); }
};
}  // namespace

TEST_F(FrameZelTree, TheViewShowsTheSelectedRecordInItsClasssTabsFillingATabWhenShown) {
    TTreeWithViews fixture;
    TTestTreeFrame& tree = fixture.Tree;
    TTestViews& views = fixture.Views;
    const QModelIndex routes = fixture.Routes;

    // A node of a kind without tab set shows an empty view area under its name.
    const auto shownPage = [&views] {
        return views.findChild<QStackedWidget*>("ViewPageContainer")->currentWidget()->objectName();
    };
    tree.TreeViewMain->setCurrentIndex(routes);
    EXPECT_EQ(views.CurrentTabs(), nullptr);
    EXPECT_EQ(shownPage(), "NoViewPage");

    tree.TreeViewMain->setCurrentIndex(childWithText(*tree.Model, routes, "Beta"));
    QTabWidget* tabs = views.CurrentTabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), "Rutt");
    EXPECT_EQ(tabs->tabText(1), "Anteckningar");
    auto* shown = dynamic_cast<TFrameViewRoute*>(views.CurrentFrame());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->EditName->text(), "Beta");
    EXPECT_EQ(tree.GetSelectedTreeObject()->LastFrameZelEdit(), shown);

    // The second tab gets its frame when it is shown, for the record selected then.
    tree.TreeViewMain->setCurrentIndex(childWithText(*tree.Model, routes, "Alfa"));
    EXPECT_EQ(shown->EditName->text(), "Alfa");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(views.GetCurrentViewIndex(), 1);
    auto* notes = dynamic_cast<TFrameViewRouteNotes*>(views.CurrentFrame());
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->EditName->text(), "Alfa");
    EXPECT_EQ(notes->ViewIndex(), 1);
    EXPECT_TRUE(views.LabelCaption->text().contains("Alfa"));
    // ActionFileUser1 … 5 go to the frame the record was last shown in.
    TDataModuleZelTreeViewAction actions;
    actions.AddTree(&tree);
    actions.ActionFileUser[2]->trigger();
    EXPECT_EQ(actions.ActionFileUser[2]->objectName(), "ActionFileUser3");
    EXPECT_EQ(notes->FiledUser, QList<int>{3});
    // A node without a tab set of its own edits as the tree does, not with the frame in front.
    EXPECT_TRUE(views.EditViewEnable(*tree.GetSelectedTreeObject()).Enabled);
    // Nor does another node's view stay in front of it: no stale view.
    tree.TreeViewMain->setCurrentIndex(routes);
    EXPECT_EQ(views.CurrentTabs(), nullptr);
    EXPECT_EQ(shownPage(), "NoViewPage");
    EXPECT_TRUE(views.LabelCaption->text().contains("Rutter"));
    EXPECT_FALSE(views.EditViewEnable(*tree.GetSelectedTreeObject()).Enabled);
    // Back on a route, its tabs are in front again.
    tree.TreeViewMain->setCurrentIndex(childWithText(*tree.Model, routes, "Beta"));
    EXPECT_EQ(views.CurrentTabs(), tabs);
}

namespace {
// Shows any node, with or without a record.
class TFrameViewAnyNode : public TFrameZelEdit {
public:
    using TFrameZelEdit::TFrameZelEdit;
    QString GetCaption() const override { return QStringLiteral("Nod"); }

protected:
    void Transfer() override {}
};

// The route node's tab set first, then one for every node of any kind.
class TViewsWithABaseClassSet : public TTestViews {
protected:
    void AddDynamicViewGenerals() override {
        TTestViews::AddDynamicViewGenerals();
        AddZelSuperDynamicViewGeneral(&TZelTreeRecord::Class(), {QStringLiteral("TFrameViewAnyNode")});
    }
};
}  // namespace

TEST_F(FrameZelTree, ASetMadeForABaseClassDoesNotCatchASubclassWithItsOwnSet) {
    TTestTreeFrame tree;
    tree.Init();
    RegisterFrameZelEditClass<TFrameViewAnyNode>("TFrameViewAnyNode");
    TViewsWithABaseClassSet views;
    views.Init();
    const QModelIndex routes = tree.Model->index(0, 0);
    tree.Model->FetchChildren(routes);
    // The routes node has only the base class's set; it is made first.
    views.RefreshView(tree.Model->RecordOf(routes));
    QTabWidget* baseTabs = views.CurrentTabs();
    ASSERT_NE(baseTabs, nullptr);
    EXPECT_EQ(baseTabs->count(), 1);
    views.RefreshView(tree.Model->RecordOf(childWithText(*tree.Model, routes, "Beta")));
    ASSERT_NE(views.CurrentTabs(), baseTabs);
    EXPECT_EQ(views.CurrentTabs()->tabText(2), "Mer");
    tree.Finish();
}

TEST_F(FrameZelTree, NestedTabsHaveTheirViewIndexesAndReopenFromAFavourite) {
    TTreeWithViews fixture;
    TTestTreeFrame& tree = fixture.Tree;
    TTestViews& views = fixture.Views;
    const QModelIndex routes = fixture.Routes;
    tree.TreeViewMain->setCurrentIndex(childWithText(*tree.Model, routes, "Beta"));
    QTabWidget* tabs = views.CurrentTabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), "Mer");
    auto* inner = tabs->widget(2)->findChild<QTabWidget*>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->tabText(0), "Första");
    EXPECT_EQ(inner->tabText(1), "Andra");

    // Every top-level tab with a frame, none inside "Mer".
    views.RefreshViewIndexAll(tree.GetSelectedTreeObject());
    ASSERT_NE(views.FrameOfViewIndex(1), nullptr);
    EXPECT_EQ(static_cast<TFrameViewRoute*>(views.FrameOfViewIndex(1))->EditName->text(), "Beta");
    EXPECT_EQ(views.FrameOfViewIndex(2), nullptr);
    EXPECT_EQ(views.FrameOfViewIndex(102), nullptr);

    // The second tab inside the third: index 102, filled when shown.
    tabs->setCurrentIndex(2);
    inner->setCurrentIndex(1);
    EXPECT_EQ(views.GetCurrentViewIndex(), 102);
    auto* andra = dynamic_cast<TFrameViewRouteNotes*>(views.CurrentFrame());
    ASSERT_NE(andra, nullptr);
    EXPECT_EQ(andra->ViewIndex(), 102);
    EXPECT_EQ(andra->EditName->text(), "Beta");
    EXPECT_EQ(tree.GetSelectedTreeObject()->LastFrameZelEdit(), andra);
    EXPECT_EQ(views.EditViewEnable(*tree.GetSelectedTreeObject()).Caption, "Ändra mer");
    // On a tab named "Allmänt" the button reads plain "Ändra".
    tabs->setTabText(2, QStringLiteral("Allmänt"));
    EXPECT_EQ(views.EditViewEnable(*tree.GetSelectedTreeObject()).Caption, "Ändra");
    tabs->setTabText(2, QStringLiteral("Mer"));

    TZelFavorite favorite;
    views.AddViewToZelFavorite(favorite);
    EXPECT_EQ(favorite.Path(), "|=Mer|=2|=Andra|=1");
    tabs->setCurrentIndex(0);
    EXPECT_EQ(views.GetCurrentViewIndex(), 0);

    tree.TreeViewMain->setCurrentIndex(childWithText(*tree.Model, routes, "Alfa"));
    EXPECT_TRUE(views.SelectZelFavorite(favorite.Views()));
    EXPECT_EQ(views.GetCurrentViewIndex(), 102);
    EXPECT_EQ(andra->EditName->text(), "Alfa");
}

namespace {
// Every loaded node below parent that can open, and whether it is open.
void collectOpenable(const QTreeView& view, const QModelIndex& parent, QList<bool>& open) {
    const QAbstractItemModel& model = *view.model();
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (!model.hasChildren(child)) continue;
        open << view.isExpanded(child);
        collectOpenable(view, child, open);
    }
}
}  // namespace

TEST_F(FrameZelTree, CtrlShiftWithExpandOpensTheWholeSubtreeAskingAboveAThousandNodes) {
    TScriptedMessageBoxScope box;
    TTestTreeFrame tree;
    tree.Init();
    tree.resize(300, 400);
    tree.show();
    QTreeView& view = *tree.TreeViewMain;
    // The journal notes by year, month and day: three levels below the period root.
    const QModelIndex period = tree.Model->index(1, 0);
    view.setCurrentIndex(period);
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(view.isExpanded(period));
    QList<bool> open;
    collectOpenable(view, period, open);
    EXPECT_GE(open.size(), 2 + 3 + 3) << "the years, their months and days";
    EXPECT_FALSE(open.contains(false));
    EXPECT_TRUE(box->Shown.isEmpty());
    // Without both keys only the node itself opens.
    view.collapseAll();
    view.setCurrentIndex(period);
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    open.clear();
    collectOpenable(view, period, open);
    EXPECT_FALSE(open.contains(true));

    // More than a thousand routes: asked once; "Nej" leaves them closed.
    Databases().Execute(
        QStringLiteral("insert into ZelRoute (ZelRouteCode, OrganizationCode, DefaultRoute, Name) "
                       "select 5000 + g, 11, 0, 'Rutt ' || g from generate_series(1, 1001) g"));
    TTestRoutesNode::sOrganizationCode = 11;
    tree.SelectNothing();
    tree.Refresh(true);
    const QModelIndex many = tree.Model->index(0, 0);
    box->Answers = {mrNo, mrYes};
    tree.ExpandSubtree(many);
    EXPECT_EQ(box->Shown, QStringList{"Det finns mer än 1000 noder under Rutter. Vill du öppna alla?"});
    EXPECT_FALSE(view.isExpanded(many));
    tree.ExpandSubtree(many);
    EXPECT_TRUE(view.isExpanded(many));
    EXPECT_EQ(tree.Model->rowCount(many), 1002);
    EXPECT_EQ(box->Shown.size(), 2);
    Databases().Execute("delete from ZelRoute where OrganizationCode=11");
    tree.Finish();
}

namespace {
// A program of the family on a thread of its own, as another process would
// be: it listens under a name and answers every message with 1.
class TCopyDataReceiver : public QThread {
public:
    explicit TCopyDataReceiver(QString name) : mName(std::move(name)) {
        start();
        mReady.acquire();
    }
    ~TCopyDataReceiver() override {
        quit();
        wait();
    }
    QList<std::pair<qint32, QString>> Received() {
        const std::lock_guard lock(mMutex);
        return mReceived;
    }

protected:
    void run() override {
        TZelCopyDataServer server([this](qint32 code, const QByteArray& data) {
            const std::lock_guard lock(mMutex);
            mReceived.append({code, CopyDataText(data)});
            return TZelCopyDataReply{1, QString()};
        });
        server.Listen(mName);
        mReady.release();
        exec();
    }

private:
    QString mName;
    QSemaphore mReady;
    std::mutex mMutex;
    QList<std::pair<qint32, QString>> mReceived;
};
}  // namespace

TEST_F(FrameZelTree, AMiddleClickHandsTheNodesFavouriteToTheBackOfficeProgram) {
    TScriptedMessageBoxScope box;
    TTreeWithViews fixture;
    TTestTreeFrame& tree = fixture.Tree;
    TDataModuleZelTreeViewAction actions;
    actions.AddTree(&tree);
    actions.AddView({}, [&fixture](TZelFavorite& favorite) { fixture.Views.AddViewToZelFavorite(favorite); });
    const QString name = QStringLiteral("zel-tree-test-kvarn-%1").arg(QCoreApplication::applicationPid());
    actions.SetOtherProgramServerName(name);
    tree.resize(300, 400);
    tree.show();
    const QModelIndex alfa = childWithText(*tree.Model, fixture.Routes, "Alfa");
    tree.TreeViewMain->expand(fixture.Routes);
    tree.TreeViewMain->setCurrentIndex(alfa);
    const QModelIndex beta = childWithText(*tree.Model, fixture.Routes, "Beta");
    const QPoint at = tree.TreeViewMain->visualRect(beta).center();

    // Nobody listens: nothing happens, nothing is said.
    QTest::mouseClick(tree.TreeViewMain->viewport(), Qt::MiddleButton, {}, at);
    EXPECT_TRUE(box->Shown.isEmpty());

    TCopyDataReceiver kvarn(name);
    QTest::mouseClick(tree.TreeViewMain->viewport(), Qt::MiddleButton, {}, at);
    const auto received = kvarn.Received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.front().first, ZELIPC_COPYDATA_GOTOFAVORITE);
    // The middle-clicked node's path and the tab the view shows; the selection stays.
    EXPECT_EQ(received.front().second, "|+Rutter|+-1|+Beta|+1|=Rutt|=0");
    EXPECT_EQ(tree.GetSelectedTreeObject()->Text(), "Alfa");
    EXPECT_TRUE(actions.GotoOtherZelFavoriteDefault(actions.GetOtherZelFavorite()));
    EXPECT_TRUE(box->Shown.isEmpty());
}

TEST_F(FrameZelTree, AClickBelowTheNodesKeepsTheSelectionAndTheView) {
    TTreeWithViews fixture;
    TTestTreeFrame& tree = fixture.Tree;
    tree.resize(300, 400);
    tree.show();
    const QModelIndex beta = childWithText(*tree.Model, fixture.Routes, "Beta");
    tree.TreeViewMain->expand(fixture.Routes);
    tree.TreeViewMain->setCurrentIndex(beta);
    QTabWidget* tabs = fixture.Views.CurrentTabs();
    ASSERT_NE(tabs, nullptr);
    const QPoint below(40, tree.TreeViewMain->viewport()->height() - 5);
    ASSERT_FALSE(tree.TreeViewMain->indexAt(below).isValid());
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mouseClick(tree.TreeViewMain->viewport(), button, {}, below);
        tree.PopupMenuTree->hide();
        EXPECT_EQ(tree.TreeViewMain->selectionModel()->selectedIndexes(), QModelIndexList{beta});
        EXPECT_EQ(tree.GetSelectedTreeObject()->Text(), "Beta");
        EXPECT_EQ(fixture.Views.CurrentTabs(), tabs);
    }
}

TEST_F(FrameZelTree, TheZoomReachesEveryFrameOnceTheTreesIndentAndPicturesAndFollowsLaterChanges) {
    const TPrivateSettings settings;
    ASSERT_TRUE(settings.Dir.isValid());
    TScriptedMessageBoxScope box;
    const double designed = QApplication::font().pointSizeF();
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.05; };
    SetZoomLevel(1250);
    {
        TTestMainFrame frame;
        ASSERT_TRUE(frame.Init());
        TFrameZelTree& tree = *frame.Tree();
        EXPECT_TRUE(near(frame.font().pointSizeF(), designed * 1.25)) << frame.font().pointSizeF();
        EXPECT_EQ(tree.TreeViewMain->indentation(), 24);
        EXPECT_EQ(tree.TreeViewMain->iconSize(), QSize(20, 20));
        // A frame made after the start (the second tab, on first showing) is at the level once.
        const QModelIndex routes = tree.Model->index(0, 0);
        tree.Model->FetchChildren(routes);
        tree.TreeViewMain->setCurrentIndex(childWithText(*tree.Model, routes, "Beta"));
        frame.Views()->CurrentTabs()->setCurrentIndex(1);
        TFrameZelEdit* late = frame.Views()->CurrentFrame();
        ASSERT_NE(late, nullptr);
        EXPECT_TRUE(near(late->font().pointSizeF(), designed * 1.25)) << late->font().pointSizeF();
        // And follows a later zoom, as the tree does.
        frame.ZoomBy(750);
        EXPECT_EQ(ZoomLevel(), 938);
        EXPECT_TRUE(near(late->font().pointSizeF(), designed * 0.938)) << late->font().pointSizeF();
        EXPECT_TRUE(near(frame.Views()->FrameOfViewIndex(0)->font().pointSizeF(), designed * 0.938));
        EXPECT_EQ(tree.TreeViewMain->indentation(), 18);
        EXPECT_EQ(tree.TreeViewMain->iconSize(), QSize(15, 15));
        frame.Finish();
    }
    SetZoomLevel(1000);
    EXPECT_TRUE(box->Shown.isEmpty()) << box->Shown.join('\n').toStdString();
}

TEST_F(FrameZelTree, TheTreeOptionOfTheViewMenuIsKeptFromOneRunToTheNext) {
    const TPrivateSettings settings;
    ASSERT_TRUE(settings.Dir.isValid());
    TScriptedMessageBoxScope box;
    {
        TTestMainFrame frame;
        ASSERT_TRUE(frame.Init());
        QAction* treeOption = frame.Tree()->ActionViewTree;
        ASSERT_TRUE(frame.MenuView->actions().contains(treeOption));
        EXPECT_TRUE(treeOption->isChecked());
        EXPECT_FALSE(frame.Tree()->isHidden());
        treeOption->trigger();  // "Visa → Träd" off
        EXPECT_TRUE(frame.Tree()->isHidden());
        frame.Finish();
    }
    FreeGlobalSettings();  // the next start reads the store afresh
    {
        TZelViewSettings stored;
        stored.ViewTreeSettings = true;
        stored.Load();
        EXPECT_FALSE(stored.ViewTree);
    }
    {
        TTestMainFrame frame;
        ASSERT_TRUE(frame.Init());
        EXPECT_FALSE(frame.Tree()->ActionViewTree->isChecked());
        EXPECT_TRUE(frame.Tree()->isHidden());
        frame.Tree()->ActionViewTree->trigger();
        EXPECT_FALSE(frame.Tree()->isHidden());
        frame.Finish();
    }
    FreeGlobalSettings();
    TZelViewSettings stored;
    stored.ViewTreeSettings = true;
    stored.Load();
    EXPECT_TRUE(stored.ViewTree);
}
