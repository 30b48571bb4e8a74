/*
 * Adapts the tree records to a QAbstractItemModel in which an index's internal pointer is the
 * record itself, and an invalid index stands for mRoot. mRows holds each node's row under its
 * parent so that IndexOf and parent() need no search; indexChildren, forgetDescendants and the
 * IZelTreeView callbacks keep it current. While a node is in mFetching it reports zero rows, so a
 * fetch or refresh reaches the views as one beginInsertRows/endInsertRows in AnnounceFetched. Each
 * Begin callback pushes a TPending that its End callback pops, so the records' Begin and End calls
 * must nest. mResetting silences the callbacks while the root is built or freed.
 */
#include "Zel/Forms/ZelTreeModel.h"

#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

namespace {
// A change stays in flight until the views have heard of its end.
template <class T>
struct TPendingPopOf {
    // The stack whose top entry is removed when the guard leaves scope, including when an
    // exception passes through.
    std::vector<T>& pending;
    ~TPendingPopOf() { pending.pop_back(); }
};
}  // namespace

TZelTreeModel::TZelTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

TZelTreeModel::~TZelTreeModel() {
    // The records tell nobody of their end: the model is going.
    mResetting = true;
    mRoot.reset();
}

void TZelTreeModel::SetRoot(const TZelTreeRecordClass& rootClass) {
    beginResetModel();
    // While the new root and its children are created, their callbacks announce nothing, because
    // the whole model is being reset anyway.
    mResetting = true;
    // The row cache and fetch set are emptied before the old root is freed, so they hold no
    // pointers to freed records.
    mRows.clear();
    mFetching.clear();
    mRoot.reset();
    // If creating the root throws, the reset is still ended with no root, which leaves an empty
    // model, and the error goes on to the caller.
    try {
        mRoot = rootClass.CreateRoot(this);
    } catch (...) {
        mResetting = false;
        endResetModel();
        throw;
    }
    mResetting = false;
    // The children created with the root were never announced, so their rows are recorded here in
    // one pass before the views see the reset.
    indexChildren(*mRoot);
    endResetModel();
    // The header shows the root's display name, which changed along with the root.
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void TZelTreeModel::FreeRoot() {
    beginResetModel();
    mResetting = true;
    mRoot.reset();
    mRows.clear();
    mFetching.clear();
    mResetting = false;
    endResetModel();
}

// ---- nodes ----

TZelTreeRecord* TZelTreeModel::nodeOf(const QModelIndex& index) const {
    // The internal pointer was set by createIndex to the record in index, rowOf and IndexOf.
    return index.isValid() ? static_cast<TZelTreeRecord*>(index.internalPointer()) : mRoot.get();
}

TZelTreeRecord* TZelTreeModel::RecordOf(const QModelIndex& index) const {
    // Unlike nodeOf, this never gives the root: an invalid index returns nullptr.
    return index.isValid() ? nodeOf(index) : nullptr;
}

int TZelTreeModel::rowOf(const TZelTreeRecord* record) const {
    // The cached row is used first. A node missing from mRows asks its parent for its position,
    // and gives -1 when it has no parent.
    const auto found = mRows.constFind(record);
    if (found != mRows.constEnd()) return *found;
    const TZelTreeRecord* parent = record->ParentNode();
    return parent ? parent->IndexOfChildNode(record) : -1;
}

QModelIndex TZelTreeModel::IndexOf(const TZelTreeRecord* record) const {
    // The root and nodes below a fetching ancestor have no index, because the views have not been
    // told of those rows yet.
    if (!record || record->IsTreeRoot() || !record->ParentNode() || !shown(record)) return QModelIndex();
    const int row = rowOf(record);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<TZelTreeRecord*>(record));
}

