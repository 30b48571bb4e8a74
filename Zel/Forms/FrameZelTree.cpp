/*
 * Shows the record tree in a customised tree view over a TZelTreeModel and turns user actions into
 * record operations. The view sends drops, middle clicks and the "*" key to the frame. A drop asks
 * the target record to act, then refreshes the subtrees that may have changed. When the current
 * node changes, the refresh-view method runs and SelectionChanged is emitted. Favourite paths are
 * lists of name and key segments, resolved level by level and fetching children as they go.
 * ExpandSubtree opens a subtree breadth-first behind a progress dialog and asks first when the
 * node count grows large.
 */
#include "Zel/Forms/FrameZelTree.h"

#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/Forms/ZelTreeModel.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QAction>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <deque>
#include <functional>

namespace {
// These are the sizes at zoom level 1000. SetZoomLevel scales the indent and the image size from
// them.
constexpr int kTreeIndent = 19;
constexpr int kTreeImageSize = 16;
constexpr int kImageRefresh = 59;

// The tree control: drops go to the frame, which asks the target record; a
// middle click and "*" (open everything below) go to the frame too; a click
// outside the nodes changes nothing.
class TTreeViewMain : public QTreeView {
public:
    using TDropMethod = std::function<void(const QModelIndex& target, QObject* source)>;
    using TIndexMethod = std::function<void(const QModelIndex& index)>;
    TTreeViewMain(QWidget* parent, TDropMethod drop) : QTreeView(parent), mDrop(std::move(drop)) {}
    TIndexMethod MiddleClicked;
    TIndexMethod ExpandAll;

protected:
    // A middle click never changes the selection. It only passes a valid node on to MiddleClicked,
    // and it is consumed even over empty space.
    void mousePressEvent(QMouseEvent* event) override {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() == Qt::MiddleButton) {
            event->accept();
            if (index.isValid() && MiddleClicked) MiddleClicked(index);
            return;
        }
        // A click below the last node keeps the selection: the view and the
        // commands go on with the node they show.
        if (!index.isValid()) {
            event->accept();
            // The click still gives the tree focus, so F5, which only works while focus is inside
            // the frame, keeps working.
            setFocus(Qt::MouseFocusReason);
            return;
        }
        QTreeView::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // The view's own "*" would fetch the whole subtree without bound.
        if (event->key() == Qt::Key_Asterisk && ExpandAll) {
            // When no ExpandAll handler is set, "*" goes on to the view's own handling below.
            event->accept();
            if (currentIndex().isValid()) ExpandAll(currentIndex());
            return;
        }
        QTreeView::keyPressEvent(event);
    }
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override {
        QTreeView::dragMoveEvent(event);  // scrolls near the edges
        event->acceptProposedAction();    // every drop is offered to the target
    }
    void dropEvent(QDropEvent* event) override {
        const QModelIndex target = indexAt(event->position().toPoint());
        QObject* source = event->source();
        // Nothing moves by itself: the records decide and the tree is refreshed.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // A drop that lands outside any node is accepted and then ignored.
        stopAutoScroll();
        if (target.isValid()) mDrop(target, source);
    }

private:
    TDropMethod mDrop;
};

// True when ancestor is a strict ancestor of node, found by walking ParentNode up to the top. A
// node is not below itself, and a null node is below nothing. For A > B > C, isBelow(C, A) is true
// and isBelow(A, C) is false.
bool isBelow(const TZelTreeRecord* node, const TZelTreeRecord* ancestor) {
    for (const TZelTreeRecord* parent = node ? node->ParentNode() : nullptr; parent; parent = parent->ParentNode())
        if (parent == ancestor) return true;
    return false;
}
}  // namespace

