#pragma once
// The row of buttons above the tree and the views, with the quick-search box.
// The tree-view action module binds the command buttons; the main frame binds
// Start and Debug.
#include <QFrame>

#include <functional>

class QLineEdit;
class QToolButton;

using TZelSearchMethod = std::function<void(const QString& text)>;

class TFrameZelToolbar : public QFrame {
    Q_OBJECT
public:
    explicit TFrameZelToolbar(QWidget* parent = nullptr);

    void SetSearchMethod(TZelSearchMethod method) { mSearchMethod = std::move(method); }
    void DisableOldSearch();

    // The command buttons, bound to the tree-view actions (AddToolBar).
    QToolButton* ButtonFileNew = nullptr;
    QToolButton* ButtonFileEdit = nullptr;
    QToolButton* ButtonFileDelete = nullptr;
    QToolButton* ButtonFilePrint = nullptr;
    QToolButton* ButtonFilePreview = nullptr;
    QToolButton* ButtonEditCopy = nullptr;
    QToolButton* ButtonEditCut = nullptr;
    QToolButton* ButtonEditPaste = nullptr;
    QToolButton* ButtonEditSearch = nullptr;
    QToolButton* ButtonHome = nullptr;
    QToolButton* ButtonDebug = nullptr;
    QWidget* PanelQuickSearch = nullptr;
    QLineEdit* EditSearch = nullptr;

private:
    TZelSearchMethod mSearchMethod;
    bool mDisableOldSearch = false;
};
