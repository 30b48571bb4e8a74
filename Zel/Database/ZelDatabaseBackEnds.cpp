#include "Zel/Database/ZelDatabaseBackEnds.h"

#include "Zel/Database/ZelDatabaseADO.h"
#include "Zel/Database/ZelDatabaseODBCPrefetch.h"
#include "Zel/Database/ZelDatabaseODBCStreaming.h"

std::shared_ptr<TZelDatabase> CreateZelDatabaseBackEnd(TZelDatabaseConnectionType connectionType) {
    switch (connectionType) {
    case ctODBC: return std::make_shared<TZelDatabaseODBC>();
    case ctODBCPrefetch: return std::make_shared<TZelDatabaseODBCPrefetch>();
    case ctADO: return std::make_shared<TZelDatabaseADO>();
    case ctADONET:  // no such back end
    default: return nullptr;
    }
}
