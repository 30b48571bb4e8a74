/*
 * Creates the QAction set shared for the selected tree record and wires each action to a record
 * operation through bind. AddTree and AddToolBar attach the actions to a tree frame and a toolbar.
 * A triggered command looks up the current record at that moment, runs the operation, then calls
 * UpdateActions, which recomputes caption, hint, enabled and visible state from the record's
 * enable queries and the user's rights. Optional TViewEditing hooks from AddView replace the
 * record's own view-0 edit methods. After a change, the node is refreshed, RecordChanged is
 * emitted and the tree redraws; non-modal edits do this later through a callback.
 */
#include "Zel/Forms/DataModuleZelTreeViewAction.h"

#include "Zel/Forms/FrameZelToolbar.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelCopyData.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/Forms/ZelQtMenuItem.h"
#include "Zel/Forms/ZelTreeModel.h"
#include "Zel/TreeRecord/ZelFavorite.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityUser.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QTreeView>

namespace {
// The back-office program a middle-clicked node is handed to.
const QString kBackOfficeProgramName = QStringLiteral("Kvarn");

// An empty caption keeps the current text. With no hint, the tooltip falls back to the caption
// with its '&' markers removed, e.g. "&Ändra" becomes "Ändra". The status tip always takes the
// hint, even an empty one.
void applyState(QAction* action, const TZelCommandState& state, bool enabled, bool visible) {
    if (!state.Caption.isEmpty()) action->setText(state.Caption);
    action->setToolTip(state.Hint.isEmpty() ? QString(action->text()).remove(u'&') : state.Hint);
    action->setStatusTip(state.Hint);
    // A command the user has no rights to stays hidden whatever the node offers.
    const bool allowed = !ZelHiddenByRights(action);
    action->setEnabled(enabled && allowed);
    action->setVisible(visible && allowed);
}

// The standard edit commands act on the focused edit control.
void invokeOnFocus(const char* method) {
    // invokeMethod calls the named slot only if the focused widget has it; with no focus widget
    // nothing happens.
    if (QWidget* focus = QApplication::focusWidget()) QMetaObject::invokeMethod(focus, method);
}
}  // namespace

