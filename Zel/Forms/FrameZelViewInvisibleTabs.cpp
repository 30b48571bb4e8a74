#include "Zel/Forms/FrameZelViewInvisibleTabs.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Forms/FrameZelEdit.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"
#include "Zel/TreeRecord/ZelFavorite.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// One tab of a built tab set: an edit frame, or tabs of its own.
struct TFrameZelViewInvisibleTabs::TView {
    QString FrameClass;  // empty for a tab of tabs
    int ViewIndex = 0;
    QWidget* Page = nullptr;
    QPointer<TFrameZelEdit> Frame;
    QTabWidget* SubTabs = nullptr;
    std::vector<TView> Views;
};

struct TFrameZelViewInvisibleTabs::TTabSet {
    const TZelTreeRecordClass* Class;
    QTabWidget* Tabs;
    std::vector<TView> Views;
};

namespace {
// Whether a record of recordClass is served by a set registered for setClass:
// the same class, or (unless the record asks for an exact match) a subclass.
bool fits(const TZelTreeRecordClass* setClass, const TZelTreeRecord* record) {
    if (!record) return !setClass;
    if (!setClass) return false;
    if (record->NeedExactHandlerMatch()) return record->TreeRecordClass() == *setClass;
    return setClass->IsInstance(*record);
}

// An atomic tab's caption when its view names none: its frame's, from a
// frame made for the purpose while the tab has none.
QString frameCaption(const TFrameZelEdit* frame, const TFrameZelEditClassInfo* info) {
    if (frame) return frame->Caption();
    if (!info) return QStringLiteral("Missing caption in TZelSuperDynamicViewAtomic.GetName");
    const std::unique_ptr<TFrameZelEdit> probe(info->Create(nullptr));
    return probe->Caption();
}
}  // namespace

TFrameZelViewInvisibleTabs::TFrameZelViewInvisibleTabs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameZelViewInvisibleTabs"));
    auto* toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("ToolBarMain"));
    toolBar->setFixedHeight(27);
    LabelCaption = new QLabel(toolBar);
    LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QStringLiteral("ButtonFileEditView"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumWidth(146);
    ButtonFileEditView = button;
    auto* toolBarLayout = new QHBoxLayout(toolBar);
    toolBarLayout->setContentsMargins(5, 0, 0, 0);
    toolBarLayout->addWidget(LabelCaption);
    toolBarLayout->addWidget(ButtonFileEditView);
    toolBarLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
}

TFrameZelViewInvisibleTabs::~TFrameZelViewInvisibleTabs() = default;

void TFrameZelViewInvisibleTabs::Init() {
    if (mViewPageContainer) return;
    mViewPageContainer = new QStackedWidget(this);
    mViewPageContainer->setObjectName(QStringLiteral("ViewPageContainer"));
    layout()->addWidget(mViewPageContainer);
    mNoViewPage = new QWidget(mViewPageContainer);
    mNoViewPage->setObjectName(QStringLiteral("NoViewPage"));
    mViewPageContainer->addWidget(mNoViewPage);
    AddDynamicViewGenerals();
    mActive = findTabSet(nullptr);
}

void TFrameZelViewInvisibleTabs::SetEditViewAction(QAction* action) {
    static_cast<QToolButton*>(ButtonFileEditView)->setDefaultAction(action);
}

void TFrameZelViewInvisibleTabs::AddZelSuperDynamicViewGeneral(const TZelTreeRecordClass* treeRecordClass,
                                                               const QStringList& frameClasses) {
    TZelSuperDynamicViewGeneral description{treeRecordClass, {}};
    for (const QString& frameClass : frameClasses)
        description.Views.push_back(TZelSuperDynamicView::Atomic(frameClass));
    AddZelSuperDynamicViewGeneral(std::move(description));
}

void TFrameZelViewInvisibleTabs::AddZelSuperDynamicViewGeneral(TZelSuperDynamicViewGeneral description) {
    mDescriptions.push_back(std::move(description));
}

