#pragma once
// Creates the back end of a connection type; null where none exists.
#include "Zel/Database/ZelDatabase.h"
#include "Zel/Database/ZelDatabaseModule.h"

std::shared_ptr<TZelDatabase> CreateZelDatabaseBackEnd(TZelDatabaseConnectionType connectionType);
