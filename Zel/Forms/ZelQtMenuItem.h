#pragma once
// The menu bar and its menus and actions as the access-control menu filter
// sees them: each item names its action (the QAction's object name) and can
// be hidden and disabled.
#include "Zel/Records/ACL/ZelACLMenu.h"

class QAction;
class QMenuBar;
class QWidget;

// Whether the menu filter hid the action: its own updates keep it hidden and disabled.
bool ZelHiddenByRights(const QAction* action);

class TZelQtMenuItem : public IZelMenuItem {
public:
    // The menu bar itself (the root).
    explicit TZelQtMenuItem(QMenuBar* menuBar);
    // One entry of a menu: an action, possibly opening a sub-menu.
    explicit TZelQtMenuItem(QAction* action);

    QString ActionName() const override;
    QString ComponentName() const override;
    int SubItemCount() const override;
    std::unique_ptr<IZelMenuItem> SubItem(int index) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;

private:
    QList<QAction*> entries() const;
    QWidget* mContainer = nullptr;  // the menu bar or the sub-menu
    QAction* mAction = nullptr;
};
