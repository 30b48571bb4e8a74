/*
 * Turns the menu bar into a tree of protected-function items. Each item is described by its status
 * tip or its text, and named by the access-control filter's action name for a TZelQtMenuItem
 * around it. Sub-menus are recursed into.
 */
#include "Zel/Forms/ZelSecurityActionItems.h"

#include "Zel/Forms/ZelQtMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
std::vector<TZelSecurityActionItem> itemsOf(const QList<QAction*>& entries) {
    std::vector<TZelSecurityActionItem> items;
    for (QAction* entry : entries) {
        if (entry->isSeparator()) continue;
        // The status tip is preferred because it describes the command; the entry's text is used
        // only when the tip is empty.
        const QString description = entry->statusTip();
        TZelSecurityActionItem item{
            description.isEmpty() ? entry->text() : description, GetMenuItemActionName(TZelQtMenuItem(entry)), {}};
        // Recursion follows each sub-menu, so nested menus become children.
        if (QMenu* menu = entry->menu()) item.Children = itemsOf(menu->actions());
        items.push_back(std::move(item));
    }
    return items;
}
}  // namespace

TZelSecurityActionItem SecurityActionItemsOfMenuBar(QMenuBar& menuBar) {
    return {QStringLiteral("Huvudmeny"), GetMenuItemActionName(TZelQtMenuItem(&menuBar)), itemsOf(menuBar.actions())};
}
