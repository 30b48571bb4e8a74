#pragma once
// Creates the back end of a connection type; null where none exists. The
// back ends of this library are always there; one that lives in a library
// of its own (the web-service back end, which needs the network) is
// registered by the program at start.
#include "Zel/Database/ZelDatabase.h"
#include "Zel/Database/ZelDatabaseModule.h"

#include <functional>

std::shared_ptr<TZelDatabase> CreateZelDatabaseBackEnd(TZelDatabaseConnectionType connectionType);

using TZelDatabaseBackEndFactory = std::function<std::shared_ptr<TZelDatabase>()>;
void RegisterZelDatabaseBackEnd(TZelDatabaseConnectionType connectionType, TZelDatabaseBackEndFactory factory);
