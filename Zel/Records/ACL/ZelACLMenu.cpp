/*
 * Walks a menu tree from the root, hiding and disabling each item whose action row gives the
 * current user no write entry, and not visiting the sub-items of such an item.
 */
#include "Zel/Records/ACL/ZelACLMenu.h"

#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/ACL/DatabaseZelACLActions.h"

namespace {
// force is true only for the root, so the root is kept and walked whatever its rights.
void visit(IZelMenuItem& item, bool force) {
    const TZelACLAction* action = FindACLAction(GetMenuItemActionName(item));
    // Only write entries count for actions; owning an action gives no rights.
    const bool allowed = !action || GetHasUserWriteRights(action->ACLNodeCode, CurrentUserID());
    if (!allowed && !force) {
        item.SetVisible(false);
        item.SetEnabled(false);
        return;
    }
    for (int i = 0; i < item.SubItemCount(); ++i) {
        if (auto sub = item.SubItem(i)) visit(*sub, false);
    }
}
}  // namespace

QString GetMenuItemActionName(const IZelMenuItem& item) {
    const QString actionName = item.ActionName();
    return actionName.isEmpty() ? item.ComponentName() : actionName;
}

void HideMenuItemsWithoutRights(IZelMenuItem& mainMenu) { visit(mainMenu, true); }
