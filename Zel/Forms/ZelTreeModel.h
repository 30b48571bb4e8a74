#pragma once
// The item model of the navigation tree: an adapter over the tree records,
// which are their own nodes (the index's internal pointer is the record).
// Children are fetched on fetchMore; the records tell every later change
// through IZelTreeView, which becomes precise row inserts, removals, layout
// changes and dataChanged, never a reset, so selection and expansion survive.
//
// A fetch is announced as one insert of all its rows: while a node fetches,
// its rows are hidden from the views, and the one insert follows the fetch.
#include "Zel/TreeRecord/ZelTreeView.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

class TZelTreeRecord;
class TZelTreeRecordClass;

class TZelTreeModel : public QAbstractItemModel, public IZelTreeView {
    Q_OBJECT
public:
    explicit TZelTreeModel(QObject* parent = nullptr);
    ~TZelTreeModel() override;

    // Creates the root of rootClass (which fills the top level) and shows it.
    void SetRoot(const TZelTreeRecordClass& rootClass);
    // Frees the root with every node.
    void FreeRoot();
    TZelTreeRecord* Root() const { return mRoot.get(); }

    TZelTreeRecord* RecordOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TZelTreeRecord* record) const;
    // Whether record is a node of this tree now (a pointer from outside, a drag).
    bool Contains(const TZelTreeRecord* record) const;

    // Fetches the children of index; an EZelError goes on to the caller.
    void FetchChildren(const QModelIndex& index);
    // The record's Refresh, its new children announced as one insert.
    void RefreshNode(TZelTreeRecord& record, bool quick);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // The view's expansion: a failed fetch is shown through the command runner.
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The root's text (the tree's name) heads the column.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    // IZelTreeView
    void BeginInsertChildren(TZelTreeRecord& parent, int first, int last) override;
    void EndInsertChildren() override;
    void BeginRemoveChildren(TZelTreeRecord& parent, int first, int last) override;
    void EndRemoveChildren() override;
    void BeginReorderChildren(TZelTreeRecord& parent) override;
    void EndReorderChildren(TZelTreeRecord& parent) override;
    void NodeChanged(TZelTreeRecord& record) override;

private:
    struct TPending {
        const TZelTreeRecord* Parent;
        int First;
        int Last;
        bool Announced;
    };
    TZelTreeRecord* nodeOf(const QModelIndex& index) const;
    int rowOf(const TZelTreeRecord* record) const;
    // Whether no ancestor of record is fetching (it is in the model).
    bool shown(const TZelTreeRecord* record) const;
    // Whether a change below parent reaches the views now.
    bool announced(const TZelTreeRecord& parent) const;
    void indexChildren(const TZelTreeRecord& parent);
    void forgetDescendants(const TZelTreeRecord& parent, int first, int last);
    void AnnounceFetched(TZelTreeRecord& record);

    std::unique_ptr<TZelTreeRecord> mRoot;
    // The row of every node below its parent (parent lookups in constant time).
    QHash<const TZelTreeRecord*, int> mRows;
    // Nodes whose fetch is running (their rows are not shown yet).
    QSet<const TZelTreeRecord*> mFetching;
    std::vector<TPending> mPending;
    bool mResetting = false;
    QModelIndexList mReorderPersistent;
    QList<const TZelTreeRecord*> mReorderNodes;
};