bool TZelTreeModel::Contains(const TZelTreeRecord* record) const {
    if (!record || !mRoot) return false;
    // Walks up the live nodes only: a record is known by its row below its parent.
    while (record != mRoot.get()) {
        if (!mRows.contains(record)) return false;
        const TZelTreeRecord* parent = record->ParentNode();
        // A record still in mRows but no longer among its parent's children is not part of the
        // tree.
        if (!parent || parent->IndexOfChildNode(record) < 0) return false;
        record = parent;
    }
    return true;
}

bool TZelTreeModel::shown(const TZelTreeRecord* record) const {
    // A node is in the model when none of its ancestors is still fetching.
    for (const TZelTreeRecord* parent = record->ParentNode(); parent; parent = parent->ParentNode())
        if (mFetching.contains(parent)) return false;
    return true;
}

bool TZelTreeModel::announced(const TZelTreeRecord& parent) const {
    // A change is passed on only outside a reset, with a root, and when neither parent nor any
    // ancestor is fetching. Otherwise the views either never saw those rows or will receive them
    // with the fetch's single insert.
    return !mResetting && mRoot && !mFetching.contains(&parent) && shown(&parent);
}

void TZelTreeModel::indexChildren(const TZelTreeRecord& parent) {
    // Records every descendant's row depth first: for children A and B, A maps to 0 and B to 1,
    // then their own children follow in the same way.
    for (int row = 0; row < parent.ChildNodeCount(); ++row) {
        const TZelTreeRecord* child = parent.ChildNode(row);
        mRows.insert(child, row);
        indexChildren(*child);
    }
}

void TZelTreeModel::forgetDescendants(const TZelTreeRecord& parent, int first, int last) {
    // Drops rows first..last and their whole subtrees from mRows and mFetching while the records
    // still hold them. The count check stops at the parent's last child. For a leaf,
    // ChildNodeCount() - 1 is -1, so its recursive call does nothing.
    for (int row = first; row <= last && row < parent.ChildNodeCount(); ++row) {
        const TZelTreeRecord* child = parent.ChildNode(row);
        forgetDescendants(*child, 0, child->ChildNodeCount() - 1);
        mRows.remove(child);
        mFetching.remove(child);
    }
}

// ---- fetching ----

void TZelTreeModel::FetchChildren(const QModelIndex& index) {
    TZelTreeRecord* record = nodeOf(index);
    // A node that is already fetched is not fetched twice.
    if (!record || record->ChildrenFetched()) return;
    // The mark makes rowCount return 0 and announced() false, so the inserts Expand reports are
    // not passed on one by one.
    mFetching.insert(record);
    try {
        record->Expand();
    } catch (...) {
        mFetching.remove(record);
        throw;
    }
    AnnounceFetched(*record);
}

void TZelTreeModel::RefreshNode(TZelTreeRecord& record, bool quick) {
    // The old rows go one by one as the record removes them; the new ones
    // arrive as one insert once the record has fetched them.
    record.DeleteChildNodes();
    // The node is marked only after its old children are gone, so the removals above were
    // announced and only the refreshed children wait for AnnounceFetched.
    mFetching.insert(&record);
    try {
        record.Refresh(quick);
    } catch (...) {
        mFetching.remove(&record);
        throw;
    }
    AnnounceFetched(record);
}

void TZelTreeModel::AnnounceFetched(TZelTreeRecord& record) {
    // The rows stay hidden until the views have been told they come.
    mRows.reserve(mRows.size() + record.ChildNodeCount());
    indexChildren(record);
    const int count = record.ChildNodeCount();
    // With no rows, or under a fetching ancestor whose own single insert will include them, only
    // the mark is cleared.
    if (count == 0 || !shown(&record)) {
        mFetching.remove(&record);
        return;
    }
    // The pending entry makes canFetchMore refuse during the insert, so a view reacting to the new
    // rows cannot start another fetch inside this one.
    mPending.push_back({&record, 0, count - 1, true});
    const TPendingPopOf<TPending> pop{mPending};
    beginInsertRows(IndexOf(&record), 0, count - 1);
    // The mark must be cleared between begin and end: before beginInsertRows the views still see
    // zero rows, and after endInsertRows they see count. For 3 children, rows 0..2 are announced
    // and rowCount goes from 0 to 3.
    mFetching.remove(&record);
    endInsertRows();
}