TFrameZelViewInvisibleTabs::TTabSet* TFrameZelViewInvisibleTabs::findTabSet(const TZelTreeRecord* record) {
    // The first description that fits chooses the set, whichever sets exist
    // already: a set made earlier for a base class must not catch a subclass
    // that has a description of its own.
    const auto description = std::find_if(mDescriptions.begin(), mDescriptions.end(), [&](const auto& candidate) {
        return fits(candidate.ZelTreeRecordClass, record);
    });
    if (description == mDescriptions.end()) return nullptr;
    for (const auto& set : mTabSets)
        if (set->Class == description->ZelTreeRecordClass) {
            mViewPageContainer->setCurrentWidget(set->Tabs);
            return set.get();
        }
    auto set = std::make_unique<TTabSet>();
    set->Class = description->ZelTreeRecordClass;
    set->Tabs = new QTabWidget(mViewPageContainer);
    createViews(*set, set->Tabs, description->Views, set->Views, 0, 1);
    TTabSet* added = set.get();
    mTabSets.push_back(std::move(set));
    mViewPageContainer->addWidget(added->Tabs);
    mViewPageContainer->setCurrentWidget(added->Tabs);
    return added;
}

void TFrameZelViewInvisibleTabs::createViews(TTabSet& set, QTabWidget* tabs,
                                             const std::vector<TZelSuperDynamicView>& descriptions,
                                             std::vector<TView>& views, int base, int multiplier) {
    views.resize(descriptions.size());
    for (std::size_t p = 0; p < descriptions.size(); ++p) {
        const TZelSuperDynamicView& description = descriptions[p];
        TView& view = views[p];
        view.ViewIndex = base + int(p) * multiplier;
        view.Page = new QWidget(tabs);
        (new QVBoxLayout(view.Page))->setContentsMargins(0, 0, 0, 0);
        QString caption = description.Name;
        if (description.IsSub()) {
            view.SubTabs = new QTabWidget(view.Page);
            view.Page->layout()->addWidget(view.SubTabs);
            createViews(set, view.SubTabs, description.Views, view.Views, view.ViewIndex, multiplier * 100);
        } else {
            view.FrameClass = description.FrameZelEditClass;
            const TFrameZelEditClassInfo* info = FindFrameZelEditClass(view.FrameClass);
            // The first tab's frame (and frames that ask for it) exist from the start.
            if (info && ((multiplier == 1 && p == 0) || info->AlwaysCreateEarly)) createFrame(set, view);
            if (caption.isEmpty()) caption = frameCaption(view.Frame, info);
        }
        tabs->addTab(view.Page, caption);
    }
    // A tab is filled when it is shown, at every level.
    connect(tabs, &QTabWidget::currentChanged, this, [this, &set] { tabChanged(set); });
}

void TFrameZelViewInvisibleTabs::createFrame(const TTabSet& set, TView& view) {
    const TFrameZelEditClassInfo* info = FindFrameZelEditClass(view.FrameClass);
    if (!info)
        throw EZelInternalError(
            QStringLiteral("Internt fel: thisFrameZelEdit är Nil i TFrameZelViewGeneralSuperDynamic.RefreshViewIndex"));
    view.Frame = info->Create(view.Page);
    view.Page->layout()->addWidget(view.Frame);
    view.Frame->SetZelTreeRecordClass(set.Class);
    view.Frame->SetViewIndex(view.ViewIndex);
    // At the zoom level through the window's font, which it takes: scaling
    // it here too would scale a frame made after start twice, and fix its
    // font so that it no longer followed the window's later zooming.
}

void TFrameZelViewInvisibleTabs::tabChanged(TTabSet& set) {
    if (mActive != &set) return;
    TZelTreeRecord* shown = mSelectedRecordSource ? mSelectedRecordSource() : nullptr;
    if (shown) RunZelCommand(set.Tabs, [&] { refreshViewIndex(set, GetCurrentViewIndex(), shown); });
    if (mTabChanged) mTabChanged();
}

