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

class TDataModuleZelTreeViewAction : public QObject {
    Q_OBJECT
public:
    // What the view on the right answers for editing the selected record
    // (its current view); without one, the record's own view 0.
    struct TViewEditing {
        std::function<TZelCommandState(TZelTreeRecord&)> EditViewEnable;
        std::function<bool(TZelTreeRecord&, bool nonModal)> EditView;
    };

    explicit TDataModuleZelTreeViewAction(QObject* parent = nullptr);

    void AddTree(TFrameZelTree* tree);
    void AddView(TViewEditing editing);
    // Binds the toolbar's buttons; the search button gets actionSearch or is hidden.
    void AddToolBar(TFrameZelToolbar* toolBar, QAction* actionSearch);
    // The record the commands act on now.
    TZelTreeRecord* CurrentTreeRecord();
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
    void remove(TZelTreeRecord& record);
    void refreshNode(TZelTreeRecord& record);

    QPointer<TFrameZelTree> mTree;
    QPointer<TFrameZelToolbar> mToolBar;
    TViewEditing mViewEditing;
};
