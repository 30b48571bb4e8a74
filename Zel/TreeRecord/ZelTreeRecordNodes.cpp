// The tree of nodes: placing records, fetching and sorting children, the
// children SQL, and what the view is told.
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include "Zel/Core/ZelFormat.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Database/ZelSQLWait.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"
#include "Zel/TreeRecord/ZelTreeRecordPeriodGrouper.h"
#include "Zel/TreeRecord/ZelTreeView.h"

#include <algorithm>

// Walks up the ParentTreeNode links to the nearest tree root and returns that root's view. A
// record whose chain ends without reaching a root gets nullptr, so the callers skip view
// notifications for it.
IZelTreeView* TZelTreeRecord::TreeView() const {
    const TZelTreeRecord* record = this;
    while (record && !record->mIsTreeRoot) record = record->ParentTreeNode();
    return record ? record->mTreeView : nullptr;
}

// Unlike TreeView, this never returns nullptr. When no tree root is found, it stops at the topmost
// ancestor, so a detached record returns its highest parent or itself.
TZelTreeRecord* TZelTreeRecord::TreeRoot() {
    TZelTreeRecord* record = this;
    while (!record->mIsTreeRoot && record->ParentTreeNode()) record = record->ParentTreeNode();
    return record;
}

// Returns the real parent once the record is placed, and the parent given before placing until
// then. This lets a record that is still being configured or checked reach its ancestors.
TZelTreeRecord* TZelTreeRecord::ParentTreeNode() const {
    return mParentNode ? mParentNode : mParentTreeNodeBeforeAddedToTree;
}

// The tree root counts as no parent, so every upward walk that uses this stops just below the
// root.
TZelTreeRecord* TZelTreeRecord::GetParentRecord() const {
    TZelTreeRecord* parent = ParentTreeNode();
    return parent && !parent->mIsTreeRoot ? parent : nullptr;
}

// Collects GetReportNameSub from this record upward, nearest first. It stops before the root and
// before any record whose EndsReportSubtitle is true, so that record is left out. For example, a
// day under a month under a year under the root gives day, month, year.
QStringList TZelTreeRecord::ReportNameSubParts() const {
    QStringList parts;
    for (const TZelTreeRecord* record = this; record && !record->IsTreeRoot() && !record->EndsReportSubtitle();
         record = record->GetParentRecord())
        parts << record->GetReportNameSub();
    return parts;
}

// With acceptSelf false, the search starts at the parent. It returns the nearest record that is an
// instance of parentClass, or nullptr once the walk passes the last record below the root.
TZelTreeRecord* TZelTreeRecord::GetTreeRecordParentWithClass(const TZelTreeRecordClass& parentClass,
                                                             bool acceptSelf) {
    TZelTreeRecord* record = acceptSelf ? this : GetParentRecord();
    while (record && !parentClass.IsInstance(*record)) record = record->GetParentRecord();
    return record;
}

// Matches by pointer identity. Returns -1 when child is not one of this node's children.
int TZelTreeRecord::IndexOfChildNode(const TZelTreeRecord* child) const {
    const auto found = std::find_if(mChildNodes.begin(), mChildNodes.end(),
                                    [child](const auto& node) { return node.get() == child; });
    return found == mChildNodes.end() ? -1 : static_cast<int>(found - mChildNodes.begin());
}

// --- Placing ----------------------------------------------------------------------------------------

void TZelTreeRecord::bindNode() {
    // Caches the display text and the has-children guess before insertion, so the view can read
    // them while it is being told of the new row.
    mText = GetDisplayName();
    mHasChildrenFlag = CanHaveChildren();
}

TZelTreeRecord* TZelTreeRecord::placeChild(std::unique_ptr<TZelTreeRecord> record, TZelTreeRecord& node,
                                           bool topLevel) {
    // Set before the rights check so that HasReadRights and ForceVisibleIfNotEmpty can already
    // look at the ancestors.
    record->mParentTreeNodeBeforeAddedToTree = &node;
    // A record the user may not read is never shown (and freed here).
    if (!record->HasReadRights() && !(topLevel && record->ForceVisibleIfNotEmpty())) return nullptr;
    record->bindNode();
    IZelTreeView* view = node.TreeView();
    // New children are always appended, so the view is told of exactly one row at the current end.
    // For example, a node with 3 children reports row 3.
    const int row = node.ChildNodeCount();
    if (view) view->BeginInsertChildren(node, row, row);
    record->mParentNode = &node;
    // The raw pointer is taken before ownership moves into the vector; it stays valid because the
    // vector holds the same object.
    TZelTreeRecord* placed = record.get();
    node.mChildNodes.push_back(std::move(record));
    if (view) view->EndInsertChildren();
    // Records flagged this way are reconfigured only after they have their real parent. Their
    // has-children flag is then recomputed and the view is told the node changed.
    if (placed->mReConfigureInTree) {
        placed->ReConfigure();
        placed->mHasChildrenFlag = placed->CanHaveChildren();
        if (view) view->NodeChanged(*placed);
    }
    return placed;
}

