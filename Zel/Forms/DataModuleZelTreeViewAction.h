#pragma once
// The commands on the selected tree node (new, edit, delete, print, preview,
// rights, the standard edit commands) that the main menu, the tree's popup
// menu and the toolbar share. One UpdateActions sets every caption, hint,
// enabled and visible state from the selected record (the root without
// selection); it runs on every selection change and after every command.
// Every command runs through the command runner.
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class TFrameZelTree;
class TFrameZelToolbar;
class TZelFavorite;

class TDataModuleZelTreeViewAction : public QObject {
    Q_OBJECT
public:
    // What the view on the right answers for editing the selected record
    // (its current view); without one, the record's own view 0.
    struct TViewEditing {
        std::function<TZelCommandState(TZelTreeRecord&)> EditViewEnable;
        // nonModal: in a window of its own on a copy of the record (EditNonModal),
        // onSaved run once it has saved.
        std::function<bool(TZelTreeRecord&, bool nonModal, TPostNonModalMethod onSaved)> EditView;
    };

    explicit TDataModuleZelTreeViewAction(QObject* parent = nullptr);

    // Binds the tree's popup menu and hands its middle-clicked node to the
    // back-office program (GotoOtherZelFavoriteDefault).
    void AddTree(TFrameZelTree* tree);
    // addViewToFavorite: the view's tabs as a favourite's view segments.
    void AddView(TViewEditing editing, std::function<void(TZelFavorite&)> addViewToFavorite = {});
    // Binds the toolbar's buttons; the search button gets actionSearch or is hidden.
    void AddToolBar(TFrameZelToolbar* toolBar, QAction* actionSearch);
    // The record the commands act on now.
    TZelTreeRecord* CurrentTreeRecord();
    // The favourite of the middle-clicked node: its path and the view's tabs.
    QString GetOtherZelFavorite() const;
    // Hands a favourite to the back-office program Kvarn of this user
    // (ZELIPC_COPYDATA_GOTOFAVORITE); true when it went there. Without Kvarn
    // running nothing happens.
    bool GotoOtherZelFavoriteDefault(const QString& favoritePath);
    // Where the back-office program listens (TZelCopyDataServer); the tests' receiver's.
    void SetOtherProgramServerName(const QString& serverName) { mOtherProgramServerName = serverName; }
    void UpdateActions();

    QAction* ActionFileNew = nullptr;
    QAction* ActionFileNew2 = nullptr;
    QAction* ActionFileNew3 = nullptr;
    QAction* ActionFileNew4 = nullptr;
    QAction* ActionFileNew5 = nullptr;
    QAction* ActionFileEdit = nullptr;
    QAction* ActionFileEditView = nullptr;
    QAction* ActionFileEditViewNonModal = nullptr;
    QAction* ActionFileDelete = nullptr;
    QAction* ActionFilePrint = nullptr;
    QAction* ActionFilePreview = nullptr;
    QAction* ActionFileSecurity = nullptr;
    QAction* ActionFileProperties = nullptr;
    // ActionFileUser1 … ActionFileUser5.
    QAction* ActionFileUser[5] = {};
    QAction* ActionEditCopy = nullptr;
    QAction* ActionEditCut = nullptr;
    QAction* ActionEditDelete = nullptr;
    QAction* ActionEditPaste = nullptr;
    QAction* ActionEditSelectAll = nullptr;

signals:
    // A command changed the selected record: the view shows it again.
    void RecordChanged();

private:
    QAction* makeAction(const char* name, const char* caption, const char* hint, int imageIndex);
    void bind(QAction* action, std::function<void(TZelTreeRecord&)> execute);
    void newChild(TZelTreeRecord& record, int index);
    void edit(TZelTreeRecord& record, bool nonModal);
    void editNonModal(TZelTreeRecord& record);
    void remove(TZelTreeRecord& record);
    void refreshNode(TZelTreeRecord& record);

    QPointer<TFrameZelTree> mTree;
    QPointer<TFrameZelToolbar> mToolBar;
    TViewEditing mViewEditing;
    std::function<void(TZelFavorite&)> mAddViewToFavorite;
    QString mOtherProgramServerName;
};
