#pragma once
// Hiding the main-menu items the current user may not use. The filter works
// on a small menu interface; the widget layer adapts its menus and actions.
#include <QString>

#include <memory>

class IZelMenuItem {
public:
    virtual ~IZelMenuItem() = default;
    // The component name of the item's action; empty when it has none.
    virtual QString ActionName() const = 0;
    // The item's own component name.
    virtual QString ComponentName() const = 0;
    virtual int SubItemCount() const = 0;
    virtual std::unique_ptr<IZelMenuItem> SubItem(int index) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

// The name of the item's action when it has one, otherwise the item's own name.
QString GetMenuItemActionName(const IZelMenuItem& item);

// Hides every item below the root whose action's node gives the current user
// no write entry (directly or through a group), together with its sub-items.
// A hidden item is disabled too, so that its shortcut does nothing. Items
// without an action row stay; the root item is never hidden. Needs the
// action list (LoadACLActions).
void HideMenuItemsWithoutRights(IZelMenuItem& mainMenu);