TZelTreeRecord* TZelTreeRecord::AddChildNode(std::unique_ptr<TZelTreeRecord> record) {
    // At root level topLevel is true, which lets a record that forces visibility be shown even
    // without read rights.
    return placeChild(std::move(record), *this, mIsTreeRoot);
}

// Only a record waiting in the parent's pending list is placed. A null parent or a record not in
// that list returns nullptr and changes nothing. If placeChild refuses the record, it has been
// freed by the time this returns nullptr.
TZelTreeRecord* TZelTreeRecord::AddSelfToNode(TZelTreeRecord* parent) {
    if (!parent) return nullptr;
    auto& pending = parent->mPendingNewChildren;
    const auto found =
        std::find_if(pending.begin(), pending.end(), [this](const auto& record) { return record.get() == this; });
    if (found == pending.end()) return nullptr;
    std::unique_ptr<TZelTreeRecord> self = std::move(*found);
    pending.erase(found);
    return parent->placeChild(std::move(self), *parent, parent->mIsTreeRoot);
}

TZelTreeRecord* TZelTreeRecord::AddChildClassToNode(const TZelTreeRecordClass& childClass, TZelTreeRecord& node) {
    // The class creates the record with node as its parent-to-be. placeChild may still discard it,
    // giving nullptr.
    return placeChild(childClass.Create(&node), node, node.mIsTreeRoot);
}

TZelTreeRecord* TZelTreeRecord::AddChildClassToRoot(const TZelTreeRecordClass& childClass) {
    // Always adds to the topmost ancestor, whichever node calls.
    return AddChildClassToNode(childClass, *TreeRoot());
}

// Erasing the owning pointer destroys the child and its whole subtree. A pointer that is not among
// the children is ignored.
void TZelTreeRecord::DeleteChildNode(TZelTreeRecord* child) {
    const int row = IndexOfChildNode(child);
    if (row < 0) return;
    IZelTreeView* view = TreeView();
    if (view) view->BeginRemoveChildren(*this, row, row);
    mChildNodes.erase(mChildNodes.begin() + row);
    if (view) view->EndRemoveChildren();
}

void TZelTreeRecord::DeleteChildNodes() {
    // Reset even when there are no children, so the next Expand fetches again.
    mChildrenFetched = false;
    if (mChildNodes.empty()) return;
    IZelTreeView* view = TreeView();
    // All rows, 0 to count-1, are reported as one removal.
    if (view) view->BeginRemoveChildren(*this, 0, ChildNodeCount() - 1);
    mChildNodes.clear();
    if (view) view->EndRemoveChildren();
}

void TZelTreeRecord::RefreshTreeNode() {
    mText = GetDisplayName();
    if (IZelTreeView* view = TreeView(); view && HasNode()) view->NodeChanged(*this);
}

// --- Fetching children ---------------------------------------------------------------------------------

void TZelTreeRecord::Expand() {
    // The node is marked as fetched before AddChildren runs, so an Expand reached again during the
    // fetch returns at once.
    if (mChildrenFetched) return;
    mChildrenFetched = true;
    try {
        AddChildren();
    } catch (...) {
        // Half a list would be taken for all of it: the next expansion starts afresh.
        DeleteChildNodes();
        throw;
    }
    // The has-children flag was only a guess from CanHaveChildren, and it is corrected here. A
    // node that could have children but fetched none loses its expander. The view is told only
    // when the flag actually changed.
    const bool hasChildren = !mChildNodes.empty();
    if (hasChildren != mHasChildrenFlag) {
        mHasChildrenFlag = hasChildren;
        if (IZelTreeView* view = TreeView(); view && HasNode()) view->NodeChanged(*this);
    }
}

void TZelTreeRecord::Refresh(bool quick) {
    (void)quick;
    // The flag is forced to true before Expand, so if the new fetch yields nothing, Expand sees a
    // change and notifies the view.
    DeleteChildNodes();
    ReConfigure();
    mHasChildrenFlag = true;
    Expand();
}

void TZelTreeRecord::AddChildren() {
    TZelSQLWait wait;
    // Children are added in this order: one node per singleton class, then rows of child class 0,
    // then the other child classes by index, then the years of a period root.
    for (const TZelTreeRecordClass* singleton : mChildClassesSingleton) AddChildClassToNode(*singleton, *this);
    if (!mChildClasses.empty()) {
        const QString sql = GetChildrenSQL(true);
        // An empty statement adds nothing; GetChildrenSQLForClass returns one, for example, when
        // the class has no item.
        if (!sql.isEmpty()) AddChildrenFromSQL(*mChildClasses.front(), *this, sql, true);
    }
    for (int i = 1; i < static_cast<int>(mChildClasses.size()); ++i) {
        const QString sql = GetChildrenSQLForIndex(i, true);
        if (!sql.isEmpty()) AddChildrenFromSQL(*mChildClasses[static_cast<std::size_t>(i)], *this, sql, true);
    }
    if (mPeriodGrouperLevel == PeriodGrouperLevelRoot) {
        const QString sql = PeriodRootChildrenSQL();
        if (!sql.isEmpty()) AddChildrenFromSQL(TZelTreeRecordPeriodGrouperYear::Class(), *this, sql, true);
    }
}