TDataModuleZelTreeViewAction::TDataModuleZelTreeViewAction(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DataModuleZelTreeViewAction"));
    // The last argument is an image index. makeAction sets an icon only for a non-negative index,
    // so actions made with -1 get their icon set separately afterwards.
    ActionFileNew = makeAction("ActionFileNew", "&Ny", "Nytt", 70);
    ActionFileNew2 = makeAction("ActionFileNew2", "&Ny2", "", 70);
    ActionFileNew3 = makeAction("ActionFileNew3", "ActionFileNew3", "", 70);
    ActionFileNew4 = makeAction("ActionFileNew4", "ActionFileNew4", "", 70);
    ActionFileNew5 = makeAction("ActionFileNew5", "ActionFileNew5", "", 70);
    ActionFileEdit = makeAction("ActionFileEdit", "&Ändra", "Ändra", 75);
    ActionFileEditView = makeAction("ActionFileEditView", "&Ändra", "Ändra", 75);
    ActionFileEditViewNonModal = makeAction("ActionFileEditViewNonModal", "Öppna som eget fönster", "", -1);
    ActionFileEditViewNonModal->setIcon(ZelActionIcon(QStringLiteral("window-new")));
    ActionFileDelete = makeAction("ActionFileDelete", "&Ta bort", "Ta bort", 67);
    ActionFilePrint = makeAction("ActionFilePrint", "Skriv &ut...", "Skriv ut", 56);
    ActionFilePreview = makeAction("ActionFilePreview", "För&handsgranska...", "Förhandsgranska", 57);
    ActionFileSecurity = makeAction("ActionFileSecurity", "&Rättigheter", "", 77);
    ActionFileProperties = makeAction("ActionFileProperties", "E&genskaper", "Egenskaper", -1);
    // Hidden from the start, but still handed to the tree in AddTree.
    ActionFileProperties->setVisible(false);
    // The record's documents (its last view frame's FileUser 1 … 5); no enable rule.
    for (int i = 0; i < 5; ++i) {
        // Object names ActionFileUser1 to ActionFileUser5 double as captions; the array index is
        // zero-based while the record call is one-based.
        const QByteArray name = "ActionFileUser" + QByteArray::number(i + 1);
        ActionFileUser[i] = makeAction(name.constData(), name.constData(), "", -1);
        bind(ActionFileUser[i], [i](TZelTreeRecord& record) { record.FileUser(i + 1); });
    }
    ActionEditCopy = makeAction("ActionEditCopy", "K&opiera", "Kopiera", 65);
    ActionEditCut = makeAction("ActionEditCut", "&Klipp ut", "Klipp ut", 66);
    ActionEditDelete = makeAction("ActionEditDelete", "&Radera", "Radera", -1);
    ActionEditDelete->setIcon(ZelActionIcon(QStringLiteral("edit-clear")));
    ActionEditPaste = makeAction("ActionEditPaste", "K&listra in", "Klistra in", 72);
    ActionEditSelectAll = makeAction("ActionEditSelectAll", "&Markera allt", "Markera allt", -1);
    ActionEditSelectAll->setIcon(ZelActionIcon(QStringLiteral("edit-select-all")));

    // Each new action passes its zero-based index to newChild, the same index UpdateActions gives
    // NewChildEnable.
    const QAction* news[] = {ActionFileNew, ActionFileNew2, ActionFileNew3, ActionFileNew4, ActionFileNew5};
    for (int i = 0; i < 5; ++i)
        bind(const_cast<QAction*>(news[i]), [this, i](TZelTreeRecord& record) { newChild(record, i); });
    // The node is refreshed only when Edit reports a save.
    bind(ActionFileEdit, [this](TZelTreeRecord& record) {
        if (record.Edit(false)) refreshNode(record);
    });
    // Users are edited in windows of their own, several at a time beside the tree.
    bind(ActionFileEditView,
         [this](TZelTreeRecord& record) { edit(record, TZelTreeRecordSecurityUser::Class().IsInstance(record)); });
    bind(ActionFileEditViewNonModal, [this](TZelTreeRecord& record) { edit(record, true); });
    bind(ActionFileDelete, [this](TZelTreeRecord& record) { remove(record); });
    bind(ActionFilePrint, [](TZelTreeRecord& record) { record.Print(); });
    bind(ActionFilePreview, [](TZelTreeRecord& record) { record.Preview(); });
    bind(ActionFileSecurity, [](TZelTreeRecord& record) { record.EditSecurity(); });

    // These act on the focused control, not on a record, so they connect directly instead of
    // through bind and do not run UpdateActions afterwards.
    const std::pair<QAction*, const char*> standard[] = {
        {ActionEditCopy, "copy"},           {ActionEditCut, "cut"},
        {ActionEditDelete, "del"},          {ActionEditPaste, "paste"},
        {ActionEditSelectAll, "selectAll"},
    };
    for (const auto& [action, method] : standard)
        ConnectZelCommand(action, &QAction::triggered, this, [method = method] { invokeOnFocus(method); });
    ActionEditCopy->setShortcut(QKeySequence::Copy);
    ActionEditCut->setShortcut(QKeySequence::Cut);
    ActionEditPaste->setShortcut(QKeySequence::Paste);
    ActionEditSelectAll->setShortcut(QKeySequence::SelectAll);
}

QAction* TDataModuleZelTreeViewAction::makeAction(const char* name, const char* caption, const char* hint,
                                                  int imageIndex) {
    // Parented to this object, so Qt deletes every action along with it.
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QLatin1String(name));
    action->setProperty("imageIndex", imageIndex);
    if (imageIndex >= 0) action->setIcon(ZelActionImageIcon(imageIndex));
    // Tool and status tips are set only for a non-empty hint; applyState may replace them later.
    if (const QString text = QString::fromUtf8(hint); !text.isEmpty()) {
        action->setToolTip(text);
        action->setStatusTip(text);
    }
    return action;
}

void TDataModuleZelTreeViewAction::bind(QAction* action, std::function<void(TZelTreeRecord&)> execute) {
    // The record is fetched when the action fires, not when it is bound, so the command acts on
    // the selection of that moment. With no selection nothing runs, but UpdateActions still
    // disables the record commands.
    ConnectZelCommand(action, &QAction::triggered, this, [this, execute = std::move(execute)] {
        if (TZelTreeRecord* record = CurrentTreeRecord()) execute(*record);
        UpdateActions();
    });
}

void TDataModuleZelTreeViewAction::AddTree(TFrameZelTree* tree) {
    // Stored even when null, which leaves CurrentTreeRecord returning nullptr and every record
    // command inert.
    mTree = tree;
    if (!tree) return;
    // ActionFileEditView is not in this list; it is reached through a double-click instead.
    tree->SetActions({ActionFileNew, ActionFileNew2, ActionFileEdit, ActionFileDelete, ActionFilePrint,
                      ActionFilePreview, ActionFileProperties, ActionFileSecurity, ActionFileNew3, ActionFileNew4,
                      ActionFileNew5, ActionFileEditViewNonModal});
    // The tree's request for the other node builds that node's favourite and sends it to the
    // back-office program.
    tree->SetSelectOtherTreeNodeMethod([this] { GotoOtherZelFavoriteDefault(GetOtherZelFavorite()); });
    connect(tree, &TFrameZelTree::SelectionChanged, this, &TDataModuleZelTreeViewAction::UpdateActions);
    connect(tree->TreeViewMain, &QAbstractItemView::doubleClicked, this, [this] { ActionFileEditView->trigger(); });
}

