/*
 * Extends the route edit frame with the route's consumption points list and four actions below the
 * base frame's fields. The points live in mConsumptionPoints, which the list view and its model
 * hold by reference; each change to them is wrapped in the model's BeginChange and EndChange so
 * the view re-reads them. Transfer loads the points from the route, SaveChanges applies the
 * reordering and marks after the base save, and UnLoad clears them. The move and mark actions
 * change the collection and then re-show the list with the selection kept, and updateActions
 * enables the actions from the read-only state, the selection and whether the route has
 * duplicates.
 */
#include "LokraAdmin/Routes/Forms/FrameZelEditZelRouteLokraAdmin.h"

#include "LokraAdmin/Routes/Forms/ListViewZelRouteConsumptionPoints.h"
#include "LokraAdmin/Routes/Forms/ZelRouteConsumptionPointListModel.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Records/DatabaseZelRoute.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
// The action is owned by its parent; its object name is also the source of its button's name.
QAction* action(QObject* parent, const char* name, const QString& text) {
    auto* created = new QAction(text, parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}
}  // namespace

TFrameZelEditZelRouteLokraAdmin::TFrameZelEditZelRouteLokraAdmin(QWidget* parent)
    : TFrameZelEditZelRoute(parent),
      LabelWarningDuplicates(new QLabel),
      ListViewConsumptionPoints(new TListViewZelRouteConsumptionPoints(mConsumptionPoints)),
      ActionMoveUp(action(this, "ActionMoveUp", QStringLiteral("Flytta &upp"))),
      ActionMoveDown(action(this, "ActionMoveDown", QStringLiteral("Flytta &ner"))),
      ActionRemoveNotRead(action(this, "ActionRemoveNotRead", QStringLiteral("Rensa ej lästa"))),
      ActionRemoveHasDuplicates(
          action(this, "ActionRemoveHasDuplicates", QStringLiteral("Rensa de som finns i andra rutter"))) {
    LabelWarningDuplicates->setObjectName(QStringLiteral("LabelWarningDuplicates"));
    LabelWarningDuplicates->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    for (QAction* each : {ActionMoveUp, ActionMoveDown, ActionRemoveNotRead, ActionRemoveHasDuplicates}) {
        auto* button = new QToolButton;
        // The name drops "Action": "ActionMoveUp".mid(6) is "MoveUp", so the button is
        // "ButtonMoveUp".
        button->setObjectName(QStringLiteral("Button") + each->objectName().mid(6));
        button->setDefaultAction(each);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // The new rows go below the base frame's field rows and span three columns; stretching only
    // the list row gives it all extra height.
    QGridLayout* grid = FieldLayout();
    const int row = grid->rowCount();
    grid->addWidget(LabelWarningDuplicates, row, 0, 1, 3);
    grid->addWidget(ListViewConsumptionPoints, row + 1, 0, 1, 3);
    grid->addLayout(buttons, row + 2, 0, 1, 3);
    grid->setRowStretch(row + 1, 1);

    ConnectZelCommand(ActionMoveUp, &QAction::triggered, this, [this] { MoveSelectedUp(); });
    ConnectZelCommand(ActionMoveDown, &QAction::triggered, this, [this] { MoveSelectedDown(); });
    ConnectZelCommand(ActionRemoveNotRead, &QAction::triggered, this, [this] { MarkNotRead(); });
    ConnectZelCommand(ActionRemoveHasDuplicates, &QAction::triggered, this, [this] { MarkDuplicates(); });
    // Both a selection change and a model reset can change which actions apply.
    connect(ListViewConsumptionPoints->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateActions(); });
    connect(&ListViewConsumptionPoints->ListModel(), &QAbstractItemModel::modelReset, this,
            [this] { updateActions(); });
    // Sets the starting state before any points are loaded.
    updateActions();
}

void TFrameZelEditZelRouteLokraAdmin::Transfer() {
    TFrameZelEditZelRoute::Transfer();
    // Points are loaded only when transferring from the record and not while Checking.
    if (mTransferFromRecord && !Checking()) LoadConsumptionPoints();
}

void TFrameZelEditZelRouteLokraAdmin::SaveChanges() {
    TFrameZelEditZelRoute::SaveChanges();
    // The point changes are written after the base frame's own changes.
    ApplyConsumptionPoints();
}