void TZelTreeRecord::AddChildrenFromSQL(const TZelTreeRecordClass& childClass, TZelTreeRecord& node,
                                        const QString& sqlClause, bool includesValues) {
    // A minimal child is created only to learn which database connection its class uses.
    const bool alternate = childClass.CreateMinimum(&node)->UsesAlternateDatabaseConnection();
    TZelQuery query;
    {
        // The connection object lives only while the statement executes. A failed statement adds
        // no children.
        TZelRecordConnection connection(alternate);
        if (!query.ExecuteSQL(sqlClause)) return;
    }
    std::vector<std::unique_ptr<TZelTreeRecord>> records;
    // Every row becomes a record before any is placed, so cacheReadRights sees the whole batch
    // before placeChild checks each record's HasReadRights.
    for (; !query.EoF(); query.Next()) records.push_back(childClass.CreateFromDB(query, includesValues, &node));
    cacheReadRights(records);
    node.mChildNodes.reserve(node.mChildNodes.size() + records.size());
    for (auto& record : records) placeChild(std::move(record), node, node.mIsTreeRoot);
    // Sorting runs once per batch and covers all of the node's children, including those added by
    // earlier calls.
    if (mSortChildren && HasNode()) node.sortChildNodes();
}

void TZelTreeRecord::sortChildNodes() {
    IZelTreeView* view = TreeView();
    if (view) view->BeginReorderChildren(*this);
    // A SortChildren method from mMethods takes precedence. Otherwise children are ordered by
    // display text, case-sensitively. Because the sort is stable, equal keys keep their fetch
    // order.
    const TSortChildrenProc* compare = mMethods && mMethods->SortChildren ? &mMethods->SortChildren : nullptr;
    std::stable_sort(mChildNodes.begin(), mChildNodes.end(), [compare](const auto& a, const auto& b) {
        if (compare) return (*compare)(*a, *b) < 0;
        return QString::compare(a->mText, b->mText, Qt::CaseSensitive) < 0;
    });
    if (view) view->EndReorderChildren(*this);
}

// Visits child records straight from the database without placing them in the tree. Each record is
// created, passed to action, walked if recursive, and destroyed at the end of its loop iteration.
// It uses the same statements as AddChildren, but singleton classes are left out and placeChild's
// rights check is never applied.
void TZelTreeRecord::ForEveryChild(const TZelTreeRecordAction& action, bool recursive) {
    const auto walk = [&](const TZelTreeRecordClass& childClass, const QString& sql) {
        if (sql.isEmpty()) return;
        TZelQuery query;
        {
            TZelRecordConnection connection(childClass.CreateMinimum(this)->UsesAlternateDatabaseConnection());
            if (!query.ExecuteSQL(sql)) return;
        }
        for (; !query.EoF(); query.Next()) {
            std::unique_ptr<TZelTreeRecord> record = childClass.CreateFromDB(query, true, this);
            action(*record);
            if (recursive) record->ForEveryChild(action, true);
        }
    };
    for (int i = 0; i < static_cast<int>(mChildClasses.size()); ++i)
        walk(*mChildClasses[static_cast<std::size_t>(i)], i == 0 ? GetChildrenSQL(true) : GetChildrenSQLForIndex(i, true));
    if (mPeriodGrouperLevel == PeriodGrouperLevelRoot)
        walk(TZelTreeRecordPeriodGrouperYear::Class(), PeriodRootChildrenSQL());
}

// --- Children SQL --------------------------------------------------------------------------------------

QString TZelTreeRecord::GetChildrenSQL(bool includeValues) const {
    // Returns empty when there are no child classes.
    return mChildClasses.empty() ? QString() : GetChildrenSQLForIndex(0, includeValues);
}

// A condition stored for this index takes precedence. An index without one falls back to the
// shared mExtraGetChildrenSQLCondition.
QString TZelTreeRecord::GetChildrenSQLForIndex(int index, bool includeValues) const {
    QString condition = mExtraGetChildrenSQLConditions.value(index);
    if (condition.isEmpty()) condition = mExtraGetChildrenSQLCondition;
    return GetChildrenSQLForClass(*mChildClasses.at(static_cast<std::size_t>(index)), condition, PrimaryKey(),
                                  includeValues);
}

// Returns empty when the child class has no item. Otherwise the item's select, either all values
// or just keys, gets the condition appended after a space, with the parent's primary key passed to
// Format so the condition can refer to it.
QString TZelTreeRecord::GetChildrenSQLForClass(const TZelTreeRecordClass& childClass, const QString& condition,
                                               int primaryKey, bool includeValues) {
    auto child = childClass.CreateMinimum();
    const TZelItem* item = child->ZelItem();
    if (!item) return QString();
    QString sql = includeValues ? item->GetAllValuesSQL() : item->GetAllKeysSQL();
    if (!condition.isEmpty()) sql += u' ' + Format(condition, primaryKey);
    return sql;
}