// Decoded level by level: the position in the tabs is the index modulo 100;
// 99 or a position out of range is no view.
TFrameZelViewInvisibleTabs::TView* TFrameZelViewInvisibleTabs::findView(const TTabSet& set, int viewIndex) const {
    const std::vector<TView>* level = &set.Views;
    for (int rest = viewIndex;; rest /= 100) {
        const int position = TZelTreeRecord::TabSheetIndexMain(rest);
        if (position < 0 || position == 99 || position >= int(level->size())) return nullptr;
        const TView& view = (*level)[std::size_t(position)];
        if (!view.SubTabs) return const_cast<TView*>(&view);
        level = &view.Views;
    }
}

namespace {
// Shows or hides each tab by its frame (a tab of tabs by whether any of its
// tabs shows); a tab whose frame does not exist yet stays as it is.
template <class TViews>
bool refreshTabsVisible(TViews& views, QTabWidget* tabs, TZelTreeRecord* record) {
    bool any = false;
    for (std::size_t i = 0; i < views.size(); ++i) {
        auto& view = views[i];
        bool visible = tabs->isTabVisible(int(i));
        if (view.SubTabs) {
            visible = refreshTabsVisible(view.Views, view.SubTabs, record);
        } else if (view.Frame) {
            view.Frame->SetZelTreeRecord(record);
            visible = view.Frame->TabVisible();
        }
        tabs->setTabVisible(int(i), visible);
        any = any || visible;
    }
    return any;
}
}  // namespace

void TFrameZelViewInvisibleTabs::RefreshView(TZelTreeRecord* record) {
    if (!record || !mViewPageContainer) return;
    TTabSet* set = findTabSet(record);
    if (!set) {
        // A node without a view of its own leaves no other node's view in front.
        mActive = nullptr;
        mViewPageContainer->setCurrentWidget(mNoViewPage);
        showCaption(*record);
        return;
    }
    mActive = set;
    refreshTabsVisible(set->Views, set->Tabs, record);
    if (mRefreshSingleViewIndex) refreshViewIndex(*set, GetCurrentViewIndex(), record);
    else RefreshViewIndexAll(record);
    showCaption(*record);
}

void TFrameZelViewInvisibleTabs::showCaption(const TZelTreeRecord& record) {
    LabelCaption->setText(QStringLiteral("   ") + record.GetCaptionName() + QStringLiteral(": ") +
                          record.GetDisplayName().left(60) + QStringLiteral("   "));
}

// 9900 + i: tab i of the top level, and no view inside a tab of tabs.
void TFrameZelViewInvisibleTabs::RefreshViewIndexAll(TZelTreeRecord* record) {
    if (!mActive) return;
    for (std::size_t i = 0; i < mActive->Views.size(); ++i)
        refreshViewIndex(*mActive, 9900 + int(i), record);
}

void TFrameZelViewInvisibleTabs::refreshViewIndex(TTabSet& set, int viewIndex, TZelTreeRecord* record) {
    TView* view = findView(set, viewIndex);
    if (!view) return;
    if (!view->Frame) createFrame(set, *view);
    if (!record)
        throw EZelInternalError(
            QStringLiteral("Internt fel: mZelTreeRecord är Nil i TFrameZelViewGeneralSuperDynamic.RefreshViewIndex"));
    view->Frame->SetZelTreeRecord(record);
    record->SetLastFrameZelEdit(view->Frame);
    view->Frame->PrepareView();
}

int TFrameZelViewInvisibleTabs::GetCurrentViewIndex() const {
    if (!mActive) return 0;
    int index = 0;
    int multiplier = 1;
    const QTabWidget* tabs = mActive->Tabs;
    const std::vector<TView>* level = &mActive->Views;
    while (tabs && tabs->currentIndex() >= 0) {
        const int tab = tabs->currentIndex();
        index += tab * multiplier;
        const TView& view = (*level)[std::size_t(tab)];
        tabs = view.SubTabs;
        level = &view.Views;
        multiplier *= 100;
    }
    return index;
}

void TFrameZelViewInvisibleTabs::AddViewToZelFavorite(TZelFavorite& favorite) const {
    if (!mActive) {
        favorite.AddView(QString(), 0);
        return;
    }
    const QTabWidget* tabs = mActive->Tabs;
    const std::vector<TView>* level = &mActive->Views;
    if (tabs->currentIndex() < 0) favorite.AddView(QString(), 0);
    while (tabs && tabs->currentIndex() >= 0) {
        const int tab = tabs->currentIndex();
        favorite.AddView(tabs->tabText(tab), tab);
        const TView& view = (*level)[std::size_t(tab)];
        tabs = view.SubTabs;
        level = &view.Views;
    }
}

