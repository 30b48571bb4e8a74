#pragma once
// The right-hand side of the main window: the selected node shown in a set
// of tabs, each an edit frame prepared read-only for the node's record. One
// tab set per registered tree-record class, built the first time a node of
// that class is shown and kept; only the set of the node shown is visible
// (the sets themselves have no tabs of their own: "invisible tabs"). A tab's
// frame is created and filled when the tab is shown. Tabs may hold tabs of
// their own (ZelSuperDynamicView.h, which also tells the view indexes).
//
// A program registers its tab sets in AddDynamicViewGenerals.
#include "Zel/Forms/ZelSuperDynamicView.h"
#include "Zel/TreeRecord/ZelTreePath.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QStackedWidget;
class QTabWidget;
class TFrameZelEdit;
class TZelFavorite;
class TZelTreeRecord;
class TZelTreeRecordClass;
struct TZelCommandState;

class TFrameZelViewInvisibleTabs : public QWidget {
    Q_OBJECT
public:
    using TSelectedRecordSource = std::function<TZelTreeRecord*()>;

    explicit TFrameZelViewInvisibleTabs(QWidget* parent = nullptr);
    ~TFrameZelViewInvisibleTabs() override;

    void Init();
    // Where a tab that is shown later finds the record it shows (the tree's selection).
    void SetSelectedRecordSource(TSelectedRecordSource source) { mSelectedRecordSource = std::move(source); }
    void SetEditViewAction(QAction* action);
    // Told when another tab is shown: the edit command's caption names the tab.
    void SetTabChangedMethod(std::function<void()> method) { mTabChanged = std::move(method); }
    // Shows record in its class's tab set and fills the current tab (every
    // top-level tab while RefreshSingleViewIndex is off); a record of a class
    // without a tab set shows an empty view area under its caption.
    void RefreshView(TZelTreeRecord* record);
    bool RefreshSingleViewIndex() const { return mRefreshSingleViewIndex; }
    void SetRefreshSingleViewIndex(bool single) { mRefreshSingleViewIndex = single; }
    // Fills every top-level tab that holds a frame (not the tabs inside a tab).
    void RefreshViewIndexAll(TZelTreeRecord* record);
    // The index of the tab shown, the innermost one (0 without a tab set).
    int GetCurrentViewIndex() const;
    // Edits the record in the frame of the tab shown: the first tab in the
    // record's own edit (Edit), the others in the edit form with that frame.
    // nonModal: in a window of its own on a copy of the record
    // (TZelTreeRecord::EditNonModal), onSaved run once it has saved.
    bool EditView(TZelTreeRecord& record, bool nonModal, std::function<void()> onSaved = {});
    // Enabled when the tab's frame may edit and the user may write the
    // record; captioned "Ändra" and the tab's caption ("Ändra" on "Allmänt").
    TZelCommandState EditViewEnable(TZelTreeRecord& record);
    // The tabs shown, from the top (each its caption and position), and the
    // same tabs opened again; false when the tabs could not be followed.
    void AddViewToZelFavorite(TZelFavorite& favorite) const;
    bool SelectZelFavorite(const TZelTreePath& views);
    // The frame of the current tab, once created.
    TFrameZelEdit* CurrentFrame() const;
    // The frame of a view index in the tab set shown, once created.
    TFrameZelEdit* FrameOfViewIndex(int viewIndex) const;
    QTabWidget* CurrentTabs() const;

    QLabel* LabelCaption = nullptr;
    QAbstractButton* ButtonFileEditView = nullptr;

protected:
    // Registers a tab set: one tab per edit-frame class (by registered name),
    // captioned with the frame's caption.
    void AddZelSuperDynamicViewGeneral(const TZelTreeRecordClass* treeRecordClass, const QStringList& frameClasses);
    // Registers a tab set that may hold tabs within tabs.
    void AddZelSuperDynamicViewGeneral(TZelSuperDynamicViewGeneral description);
    virtual void AddDynamicViewGenerals() {}

private:
    struct TView;
    struct TTabSet;
    TTabSet* findTabSet(const TZelTreeRecord* record);
    void createViews(TTabSet& set, QTabWidget* tabs, const std::vector<TZelSuperDynamicView>& descriptions,
                     std::vector<TView>& views, int base, int multiplier);
    void createFrame(const TTabSet& set, TView& view);
    TView* findView(const TTabSet& set, int viewIndex) const;
    void refreshViewIndex(TTabSet& set, int viewIndex, TZelTreeRecord* record);
    void tabChanged(TTabSet& set);
    void showCaption(const TZelTreeRecord& record);

    QStackedWidget* mViewPageContainer = nullptr;
    QWidget* mNoViewPage = nullptr;
    std::vector<TZelSuperDynamicViewGeneral> mDescriptions;
    std::vector<std::unique_ptr<TTabSet>> mTabSets;
    TTabSet* mActive = nullptr;
    TSelectedRecordSource mSelectedRecordSource;
    std::function<void()> mTabChanged;
    bool mRefreshSingleViewIndex = true;
};