void TFrameZelEditZelRouteLokraAdmin::UnLoad() {
    TFrameZelEditZelRoute::UnLoad();
    // Clearing inside BeginChange and EndChange keeps the view from reading points that are gone.
    ListViewConsumptionPoints->ListModel().BeginChange();
    mConsumptionPoints.Clear();
    ListViewConsumptionPoints->ListModel().EndChange();
}

void TFrameZelEditZelRouteLokraAdmin::LoadConsumptionPoints() {
    ListViewConsumptionPoints->ListModel().BeginChange();
    // If Load throws, EndChange still runs before the exception goes on, so the model is never
    // left mid-change.
    try {
        mConsumptionPoints.Load(ZelRoute().ZelRouteCode);
    } catch (...) {
        ListViewConsumptionPoints->ListModel().EndChange();
        throw;
    }
    ListViewConsumptionPoints->ListModel().EndChange();
    // Scrolls to the top and fits the name columns to the newly loaded points.
    ListViewConsumptionPoints->Reload();
    const int n = mConsumptionPoints.DuplicateCount();
    // No duplicates gives a green notice; for example 3 duplicates gives the red warning naming 3
    // points.
    if (n < 1) {
        LabelWarningDuplicates->setText(
            QStringLiteral("Det finns inga förbrukningspunkter i denna rutt som även "
                           "finns i andra rutter för dennna avläsare"));
        LabelWarningDuplicates->setStyleSheet(QStringLiteral("color: green"));
    } else {
        LabelWarningDuplicates->setText(QStringLiteral("Det finns %1 förbrukningspunkt(er) i denna rutt som även "
                                                       "finns i andra rutter för samma avläsare!")
                                            .arg(n));
        LabelWarningDuplicates->setStyleSheet(QStringLiteral("color: red"));
    }
    // RouteHasDuplicates may have changed with the new points.
    updateActions();
}

// An empty BeginChange and EndChange pair only makes the view re-read points already changed in
// place.
void TFrameZelEditZelRouteLokraAdmin::showChanged(const std::set<int>& selected, int scrollToRow) {
    ListViewConsumptionPoints->ListModel().BeginChange();
    ListViewConsumptionPoints->ListModel().EndChange();
    ListViewConsumptionPoints->SelectRows(selected);
    // A negative row, as mark passes, leaves the scroll position alone.
    if (scrollToRow >= 0)
        ListViewConsumptionPoints->scrollTo(ListViewConsumptionPoints->ListModel().index(scrollToRow, 0));
}

void TFrameZelEditZelRouteLokraAdmin::MoveSelectedUp() {
    std::set<int> selected = ListViewConsumptionPoints->SelectedConsumptionPointRows();
    // The row it returns is the one scrolled into view.
    const int first = mConsumptionPoints.MoveSelectedUp(selected);
    showChanged(selected, first);
}

void TFrameZelEditZelRouteLokraAdmin::MoveSelectedDown() {
    std::set<int> selected = ListViewConsumptionPoints->SelectedConsumptionPointRows();
    const int first = mConsumptionPoints.MoveSelectedDown(selected);
    showChanged(selected, first);
}

// Marking only adds the reason text to each returned row; the points stay in the list until
// ApplyConsumptionPoints.
void TFrameZelEditZelRouteLokraAdmin::mark(const std::vector<int>& rows, const QString& reason) {
    for (int row : rows)
        mConsumptionPoints.At(row).AddMarkText(reason);
    showChanged(ListViewConsumptionPoints->SelectedConsumptionPointRows(), -1);
}

void TFrameZelEditZelRouteLokraAdmin::MarkNotRead() {
    mark(mConsumptionPoints.MarkNotRead(ZelRoute().OrganizationCode), QStringLiteral("<läses ej>"));
}

void TFrameZelEditZelRouteLokraAdmin::MarkDuplicates() {
    mark(mConsumptionPoints.MarkDuplicates(), QStringLiteral("<annan rutt>"));
}

void TFrameZelEditZelRouteLokraAdmin::ApplyConsumptionPoints() { mConsumptionPoints.Apply(); }

// Every action needs an editable frame; moving also needs a selection, and removing duplicates
// needs the route to have some.
void TFrameZelEditZelRouteLokraAdmin::updateActions() {
    const bool editable = !IsReadOnly();
    const bool selected = ListViewConsumptionPoints->selectionModel()->hasSelection();
    ActionMoveUp->setEnabled(editable && selected);
    ActionMoveDown->setEnabled(editable && selected);
    ActionRemoveNotRead->setEnabled(editable);
    ActionRemoveHasDuplicates->setEnabled(editable && mConsumptionPoints.RouteHasDuplicates());
}