void TDataModuleZelTreeViewAction::AddView(TViewEditing editing, std::function<void(TZelFavorite&)> addViewToFavorite) {
    // The hooks are read each time a command or UpdateActions runs, so AddView may be called
    // before or after AddTree.
    mViewEditing = std::move(editing);
    mAddViewToFavorite = std::move(addViewToFavorite);
}

QString TDataModuleZelTreeViewAction::GetOtherZelFavorite() const {
    if (!mTree) return QString();
    const TZelTreePath path = mTree->OtherPath();
    // Without another path the result is empty, which GotoOtherZelFavoriteDefault rejects without
    // sending anything.
    if (path.isEmpty()) return QString();
    TZelFavorite favorite;
    favorite.AddTreePath(path);
    if (mAddViewToFavorite) mAddViewToFavorite(favorite);
    return favorite.Path();
}

bool TDataModuleZelTreeViewAction::GotoOtherZelFavoriteDefault(const QString& favoritePath) {
    if (favoritePath.isEmpty()) return false;
    // A name set through SetOtherProgramServerName takes precedence over the one derived from the
    // back-office program name.
    const QString server =
        mOtherProgramServerName.isEmpty() ? CopyDataServerName(kBackOfficeProgramName) : mOtherProgramServerName;
    // The receiver brings its own window to the front when it went there.
    const std::optional<qint32> reply =
        SendCopyData(server, ZELIPC_COPYDATA_GOTOFAVORITE, CopyDataFromText(favoritePath));
    // Both no reply and a zero reply count as not handled.
    return reply && *reply != 0;
}

void TDataModuleZelTreeViewAction::AddToolBar(TFrameZelToolbar* toolBar, QAction* actionSearch) {
    mToolBar = toolBar;
    if (!toolBar) return;
    const std::pair<QToolButton*, QAction*> buttons[] = {
        {toolBar->ButtonFileNew, ActionFileNew},         {toolBar->ButtonFileEdit, ActionFileEditView},
        {toolBar->ButtonFileDelete, ActionFileDelete},   {toolBar->ButtonFilePrint, ActionFilePrint},
        {toolBar->ButtonFilePreview, ActionFilePreview}, {toolBar->ButtonEditCopy, ActionEditCopy},
        {toolBar->ButtonEditCut, ActionEditCut},         {toolBar->ButtonEditPaste, ActionEditPaste},
    };
    for (const auto& [button, action] : buttons) {
        // The buttons show only their pictures; the caption is the hint.
        button->setDefaultAction(action);
        // Text-only when the action has no icon, so the button is never blank.
        button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // The button goes with its command (which the rights may hide).
        button->setVisible(action->isVisible());
        // QAction::changed also fires when visibility changes, so the button follows later
        // applyState calls.
        connect(action, &QAction::changed, button, [button, action] { button->setVisible(action->isVisible()); });
    }
    if (actionSearch) toolBar->ButtonEditSearch->setDefaultAction(actionSearch);
    else toolBar->ButtonEditSearch->hide();
}

TZelTreeRecord* TDataModuleZelTreeViewAction::CurrentTreeRecord() {
    // The QPointer turns null once the tree frame is destroyed, so this then returns nullptr.
    return mTree ? mTree->GetSelectedTreeObject() : nullptr;
}