TFrameZelTree::TFrameZelTree(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameZelTree"));
    Model = new TZelTreeModel(this);
    // For a drag inside this tree, the current node is the source record and DropRecord handles
    // the checks. A drag from elsewhere needs write rights on the target and is passed to the
    // target record. A failure shows a message only if the record left one.
    auto* view = new TTreeViewMain(this, [this](const QModelIndex& target, QObject* source) {
        RunZelCommand(TreeViewMain, [this, target, source] {
            TZelTreeRecord* targetRecord = Model->RecordOf(target);
            if (!targetRecord) return;
            if (source == TreeViewMain) {
                if (TZelTreeRecord* sourceRecord = Model->RecordOf(TreeViewMain->currentIndex()))
                    DropRecord(*targetRecord, *sourceRecord);
            } else if (!targetRecord->HasWriteRights()) {
                ShowMessageDialog(QStringLiteral("Du har inte skrivrättigheter nog för att släppa detta objekt här"));
            } else if (!targetRecord->DragDropObject(source) && !targetRecord->LastErrorMessage().isEmpty()) {
                ShowMessageDialog(targetRecord->LastErrorMessage());
            }
        });
    });
    view->MiddleClicked = [this](const QModelIndex& index) { middleClicked(index); };
    view->ExpandAll = [this](const QModelIndex& index) {
        RunZelCommand(TreeViewMain, [this, index] { ExpandSubtree(index); });
    };
    TreeViewMain = view;
    TreeViewMain->setObjectName(QStringLiteral("TreeViewMain"));
    TreeViewMain->setUniformRowHeights(true);
    TreeViewMain->setIndentation(kTreeIndent);
    TreeViewMain->setIconSize(QSize(kTreeImageSize, kTreeImageSize));
    TreeViewMain->setModel(Model);
    TreeViewMain->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeViewMain->setDragDropMode(QAbstractItemView::DragDrop);
    // With CopyAction as the default, the view never removes the dragged row itself.
    TreeViewMain->setDefaultDropAction(Qt::CopyAction);
    TreeViewMain->setDragEnabled(true);
    TreeViewMain->setAcceptDrops(true);
    TreeViewMain->setDropIndicatorShown(true);
    TreeViewMain->setAutoScroll(true);
    TreeViewMain->setAutoScrollMargin(14);
    TreeViewMain->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeViewMain);

    PopupMenuTree = new QMenu(this);
    PopupMenuTree->setObjectName(QStringLiteral("PopupMenuTree"));
    PopupMenuTree->setToolTipsVisible(true);
    // The menu is custom because the node under the mouse must become current before the popup's
    // actions run.
    connect(TreeViewMain, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A right click selects the node under the mouse first.
        const QModelIndex index = TreeViewMain->indexAt(pos);
        if (index.isValid()) TreeViewMain->setCurrentIndex(index);
        PopupMenuTree->popup(TreeViewMain->viewport()->mapToGlobal(pos));
    });

    ActionViewTreeRefresh = new QAction(QStringLiteral("&Uppdatera"), this);
    ActionViewTreeRefresh->setObjectName(QStringLiteral("ActionViewTreeRefresh"));
    ActionViewTreeRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 fires only while focus is inside this frame.
    ActionViewTreeRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ActionViewTreeRefresh->setIcon(ZelActionImageIcon(kImageRefresh));
    // The action has to be added to a widget for its shortcut to work at all.
    addAction(ActionViewTreeRefresh);
    ConnectZelCommand(ActionViewTreeRefresh, &QAction::triggered, this, [this] { Refresh(false); });
    ActionViewTree = new QAction(QStringLiteral("&Träd"), this);
    ActionViewTree->setObjectName(QStringLiteral("ActionViewTree"));
    ActionViewTree->setCheckable(true);
    ActionViewTree->setChecked(true);
    // Unchecking the action hides the whole tree frame, and checking it shows the frame again.
    connect(ActionViewTree, &QAction::toggled, this, &QWidget::setVisible);

    connect(TreeViewMain->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { currentChanged(); });
    connect(TreeViewMain, &QTreeView::expanded, this, [this](const QModelIndex& index) { expanded(index); });
    hide();  // the view settings show it
}

TFrameZelTree::~TFrameZelTree() = default;

