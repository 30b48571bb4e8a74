/*
 * Presents the menu bar, its actions and their sub-menus as a tree of IZelMenuItem objects. Each
 * item holds its action and the widget whose actions are its children. Hiding an item marks the
 * action with a dynamic property that ZelHiddenByRights reads.
 */
#include "Zel/Forms/ZelQtMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
constexpr char kHiddenByRights[] = "zelHiddenByRights";
}

bool ZelHiddenByRights(const QAction* action) { return action && action->property(kHiddenByRights).toBool(); }

TZelQtMenuItem::TZelQtMenuItem(QMenuBar* menuBar) : mContainer(menuBar) {}

// A plain action has no menu, so its container is null and it has no sub-items.
TZelQtMenuItem::TZelQtMenuItem(QAction* action) : mContainer(action->menu()), mAction(action) {}

QString TZelQtMenuItem::ActionName() const {
    // A sub-menu's entry has no action of its own to check.
    if (!mAction || mAction->menu()) return QString();
    return mAction->objectName();
}

QString TZelQtMenuItem::ComponentName() const {
    // A sub-menu's entry is named by its menu's object name, not by its action's.
    if (mAction && mAction->menu()) return mAction->menu()->objectName();
    return mAction ? mAction->objectName() : (mContainer ? mContainer->objectName() : QString());
}

QList<QAction*> TZelQtMenuItem::entries() const {
    QList<QAction*> result;
    if (!mContainer) return result;
    for (QAction* a : mContainer->actions())
        if (!a->isSeparator()) result << a;
    return result;
}

int TZelQtMenuItem::SubItemCount() const { return static_cast<int>(entries().size()); }

std::unique_ptr<IZelMenuItem> TZelQtMenuItem::SubItem(int index) {
    const QList<QAction*> list = entries();
    // An index out of range gives null.
    if (index < 0 || index >= list.size()) return nullptr;
    return std::make_unique<TZelQtMenuItem>(list[index]);
}

void TZelQtMenuItem::SetVisible(bool visible) {
    // The root menu bar has no action, so it can be neither hidden nor disabled.
    if (!mAction) return;
    mAction->setVisible(visible);
    // The mark is set only when hiding, and SetVisible(true) leaves it, so an action hidden once
    // still reports as hidden by rights.
    if (!visible) mAction->setProperty(kHiddenByRights, true);
}

void TZelQtMenuItem::SetEnabled(bool enabled) {
    if (mAction) mAction->setEnabled(enabled);
}
