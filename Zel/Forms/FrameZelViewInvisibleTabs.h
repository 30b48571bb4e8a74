#pragma once
// The right-hand side of the main window: the selected node shown in a set
// of tabs, each an edit frame prepared read-only for the node's record. One
// tab set per registered tree-record class, built the first time a node of
// that class is shown and kept; only the set of the node shown is visible
// (the sets themselves have no tabs of their own: "invisible tabs"). A tab's
// frame is created and filled when the tab is shown.
//
// A program registers its tab sets in AddDynamicViewGenerals.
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
    // Shows record in its class's tab set and fills the current tab.
    void RefreshView(TZelTreeRecord* record);
    // The index of the tab shown (0 without a tab set).
    int GetCurrentViewIndex() const;
    bool EditView(TZelTreeRecord& record, bool nonModal);
    TZelCommandState EditViewEnable(TZelTreeRecord& record);
    // The frame of the current tab, once created.
    TFrameZelEdit* CurrentFrame() const;
    QTabWidget* CurrentTabs() const;

    QLabel* LabelCaption = nullptr;
    QAbstractButton* ButtonFileEditView = nullptr;

protected:
    // Registers a tab set: one tab per edit-frame class (by registered name),
    // captioned with the frame's caption.
    void AddZelSuperDynamicViewGeneral(const TZelTreeRecordClass* treeRecordClass, const QStringList& frameClasses);
    virtual void AddDynamicViewGenerals() {}

private:
    struct TDescription;
    struct TTabSet;
    TTabSet* findTabSet(const TZelTreeRecord* record);
    void refreshViewIndex(TTabSet& set, int viewIndex, TZelTreeRecord* record);

    QStackedWidget* mViewPageContainer = nullptr;
    std::vector<TDescription> mDescriptions;
    std::vector<std::unique_ptr<TTabSet>> mTabSets;
    TTabSet* mActive = nullptr;
    TSelectedRecordSource mSelectedRecordSource;
};
