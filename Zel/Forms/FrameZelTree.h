#pragma once
// The navigation tree on the left of the main window: owns the root tree
// record (through its item model), fetches children on expansion, tells the
// view of a new selection, runs drag and drop between nodes and follows
// favourite paths. Its popup menu holds the tree-view action module's
// commands (SetActions); programs subclass it to set their root class.
#include "Zel/TreeRecord/ZelTreePath.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTreeView;
class TZelTreeModel;
class TZelTreeRecord;
class TZelTreeRecordClass;

class TFrameZelTree : public QWidget {
    Q_OBJECT
public:
    using TRefreshViewMethod = std::function<void()>;
    using TSelectOtherTreeNodeMethod = std::function<void()>;
    using TZelPathProgressMethod = std::function<void(int percent, const QString& message)>;

    explicit TFrameZelTree(QWidget* parent = nullptr);
    ~TFrameZelTree() override;

    // Creates the root of the root class, which fills the top level.
    virtual void Init();
    void Finish();
    // The selected node's subtree fetched again (quick: from code), or the
    // whole tree without selection; then the view follows.
    void Refresh(bool quick = true);
    void RefreshView();
    void SelectNothing();
    // The selected record, or the root without selection.
    TZelTreeRecord* GetSelectedTreeObject();
    TZelTreeRecord* Root() const;
    // Selects the record's node (expanding its ancestors); null clears the selection.
    void SelectTreeRecord(TZelTreeRecord* record);
    // new, new 2, edit, delete, print, preview, properties, rights, new 3, new 4,
    // new 5 and, when given, the edit in a window of its own.
    void SetActions(const QList<QAction*>& actions);
    void SetRefreshViewMethod(TRefreshViewMethod method) { mRefreshViewMethod = std::move(method); }
    // Run after a node was middle-clicked (OtherPath is then its path).
    void SetSelectOtherTreeNodeMethod(TSelectOtherTreeNodeMethod method) {
        mSelectOtherTreeNodeMethod = std::move(method);
    }
    // The tree at a zoom level (per mille): its indent (19 at 100 %) and its pictures.
    void SetZoomLevel(int zoomLevel);

    // Opens the node and every node below it, fetching what is not loaded,
    // as expanding with Ctrl and Shift held does: once the nodes opened would
    // pass kExpandSubtreeConfirmCount the user is asked whether to go on;
    // "Avbryt" in the progress window stops.
    void ExpandSubtree(const QModelIndex& index);
    static constexpr int kExpandSubtreeConfirmCount = 1000;
    // Sets every loaded node of the class and key again from the database
    // (after the record was saved in a window of its own), then the view.
    void RefreshNodesOf(const TZelTreeRecordClass& recordClass, int primaryKey);

    // The selected node's path from the top-level node down.
    TZelTreePath SelectedPath() const;
    // The path of the node last middle-clicked; empty when there is none.
    TZelTreePath OtherPath() const;
    // Follows the path's segments from the top; false (after a message) when
    // one is not found. The view is refreshed once at the end.
    bool SelectZelFavorite(const TZelTreePath& path, const TZelPathProgressMethod& progress = {}, int start = 0,
                           int stop = 0);
    // Drops source on target as the user's drop would (messages included).
    void DropRecord(TZelTreeRecord& target, TZelTreeRecord& source);

    QTreeView* TreeViewMain = nullptr;
    TZelTreeModel* Model = nullptr;
    QMenu* PopupMenuTree = nullptr;
    QAction* ActionViewTreeRefresh = nullptr;
    QAction* ActionViewTree = nullptr;

signals:
    // The selected record changed (or was refreshed).
    void SelectionChanged();

protected:
    const TZelTreeRecordClass* mTreeRecordRootClass = nullptr;

private:
    void currentChanged();
    void middleClicked(const QModelIndex& index);
    void expanded(const QModelIndex& index);
    // One segment below parent (the whole tree when null), or null.
    TZelTreeRecord* findSegment(TZelTreeRecord* parent, const TZelTreePathSegment& segment);
    TZelTreeRecord* searchSegment(TZelTreeRecord* parent, const QString& name, int key, bool outer);

    TRefreshViewMethod mRefreshViewMethod;
    TSelectOtherTreeNodeMethod mSelectOtherTreeNodeMethod;
    TZelTreeRecord* mCurrentNode = nullptr;
    QPersistentModelIndex mOtherTreeNode;
    bool mExpandingSubtree = false;
    QList<QAction*> mPopupItems;
};
