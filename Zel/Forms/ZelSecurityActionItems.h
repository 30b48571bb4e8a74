#pragma once
// The main menu as protected functions: "Huvudmeny" with every menu item
// below it (separators left out), each named by its action name as the
// access-control menu filter names it.
#include "Zel/TreeRecord/ZelTreeRecordSecurityAction.h"

class QMenuBar;

TZelSecurityActionItem SecurityActionItemsOfMenuBar(QMenuBar& menuBar);
