#include "Zel/Forms/FrameZelViewInvisibleTabs.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Forms/FrameZelEdit.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

struct TFrameZelViewInvisibleTabs::TDescription {
    const TZelTreeRecordClass* Class;
    QStringList FrameClasses;
};

struct TFrameZelViewInvisibleTabs::TTabSet {
    const TZelTreeRecordClass* Class;
    QStringList FrameClasses;
    QTabWidget* Tabs;
    std::vector<QPointer<TFrameZelEdit>> Frames;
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
    AddDynamicViewGenerals();
    mActive = findTabSet(nullptr);
}

void TFrameZelViewInvisibleTabs::SetEditViewAction(QAction* action) {
    static_cast<QToolButton*>(ButtonFileEditView)->setDefaultAction(action);
}

void TFrameZelViewInvisibleTabs::AddZelSuperDynamicViewGeneral(const TZelTreeRecordClass* treeRecordClass,
                                                               const QStringList& frameClasses) {
    mDescriptions.push_back({treeRecordClass, frameClasses});
}

TFrameZelViewInvisibleTabs::TTabSet* TFrameZelViewInvisibleTabs::findTabSet(const TZelTreeRecord* record) {
    for (const auto& set : mTabSets)
        if (fits(set->Class, record)) {
            mViewPageContainer->setCurrentWidget(set->Tabs);
            return set.get();
        }
    for (const TDescription& description : mDescriptions) {
        if (!fits(description.Class, record)) continue;
        auto set = std::make_unique<TTabSet>();
        set->Class = description.Class;
        set->FrameClasses = description.FrameClasses;
        set->Tabs = new QTabWidget(mViewPageContainer);
        set->Frames.resize(static_cast<std::size_t>(description.FrameClasses.size()));
        for (int i = 0; i < description.FrameClasses.size(); ++i) {
            auto* page = new QWidget(set->Tabs);
            (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);
            const TFrameZelEditClassInfo* info = FindFrameZelEditClass(description.FrameClasses.at(i));
            QString caption = QStringLiteral("Missing caption in TZelSuperDynamicViewAtomic.GetName");
            // The first tab's frame (and frames that ask for it) exist from the start.
            if (info && (i == 0 || info->AlwaysCreateEarly)) {
                TFrameZelEdit* frame = info->Create(page);
                page->layout()->addWidget(frame);
                frame->SetZelTreeRecordClass(set->Class);
                frame->SetViewIndex(i);
                ScaleWidgetToZoomLevel(frame);
                set->Frames[static_cast<std::size_t>(i)] = frame;
                caption = frame->Caption();
            } else if (info) {
                const std::unique_ptr<TFrameZelEdit> probe(info->Create(nullptr));
                caption = probe->Caption();
            }
            set->Tabs->addTab(page, caption);
        }
        TTabSet* added = set.get();
        mTabSets.push_back(std::move(set));
        mViewPageContainer->addWidget(added->Tabs);
        mViewPageContainer->setCurrentWidget(added->Tabs);
        // A tab is filled when it is shown.
        connect(added->Tabs, &QTabWidget::currentChanged, this, [this, added](int index) {
            if (index < 0 || mActive != added) return;
            TZelTreeRecord* shown = mSelectedRecordSource ? mSelectedRecordSource() : nullptr;
            if (shown) RunZelCommand(added->Tabs, [&] { refreshViewIndex(*added, index, shown); });
        });
        return added;
    }
    return nullptr;
}

void TFrameZelViewInvisibleTabs::RefreshView(TZelTreeRecord* record) {
    if (!record || !mViewPageContainer) return;
    TTabSet* set = findTabSet(record);
    if (!set) return;
    mActive = set;
    for (std::size_t i = 0; i < set->Frames.size(); ++i)
        if (TFrameZelEdit* frame = set->Frames[i]) {
            frame->SetZelTreeRecord(record);
            set->Tabs->setTabVisible(static_cast<int>(i), frame->TabVisible());
        }
    refreshViewIndex(*set, GetCurrentViewIndex(), record);
    LabelCaption->setText(QStringLiteral("   ") + record->GetCaptionName() + QStringLiteral(": ") +
                          record->GetDisplayName().left(60) + QStringLiteral("   "));
}

void TFrameZelViewInvisibleTabs::refreshViewIndex(TTabSet& set, int viewIndex, TZelTreeRecord* record) {
    const int tab = TZelTreeRecord::TabSheetIndexMain(viewIndex);
    if (tab < 0 || tab >= static_cast<int>(set.Frames.size())) return;
    QPointer<TFrameZelEdit>& frame = set.Frames[static_cast<std::size_t>(tab)];
    if (!frame) {
        const TFrameZelEditClassInfo* info = FindFrameZelEditClass(set.FrameClasses.at(tab));
        if (!info) throw EZelInternalError(QStringLiteral("Internt fel: thisFrameZelEdit är Nil i "
                                                          "TFrameZelViewGeneralSuperDynamic.RefreshViewIndex"));
        QWidget* page = set.Tabs->widget(tab);
        frame = info->Create(page);
        page->layout()->addWidget(frame);
        frame->SetZelTreeRecordClass(set.Class);
        frame->SetViewIndex(tab);
        ScaleWidgetToZoomLevel(frame);
    }
    if (!record)
        throw EZelInternalError(
            QStringLiteral("Internt fel: mZelTreeRecord är Nil i TFrameZelViewGeneralSuperDynamic.RefreshViewIndex"));
    frame->SetZelTreeRecord(record);
    record->SetLastFrameZelEdit(frame);
    frame->PrepareView();
}

int TFrameZelViewInvisibleTabs::GetCurrentViewIndex() const {
    const QTabWidget* tabs = CurrentTabs();
    return tabs && tabs->currentIndex() >= 0 ? tabs->currentIndex() : 0;
}

QTabWidget* TFrameZelViewInvisibleTabs::CurrentTabs() const { return mActive ? mActive->Tabs : nullptr; }

TFrameZelEdit* TFrameZelViewInvisibleTabs::CurrentFrame() const {
    if (!mActive) return nullptr;
    const int tab = GetCurrentViewIndex();
    return tab < static_cast<int>(mActive->Frames.size()) ? mActive->Frames[static_cast<std::size_t>(tab)].data()
                                                          : nullptr;
}

bool TFrameZelViewInvisibleTabs::EditView(TZelTreeRecord& record, bool nonModal) {
    return record.EditView(GetCurrentViewIndex(), nonModal);
}

TZelCommandState TFrameZelViewInvisibleTabs::EditViewEnable(TZelTreeRecord& record) {
    return record.EditViewEnable(GetCurrentViewIndex());
}