// ---- QAbstractItemModel ----

QModelIndex TZelTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const TZelTreeRecord* node = nodeOf(parent);
    // Because the row is checked against rowCount, a fetching node gives no child indexes.
    if (!node || column != 0 || row < 0 || row >= rowCount(parent)) return QModelIndex();
    return createIndex(row, 0, node->ChildNode(row));
}

QModelIndex TZelTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return QModelIndex();
    // Top-level rows get an invalid parent index, because their parent is the root.
    return IndexOf(nodeOf(child)->ParentNode());
}

int TZelTreeModel::rowCount(const QModelIndex& parent) const {
    const TZelTreeRecord* node = nodeOf(parent);
    // Columns other than 0 have no children, and a fetching node reports 0 rows until its insert
    // is announced.
    if (!node || parent.column() > 0 || mFetching.contains(node)) return 0;
    return node->ChildNodeCount();
}

int TZelTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TZelTreeModel::hasChildren(const QModelIndex& parent) const {
    const TZelTreeRecord* node = nodeOf(parent);
    if (!node || parent.column() > 0) return false;
    // The root's children are created together with it in SetRoot, so their count is always known.
    if (!parent.isValid()) return node->ChildNodeCount() > 0;
    // The expand mark shows before the children are fetched.
    return node->ChildrenFetched() ? node->ChildNodeCount() > 0 : node->HasChildrenFlag();
}

bool TZelTreeModel::canFetchMore(const QModelIndex& parent) const {
    // Not while a change is being announced: a view asking then would fetch
    // into the middle of the records' own change (a removal empties the node
    // before it says so).
    if (!mPending.empty() || !mFetching.isEmpty() || mResetting) return false;
    const TZelTreeRecord* node = nodeOf(parent);
    // The root may be fetched without the children flag; every other node needs its record to
    // report children.
    return node && !node->ChildrenFetched() && (node->IsTreeRoot() || node->HasChildrenFlag());
}

void TZelTreeModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // The lambda copies parent, so the fetch uses the index the view passed.
    RunZelCommand(this, [this, parent] { FetchChildren(parent); });
}

QVariant TZelTreeModel::data(const QModelIndex& index, int role) const {
    const TZelTreeRecord* node = RecordOf(index);
    if (!node) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return node->Text();
    case Qt::DecorationRole:
        // The node's picture with its marks: journal notes, the state.
        return ZelNodeIcon(node->GetImageIndex(), node->GetOverlayIndex(), node->GetStateIndex());
    default: return QVariant();
    }
}

QVariant TZelTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole || !mRoot) return QVariant();
    return mRoot->GetDisplayName();
}