void TFrameZelTree::Init() {
    // Without a root class the model gets no root. Refresh and RefreshNodesOf then return without
    // doing anything.
    if (mTreeRecordRootClass) Model->SetRoot(*mTreeRecordRootClass);
}

void TFrameZelTree::Finish() {
    // The cached node is cleared before the root is freed, so it never points into freed records.
    mCurrentNode = nullptr;
    Model->FreeRoot();
}

TZelTreeRecord* TFrameZelTree::Root() const { return Model->Root(); }

void TFrameZelTree::Refresh(bool quick) {
    // Refreshes the current node, or the root when nothing is selected. A selected node that was
    // open is expanded again after RefreshNode, and then the view is refreshed.
    TZelTreeRecord* selected = Model->RecordOf(TreeViewMain->currentIndex());
    TZelTreeRecord* node = selected ? selected : Model->Root();
    if (!node) return;
    const bool expanded = selected && TreeViewMain->isExpanded(TreeViewMain->currentIndex());
    Model->RefreshNode(*node, quick);
    if (expanded) TreeViewMain->expand(TreeViewMain->currentIndex());
    RefreshView();
}

void TFrameZelTree::RefreshView() {
    // SelectionChanged is emitted even when no refresh-view method is set.
    if (mRefreshViewMethod) mRefreshViewMethod();
    emit SelectionChanged();
}

void TFrameZelTree::SelectNothing() { TreeViewMain->selectionModel()->clear(); }

// Stores the selection in mCurrentNode, which currentChanged compares against. With nothing
// selected it stores null but returns the root.
TZelTreeRecord* TFrameZelTree::GetSelectedTreeObject() {
    TZelTreeRecord* selected = Model->RecordOf(TreeViewMain->currentIndex());
    mCurrentNode = selected;
    return selected ? selected : Model->Root();
}

void TFrameZelTree::SelectTreeRecord(TZelTreeRecord* record) {
    // A record the model cannot find clears the selection. Otherwise every ancestor is expanded
    // first, so the node can be made current and scrolled into view.
    const QModelIndex index = Model->IndexOf(record);
    if (!index.isValid()) {
        SelectNothing();
        return;
    }
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        TreeViewMain->expand(parent);
    TreeViewMain->setCurrentIndex(index);
    TreeViewMain->scrollTo(index);
}

void TFrameZelTree::currentChanged() {
    // The view refreshes only when the current record differs from the one last recorded. So a
    // repeated notice for the same record does nothing.
    if (Model->RecordOf(TreeViewMain->currentIndex()) == mCurrentNode) return;
    GetSelectedTreeObject();
    RefreshView();
}

void TFrameZelTree::SetActions(const QList<QAction*>& actions) {
    // First removes the items added by the last call, so repeated calls replace the menu instead
    // of adding to it.
    for (QAction* item : std::as_const(mPopupItems))
        PopupMenuTree->removeAction(item);
    mPopupItems.clear();
    // An index past the end of actions gives null, and the loop below turns null into a separator,
    // just like the deliberate nullptr entries.
    const auto action = [&actions](int i) { return i < actions.size() ? actions.at(i) : nullptr; };
    // new, new 2..5, edit, open in its own window, delete | print, preview | rights, properties, refresh
    QList<QAction*> order = {action(0), action(1), action(8), action(9), action(10), action(2)};
    // Index 11 is added only when it exists. With 12 actions the order is 0, 1, 8, 9, 10, 2, 11,
    // 3, separator, 4, 5, separator, 7, 6, refresh.
    if (QAction* nonModal = action(11)) order << nonModal;
    order << action(3) << nullptr << action(4) << action(5) << nullptr << action(7) << action(6)
          << ActionViewTreeRefresh;
    for (QAction* item : std::as_const(order)) {
        if (!item) {
            mPopupItems << PopupMenuTree->addSeparator();
            continue;
        }
        PopupMenuTree->addAction(item);
        mPopupItems << item;
    }
}