void TDataModuleZelTreeViewAction::UpdateActions() {
    TZelTreeRecord* record = CurrentTreeRecord();
    // Only these record commands are managed here; ActionFileProperties, the FileUser actions and
    // the edit commands are left alone.
    const QList<QAction*> commands = {ActionFileNew,    ActionFileNew2,  ActionFileNew3,     ActionFileNew4,
                                      ActionFileNew5,   ActionFileEdit,  ActionFileEditView, ActionFileEditViewNonModal,
                                      ActionFileDelete, ActionFilePrint, ActionFilePreview,  ActionFileSecurity};
    if (!record) {
        // Without a record the commands are only disabled; captions and visibility keep whatever
        // the last record set.
        for (QAction* action : commands)
            action->setEnabled(false);
        return;
    }
    // Evaluating the states may read the database: a failure disables the
    // commands and is shown once.
    const bool ok = RunZelCommand(this, [&] {
        const bool write = record->HasWriteRights();
        QAction* news[] = {ActionFileNew, ActionFileNew2, ActionFileNew3, ActionFileNew4, ActionFileNew5};
        for (int i = 0; i < 5; ++i) {
            const TZelCommandState state = record->NewChildEnable(i);
            // A new command whose state is off is also hidden; one that is on but lacks write
            // rights shows disabled. E.g. Enabled=true with write=false gives visible but
            // disabled.
            applyState(news[i], state, state.Enabled && write, state.Enabled);
        }
        const TZelCommandState editView =
            mViewEditing.EditViewEnable ? mViewEditing.EditViewEnable(*record) : record->EditViewEnable(0);
        // Always visible, unlike edit and delete, which hide when their state is off.
        applyState(ActionFileEditView, editView, editView.Enabled && write, true);
        // Follows the view-edit state and rights but not its caption; only the enabled flag is
        // set.
        ActionFileEditViewNonModal->setEnabled(editView.Enabled && write &&
                                               !ZelHiddenByRights(ActionFileEditViewNonModal));
        const TZelCommandState editState = record->EditEnable();
        applyState(ActionFileEdit, editState, editState.Enabled && write, editState.Enabled);
        const TZelCommandState deleteState = record->DeleteEnable();
        applyState(ActionFileDelete, deleteState, deleteState.Enabled && write, deleteState.Enabled);
        for (const auto& [action, state] :
             {std::pair{ActionFilePrint, record->PrintEnable()}, std::pair{ActionFilePreview, record->PreviewEnable()},
              std::pair{ActionFileSecurity, record->EditSecurityEnable()}})
            applyState(action, state, state.Enabled, state.Enabled);
    });
    // When RunZelCommand returns false, any states already applied inside it are overridden by
    // disabling every command.
    if (!ok)
        for (QAction* action : commands)
            action->setEnabled(false);
}

void TDataModuleZelTreeViewAction::newChild(TZelTreeRecord& record, int index) {
    // Nothing happens when NewChild reports no new child.
    if (!record.NewChild(index)) return;
    if (mTree) mTree->TreeViewMain->expand(mTree->Model->IndexOf(&record));
    emit RecordChanged();
    if (mTree) mTree->RefreshView();
}

void TDataModuleZelTreeViewAction::edit(TZelTreeRecord& record, bool nonModal) {
    if (nonModal) {
        editNonModal(record);
        return;
    }
    // A view hook from AddView takes over from the record's own view 0; both return whether the
    // record was saved.
    const bool saved = mViewEditing.EditView ? mViewEditing.EditView(record, false, {}) : record.EditView(0, false);
    if (saved) refreshNode(record);
}

void TDataModuleZelTreeViewAction::editNonModal(TZelTreeRecord& record) {
    // The window edits a copy; once it has saved, the record's nodes are set
    // again from the database, wherever they are then.
    const TZelTreeRecordClass& recordClass = record.TreeRecordClass();
    // The callback keeps the class and key rather than the record, so it finds the record's nodes
    // again after the window saves.
    const int key = record.PrimaryKey();
    // Lets the callback detect that this object was destroyed before the save, and do nothing in
    // that case.
    const QPointer<TDataModuleZelTreeViewAction> self(this);
    TPostNonModalMethod onSaved = [self, &recordClass, key] {
        if (!self) return;
        if (self->mTree) self->mTree->RefreshNodesOf(recordClass, key);
        emit self->RecordChanged();
    };
    if (mViewEditing.EditView) mViewEditing.EditView(record, true, std::move(onSaved));
    else record.EditNonModal(0, std::move(onSaved));
}

void TDataModuleZelTreeViewAction::refreshNode(TZelTreeRecord& record) {
    // A record without a tree node skips the node refresh but still emits RecordChanged.
    if (record.HasNode()) record.RefreshTreeNode();
    emit RecordChanged();
    if (mTree) mTree->RefreshView();
}

void TDataModuleZelTreeViewAction::remove(TZelTreeRecord& record) {
    // When Delete reports failure, or the record has no parent node, the tree is left as it is.
    if (!record.Delete()) return;
    TZelTreeRecord* parent = record.ParentNode();
    if (!parent) return;
    // The parent becomes the selection before the node goes.
    if (mTree) mTree->SelectTreeRecord(parent->IsTreeRoot() ? nullptr : parent);
    parent->DeleteChildNode(&record);
    if (mTree) mTree->RefreshView();
}