Qt::ItemFlags TZelTreeModel::flags(const QModelIndex& index) const {
    // The empty area outside the items accepts drops, which land on the root.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions TZelTreeModel::supportedDropActions() const { return Qt::MoveAction | Qt::CopyAction; }
Qt::DropActions TZelTreeModel::supportedDragActions() const { return Qt::MoveAction | Qt::CopyAction; }

// ---- IZelTreeView ----

void TZelTreeModel::BeginInsertChildren(TZelTreeRecord& parent, int first, int last) {
    // Every Begin pushes an entry even when nothing is announced, so the matching End always pops
    // its own. Announced decides whether Qt hears of the change.
    mPending.push_back({&parent, first, last, announced(parent)});
    if (mPending.back().Announced) beginInsertRows(IndexOf(&parent), first, last);
}

void TZelTreeModel::EndInsertChildren() {
    // The entry is copied because the guard pops it when the function returns, on the early return
    // as well.
    const TPending pending = mPending.back();
    const TPendingPopOf<TPending> pop{mPending};
    if (!pending.Announced) return;
    // Records append their children: only the new rows need their place.
    for (int row = pending.First; row <= pending.Last; ++row) {
        const TZelTreeRecord* child = pending.Parent->ChildNode(row);
        mRows.insert(child, row);
        indexChildren(*child);
    }
    // If the rows were not appended, the later siblings shifted and the whole parent is reindexed.
    // For 2 rows inserted at 1..2 among 5, the old rows 1 and 2 become 3 and 4.
    if (pending.Last + 1 < pending.Parent->ChildNodeCount()) indexChildren(*pending.Parent);
    endInsertRows();
}

void TZelTreeModel::BeginRemoveChildren(TZelTreeRecord& parent, int first, int last) {
    mPending.push_back({&parent, first, last, announced(parent)});
    // The subtrees are forgotten before beginRemoveRows, while the records still hold the children
    // to walk.
    forgetDescendants(parent, first, last);
    if (mPending.back().Announced) beginRemoveRows(IndexOf(&parent), first, last);
}

void TZelTreeModel::EndRemoveChildren() {
    const TPending pending = mPending.back();
    const TPendingPopOf<TPending> pop{mPending};
    if (!pending.Announced) return;
    // The rows after the removed ones moved up.
    for (int row = pending.First; row < pending.Parent->ChildNodeCount(); ++row)
        mRows.insert(pending.Parent->ChildNode(row), row);
    endRemoveRows();
}

void TZelTreeModel::BeginReorderChildren(TZelTreeRecord& parent) {
    // First and Last have no meaning for a reorder; the entry exists to pair with
    // EndReorderChildren and to block canFetchMore.
    mPending.push_back({&parent, 0, 0, announced(parent)});
    if (!mPending.back().Announced) return;
    const QModelIndex parentIndex = IndexOf(&parent);
    emit layoutAboutToBeChanged(
        parentIndex.isValid() ? QList<QPersistentModelIndex>{parentIndex} : QList<QPersistentModelIndex>{},
        QAbstractItemModel::VerticalSortHint);
    // Each persistent index is stored with its record, so after the reorder each index can follow
    // its record to the record's new row.
    mReorderPersistent = persistentIndexList();
    mReorderNodes.clear();
    for (const QModelIndex& index : std::as_const(mReorderPersistent))
        mReorderNodes << nodeOf(index);
}

void TZelTreeModel::EndReorderChildren(TZelTreeRecord& parent) {
    const TPending pending = mPending.back();
    const TPendingPopOf<TPending> pop{mPending};
    if (!pending.Announced) return;
    for (int row = 0; row < parent.ChildNodeCount(); ++row)
        mRows.insert(parent.ChildNode(row), row);
    QModelIndexList moved;
    for (int i = 0; i < mReorderPersistent.size(); ++i) {
        // An index whose record has no index any more becomes invalid; the others keep their
        // column at the new row. For example, a record moved from row 0 to row 2 moves its
        // persistent index from (0, c) to (2, c).
        const QModelIndex node = IndexOf(mReorderNodes.at(i));
        moved << (node.isValid() ? node.siblingAtColumn(mReorderPersistent.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(mReorderPersistent, moved);
    mReorderPersistent.clear();
    mReorderNodes.clear();
    const QModelIndex parentIndex = IndexOf(&parent);
    emit layoutChanged(
        parentIndex.isValid() ? QList<QPersistentModelIndex>{parentIndex} : QList<QPersistentModelIndex>{},
        QAbstractItemModel::VerticalSortHint);
}

void TZelTreeModel::NodeChanged(TZelTreeRecord& record) {
    // Changes during a reset or without a root are skipped, and a hidden node has no valid index,
    // so it emits nothing.
    if (mResetting || !mRoot) return;
    const QModelIndex index = IndexOf(&record);
    if (index.isValid()) emit dataChanged(index, index);
}