void TFrameZelTree::SetZoomLevel(int zoomLevel) {
    // zoomLevel is in thousandths. At 1250 the indent of 19 becomes lround(23.75) = 24, and the
    // image size of 16 becomes 20.
    const auto scaled = [zoomLevel](int value) { return static_cast<int>(std::lround(value * zoomLevel / 1000.0)); };
    TreeViewMain->setIndentation(scaled(kTreeIndent));
    TreeViewMain->setIconSize(QSize(scaled(kTreeImageSize), scaled(kTreeImageSize)));
}

// ---- opening a whole subtree ----

void TFrameZelTree::expanded(const QModelIndex& index) {
    // Expansions made by ExpandSubtree itself are ignored here, so opening a subtree does not
    // start another one.
    if (mExpandingSubtree) return;
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // Only expanding a node while holding both Ctrl and Shift opens its whole subtree.
    if ((QGuiApplication::keyboardModifiers() & both) != both) return;
    RunZelCommand(TreeViewMain, [this, index] { ExpandSubtree(index); });
}

void TFrameZelTree::ExpandSubtree(const QModelIndex& top) {
    if (!top.isValid()) return;
    // The flag is reset on every way out, including the early return after the user answers no.
    const QScopedValueRollback<bool> expanding(mExpandingSubtree, true);
    QProgressDialog progress(QStringLiteral("Öppnar ") + top.data().toString() + QStringLiteral("…"),
                             QStringLiteral("Avbryt"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only after half a second, so small subtrees open without it.
    progress.setMinimumDuration(500);
    // Level by level, so that a stop leaves the upper levels open.
    std::deque<QPersistentModelIndex> queue{QPersistentModelIndex(top)};
    int opened = 0;
    bool confirmed = false;
    while (!queue.empty() && !progress.wasCanceled()) {
        const QModelIndex index = queue.front();
        queue.pop_front();
        // A persistent index becomes invalid if its row disappears while earlier levels are
        // fetched. Such entries are skipped.
        if (!index.isValid()) continue;
        Model->FetchChildren(index);
        const int rows = Model->rowCount(index);
        // The question is asked at most once, when this node's children would first push the count
        // past the limit. With a limit of 100 and 90 nodes already open, a node with 20 children
        // asks. Answering no leaves what is already open and stops.
        if (!confirmed && opened + rows > kExpandSubtreeConfirmCount) {
            if (!AskYes(Format(QStringLiteral("Det finns mer än %d noder under %s. Vill du öppna alla?"),
                               kExpandSubtreeConfirmCount, top.data().toString())))
                return;
            confirmed = true;
        }
        TreeViewMain->expand(index);
        opened += rows;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex child = Model->index(row, 0, index);
            // Only children that have children of their own are queued, because leaves need no
            // expanding.
            if (Model->hasChildren(child)) queue.emplace_back(child);
        }
        progress.setLabelText(QStringLiteral("Öppnar ") + top.data().toString() +
                              QStringLiteral("… (%1 noder)").arg(opened));
        progress.setValue(0);  // lets the window show and "Avbryt" be pressed
    }
}

// ---- the node handed to the back-office program ----

void TFrameZelTree::middleClicked(const QModelIndex& index) {
    // Stores the clicked index without selecting it and notifies the method. OtherPath later
    // builds the path from this index.
    mOtherTreeNode = index;
    if (mSelectOtherTreeNodeMethod) mSelectOtherTreeNodeMethod();
}

namespace {
// Builds the path from the top down and leaves out the tree root. A node without an item gets the
// key -1. For root > A(5) > B(12) the path is (A, 5), (B, 12).
TZelTreePath pathOf(const TZelTreeRecord* node) {
    TZelTreePath path;
    for (; node && !node->IsTreeRoot(); node = node->ParentNode())
        path.prepend({node->Text(), node->ZelItem() ? node->PrimaryKey() : -1});
    return path;
}

// Every loaded node below parent that shows a record of the class and key.
void collectNodesOf(TZelTreeRecord& parent, const TZelTreeRecordClass& recordClass, int key,
                    QList<TZelTreeRecord*>& found) {
    // Depth-first over loaded nodes only. The same record shown under several parents is collected
    // once per place.
    for (int i = 0; i < parent.ChildNodeCount(); ++i) {
        TZelTreeRecord* child = parent.ChildNode(i);
        if (child->ZelItem() && child->TreeRecordClass() == recordClass && child->PrimaryKey() == key) found << child;
        collectNodesOf(*child, recordClass, key, found);
    }
}
}  // namespace

TZelTreePath TFrameZelTree::OtherPath() const { return pathOf(Model->RecordOf(mOtherTreeNode)); }

void TFrameZelTree::RefreshNodesOf(const TZelTreeRecordClass& recordClass, int primaryKey) {
    // Each node showing the record is fetched again inside a record connection, which the node's
    // own setting chooses. The braces end that connection before the node is redrawn. The view
    // refreshes once, after all nodes.
    if (!Model->Root()) return;
    QList<TZelTreeRecord*> nodes;
    collectNodesOf(*Model->Root(), recordClass, primaryKey, nodes);
    for (TZelTreeRecord* node : std::as_const(nodes)) {
        {
            TZelRecordConnection connection(node->UsesAlternateDatabaseConnection());
            node->ZelItem()->Fetch();
        }
        node->RefreshTreeNode();
    }
    RefreshView();
}

// ---- drag and drop ----

void TFrameZelTree::DropRecord(TZelTreeRecord& target, TZelTreeRecord& source) {
    // The rights check comes first, so a drop onto a read-only node reports that even when the
    // drop would be a no-op.
    if (!target.HasWriteRights()) {
        ShowMessageDialog(QStringLiteral("Du har inte skrivrättigheter nog för att släppa detta objekt här"));
        return;
    }
    // Dropping a node onto itself does nothing, and dropping it onto one of its own descendants is
    // refused.
    if (&target == &source) return;
    if (isBelow(&target, &source)) {
        ShowMessageDialog(QStringLiteral("Du kan inte släppa detta objekt på ett underobjekt till objektet självt!"));
        return;
    }
    if (!target.DragDrop(source)) {
        if (!target.LastErrorMessage().isEmpty()) ShowMessageDialog(target.LastErrorMessage());
        return;
    }
    // The source may have moved: the subtrees that changed are fetched again.
    TZelTreeRecord* sourceParent = source.ParentNode();
    const auto refresh = [this](TZelTreeRecord* node) {
        // Nodes that the model no longer holds are skipped.
        if (node && Model->Contains(node)) Model->RefreshNode(*node, true);
    };
    // When the target lies under the source's old parent, refreshing that parent also refreshes
    // the target. The old parent is null for a top node, and then this case never applies.
    if (sourceParent && isBelow(&target, sourceParent)) {
        refresh(sourceParent);
    } else if (!isBelow(&source, &target)) {
        TZelTreeRecord* targetRecord = &target;
        refresh(sourceParent);  // may free the source, not the target (not below it)
        refresh(targetRecord);
    } else {
        SelectTreeRecord(&target);
        Refresh(true);
        return;
    }
    RefreshView();
}

// ---- favourite paths ----

TZelTreePath TFrameZelTree::SelectedPath() const { return pathOf(Model->RecordOf(TreeViewMain->currentIndex())); }

// With a parent, searches that parent's children, fetched first. With none, searches every loaded
// node. A match on both key and name wins at once. Otherwise a single key match wins, then the
// first name match. With outer set, each candidate's children are tried one level deeper, so a
// segment may skip one level.
TZelTreeRecord* TFrameZelTree::searchSegment(TZelTreeRecord* parent, const QString& name, int key, bool outer) {
    QList<TZelTreeRecord*> candidates;
    if (parent) {
        Model->FetchChildren(Model->IndexOf(parent));
        for (int i = 0; i < parent->ChildNodeCount(); ++i)
            candidates << parent->ChildNode(i);
    } else if (TZelTreeRecord* root = Model->Root()) {
        // Every loaded node, in display order.
        const std::function<void(TZelTreeRecord&)> walk = [&](TZelTreeRecord& node) {
            for (int i = 0; i < node.ChildNodeCount(); ++i) {
                candidates << node.ChildNode(i);
                walk(*node.ChildNode(i));
            }
        };
        walk(*root);
    }
    // The wildcard name finds by key alone: it never makes a node match by name only.
    const bool anyName = name == AnyNodeName().toUpper();
    QList<TZelTreeRecord*> byKey, byName;
    for (TZelTreeRecord* candidate : std::as_const(candidates)) {
        const bool keyMatch = candidate->ZelItem() && candidate->PrimaryKey() == key;
        const bool nameMatch = anyName || candidate->Text().toUpper().trimmed() == name;
        if (keyMatch && nameMatch) return candidate;
        if (keyMatch) byKey << candidate;
        if (nameMatch && !anyName) byName << candidate;
    }
    // Two key matches with no name match are ambiguous. The choice then falls to the name, or to
    // the deeper search.
    if (byKey.size() == 1) return byKey.front();
    if (!byName.isEmpty()) return byName.front();
    if (outer)
        for (TZelTreeRecord* candidate : std::as_const(candidates))
            if (TZelTreeRecord* found = searchSegment(candidate, name, key, false)) return found;
    return nullptr;
}

TZelTreeRecord* TFrameZelTree::findSegment(TZelTreeRecord* parent, const TZelTreePathSegment& segment) {
    // The name is upper-cased and trimmed once here, because searchSegment compares it with node
    // texts normalised the same way.
    const QString name = segment.Name.toUpper().trimmed();
    if (TZelTreeRecord* found = searchSegment(parent, name, segment.PrimaryKey, true)) return found;
    // Not loaded yet, or gone: that part of the tree is fetched again once.
    if (parent) Model->RefreshNode(*parent, true);
    else if (Model->Root()) Model->RefreshNode(*Model->Root(), true);
    // The second search runs on the refreshed nodes. If it fails as well, the caller gives up.
    return searchSegment(parent, name, segment.PrimaryKey, true);
}

bool TFrameZelTree::SelectZelFavorite(const TZelTreePath& path, const TZelPathProgressMethod& progress, int start,
                                      int stop) {
    // The view is refreshed once at the end, not per step.
    TRefreshViewMethod refreshView = std::move(mRefreshViewMethod);
    mRefreshViewMethod = nullptr;
    // TRestore puts the refresh-view method back on every return, including the failure return.
    struct TRestore {
        TFrameZelTree* frame;
        TRefreshViewMethod& method;
        ~TRestore() { frame->mRefreshViewMethod = std::move(method); }
    } restore{this, refreshView};

    // The range is split into path size + 1 steps, and the last share is not reported here. With
    // start 10, stop 90 and three segments, step is 20 and the messages appear at 10, 30 and 50.
    const int step = (stop - start) / (static_cast<int>(path.size()) + 1);
    int position = start;
    TZelTreeRecord* current = nullptr;
    for (const TZelTreePathSegment& segment : path) {
        if (progress)
            progress(position, QStringLiteral("Letar upp noden ") + segment.Name + u'(' +
                                   QString::number(segment.PrimaryKey) + u')');
        position += step;
        // The first segment is searched in the whole loaded tree, since current is still null.
        // Each later segment is searched under the node found just before it.
        TZelTreeRecord* found = findSegment(current, segment);
        if (!found) {
            ShowMessageDialog(
                Format(QStringLiteral("Hittar inte node %s (%d) med hjälp av vare sig namnet eller nyckel"),
                       segment.Name.toUpper().trimmed(), segment.PrimaryKey));
            return false;
        }
        current = found;
    }
    // The method is restored before selecting, so the change of current node refreshes the view
    // once.
    mRefreshViewMethod = refreshView;
    SelectTreeRecord(current);
    // This covers the case where setCurrentIndex emitted nothing because the node was already
    // current. The view is still refreshed only if the record differs from mCurrentNode.
    currentChanged();
    return true;
}
