#pragma once
// The process-wide list of protected actions: one TZelACLAction per name,
// names compared without regard to letter case. An action without a row is
// not protected. Main thread only: another thread raises an internal error.
#include "Zel/Records/ACL/DatabaseZelACL.h"

#include <memory>

// Replaces the list by the actions of the database; false when they could not be read.
bool LoadACLActions();
void FreeACLActions();
// The list's record of that name, or null; the list keeps ownership.
TZelACLAction* FindACLAction(const QString& name);
// Inserts the action's row and files the record in the list, which takes
// ownership. A name the list already holds is refused before the insert.
TZelACLAction* AddACLAction(std::unique_ptr<TZelACLAction> action);
// Creates the row and a node inheriting from inheritFromACLNodeCode for an
// action, all or nothing, and returns the listed record.
TZelACLAction* CreateACLAction(const QString& name, int inheritFromACLNodeCode);
