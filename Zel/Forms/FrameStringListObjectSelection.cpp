/*
 * Shows the entries of an owned TStringListObjectSelection as a check list with optional gray
 * states and builds new selections from what the user checks. SetStringListObjectSelection fills
 * the list in entry order, so list row i stands for entry i. The three getters go through collect,
 * which creates a selection carrying the source's state and adds the result code and object of
 * each entry whose check state matches. Alla and Ingen, from the buttons or the context menu,
 * change every entry except gray ones.
 */
#include "Zel/Forms/FrameStringListObjectSelection.h"

#include "Zel/Forms/ZelCommandRunner.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFrameStringListObjectSelection::TFrameStringListObjectSelection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameStringListObjectSelection"));
    resize(159, 177);
    CheckListBoxMain = new QListWidget(this);
    CheckListBoxMain->setObjectName(QStringLiteral("CheckListBoxMain"));
    CheckListBoxMain->setUniformItemSizes(true);
    ActionAll = new QAction(QStringLiteral("Alla"), this);
    ActionNone = new QAction(QStringLiteral("Ingen"), this);
    // The commands live on the actions, and the buttons only trigger them, so buttons and context
    // menu run the same command.
    ConnectZelCommand(ActionAll, &QAction::triggered, this, [this] { CheckAll(); });
    ConnectZelCommand(ActionNone, &QAction::triggered, this, [this] { UnCheckAll(); });
    CheckListBoxMain->setContextMenuPolicy(Qt::ActionsContextMenu);
    CheckListBoxMain->addActions({ActionAll, ActionNone});
    ButtonAll = new QPushButton(ActionAll->text(), this);
    ButtonNone = new QPushButton(ActionNone->text(), this);
    for (QPushButton* button : {ButtonAll, ButtonNone}) button->setFixedWidth(39);
    connect(ButtonAll, &QPushButton::clicked, ActionAll, &QAction::trigger);
    connect(ButtonNone, &QPushButton::clicked, ActionNone, &QAction::trigger);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonAll);
    buttons->addStretch();
    buttons->addWidget(ButtonNone);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CheckListBoxMain, 1);
    layout->addLayout(buttons);
}

TFrameStringListObjectSelection::~TFrameStringListObjectSelection() = default;

void TFrameStringListObjectSelection::SetStringListObjectSelection(
    std::unique_ptr<TStringListObjectSelection> selection) {
    // Takes ownership and destroys the previous selection; a null selection leaves the list empty.
    mStringListObjectSelection = std::move(selection);
    CheckListBoxMain->clear();
    const TStringListObjectSelection* s = mStringListObjectSelection.get();
    if (!s) return;
    for (int i = 0; i < s->Count(); ++i) {
        auto* item = new QListWidgetItem(s->GetDisplayName(i), CheckListBoxMain);
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
        // AllowGrayed lets the user click an entry into the gray state; EnableGrayed makes the
        // initial state, gray included, and the enabled flag come from the selection.
        if (s->AllowGrayed) flags |= Qt::ItemIsUserTristate;
        item->setFlags(flags);
        if (s->EnableGrayed) {
            bool checked = false, grayed = false, enabled = true;
            s->GetCheckedAndGrayedAndEnabled(i, checked, grayed, enabled);
            // Gray takes precedence over checked.
            item->setCheckState(grayed ? Qt::PartiallyChecked : checked ? Qt::Checked : Qt::Unchecked);
            // A disabled entry keeps its state and cannot be toggled by the user, but setAll still
            // changes it.
            if (!enabled) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        } else {
            item->setCheckState(s->GetChecked(i) ? Qt::Checked : Qt::Unchecked);
        }
    }
}

std::unique_ptr<TStringListObjectSelection> TFrameStringListObjectSelection::collect(bool checked,
                                                                                    bool skipGrayed) const {
    const TStringListObjectSelection* s = mStringListObjectSelection.get();
    // Without a source, the result is an empty default selection, and the s && condition skips the
    // loop.
    auto result = s ? s->CreateAndTransferState() : std::make_unique<TStringListObjectSelection>();
    for (int i = 0; s && i < CheckListBoxMain->count(); ++i) {
        const Qt::CheckState state = CheckListBoxMain->item(i)->checkState();
        if (skipGrayed && state == Qt::PartiallyChecked) continue;
        // Gray counts as checked unless skipped. Example: with states checked, gray and unchecked,
        // StringListObjectSelection returns entries 0 and 1, the selected variant returns entry 0,
        // and the unselected variant returns entry 2.
        if ((state != Qt::Unchecked) == checked) result->Add(s->GetResultCode(i), s->Entry(i).Object);
    }
    return result;
}

std::unique_ptr<TStringListObjectSelection> TFrameStringListObjectSelection::StringListObjectSelection() const {
    return collect(true, false);
}

std::unique_ptr<TStringListObjectSelection>
TFrameStringListObjectSelection::GetSelectedStringListObjectSelection() const {
    return collect(true, true);
}

std::unique_ptr<TStringListObjectSelection>
TFrameStringListObjectSelection::GetUnSelectedStringListObjectSelection() const {
    return collect(false, true);
}

void TFrameStringListObjectSelection::setAll(Qt::CheckState state) {
    for (int i = 0; i < CheckListBoxMain->count(); ++i) {
        QListWidgetItem* item = CheckListBoxMain->item(i);
        // Gray entries keep their state.
        if (item->checkState() != Qt::PartiallyChecked) item->setCheckState(state);
    }
}

void TFrameStringListObjectSelection::CheckAll() { setAll(Qt::Checked); }
void TFrameStringListObjectSelection::UnCheckAll() { setAll(Qt::Unchecked); }

// Gray counts as not checked; an empty list reports true.
bool TFrameStringListObjectSelection::AllChecked() const {
    for (int i = 0; i < CheckListBoxMain->count(); ++i)
        if (CheckListBoxMain->item(i)->checkState() != Qt::Checked) return false;
    return true;
}