bool TFrameZelViewInvisibleTabs::SelectZelFavorite(const TZelTreePath& views) {
    if (!mActive) return false;
    TZelTreeRecord* shown = mSelectedRecordSource ? mSelectedRecordSource() : nullptr;
    return RunZelCommand(mActive->Tabs, [&] {
        QTabWidget* tabs = mActive->Tabs;
        const std::vector<TView>* level = &mActive->Views;
        for (const TZelTreePathSegment& segment : views) {
            if (segment.PrimaryKey < 0 || segment.PrimaryKey >= tabs->count()) break;
            {
                // The tab is filled once, at the end.
                const QSignalBlocker blocker(tabs);
                tabs->setCurrentIndex(segment.PrimaryKey);
            }
            const TView& view = (*level)[std::size_t(segment.PrimaryKey)];
            if (!view.SubTabs) break;
            tabs = view.SubTabs;
            level = &view.Views;
        }
        if (shown) refreshViewIndex(*mActive, GetCurrentViewIndex(), shown);
    });
}

QTabWidget* TFrameZelViewInvisibleTabs::CurrentTabs() const { return mActive ? mActive->Tabs : nullptr; }

TFrameZelEdit* TFrameZelViewInvisibleTabs::CurrentFrame() const { return FrameOfViewIndex(GetCurrentViewIndex()); }

TFrameZelEdit* TFrameZelViewInvisibleTabs::FrameOfViewIndex(int viewIndex) const {
    const TView* view = mActive ? findView(*mActive, viewIndex) : nullptr;
    return view ? view->Frame.data() : nullptr;
}

namespace {
// The frame class of the tab shown: the first tab edits with the record's
// own frame when it names one.
QString editFrameClass(const TZelTreeRecord& record, int viewIndex, const QString& tabFrameClass) {
    if (viewIndex == 0 && !record.FrameZelEditClass().isEmpty()) return record.FrameZelEditClass();
    return tabFrameClass;
}
}  // namespace

// A record without a tab set of its own (the set in front is another
// class's) edits as the tree edits it.
bool TFrameZelViewInvisibleTabs::EditView(TZelTreeRecord& record, bool nonModal, std::function<void()> onSaved) {
    if (!mActive || !fits(mActive->Class, &record))
        return nonModal ? record.EditNonModal(0, std::move(onSaved)) : record.EditView(0, false);
    const int index = GetCurrentViewIndex();
    const TView* view = findView(*mActive, index);
    if (!view)
        throw EZelInternalError(QStringLiteral("Internt fel: hittar ingen ZelSuperDynamicViewAtomic i EditViewIndex"));
    record.RegisterViewFrameZelEditClass(index, view->FrameClass);
    if (nonModal) return record.EditNonModal(index, std::move(onSaved));
    return index == 0 ? record.Edit(false) : record.EditView(index, false);
}

TZelCommandState TFrameZelViewInvisibleTabs::EditViewEnable(TZelTreeRecord& record) {
    if (!mActive || !fits(mActive->Class, &record)) return record.EditViewEnable(0);
    const int index = GetCurrentViewIndex();
    const TView* view = findView(*mActive, index);
    const TFrameZelEditClassInfo* info =
        view ? FindFrameZelEditClass(editFrameClass(record, index, view->FrameClass)) : nullptr;
    TZelCommandState state{false, QStringLiteral("Ändra"), QStringLiteral("Ändra")};
    state.Enabled = info && !info->ReadOnly && (index == 0 ? record.EditEnable().Enabled : record.HasWriteRights());
    const int tab = mActive->Tabs->currentIndex();
    const QString tabCaption = tab >= 0 ? mActive->Tabs->tabText(tab) : QString();
    if (state.Enabled && tab >= 0 && tabCaption != u"Allmänt")
        state.Caption = QStringLiteral("Ändra ") + tabCaption.toLower();
    state.Hint = state.Caption;
    return state;
}
