/*
 * Creates a back end for a connection type: the library's own types are built directly, and any
 * other type is looked up among the factories the program registered. Registrations and lookups
 * share one mutex, so any thread may use either.
 */
#include "Zel/Database/ZelDatabaseBackEnds.h"

#include "Zel/Database/ZelDatabaseADO.h"
#include "Zel/Database/ZelDatabaseODBCPrefetch.h"
#include "Zel/Database/ZelDatabaseODBCStreaming.h"

#include <map>
#include <mutex>

namespace {
std::mutex gRegisteredMutex;
std::map<TZelDatabaseConnectionType, TZelDatabaseBackEndFactory> gRegistered;
}  // namespace

void RegisterZelDatabaseBackEnd(TZelDatabaseConnectionType connectionType, TZelDatabaseBackEndFactory factory) {
    const std::lock_guard lock(gRegisteredMutex);
    // Registering a type again replaces its earlier factory.
    gRegistered[connectionType] = std::move(factory);
}

std::shared_ptr<TZelDatabase> CreateZelDatabaseBackEnd(TZelDatabaseConnectionType connectionType) {
    // Built-in types are decided here before the registry is consulted, so a factory registered
    // for ctODBC, ctODBCPrefetch, ctADO or ctADONET is never used; ctADONET always yields null.
    switch (connectionType) {
    case ctODBC: return std::make_shared<TZelDatabaseODBC>();
    case ctODBCPrefetch: return std::make_shared<TZelDatabaseODBCPrefetch>();
    case ctADO: return std::make_shared<TZelDatabaseADO>();
    case ctADONET: return nullptr;  // no such back end
    default: break;
    }
    // The factory is copied out under the lock and called after it is released, so a factory that
    // itself registers a back end does not lock the non-recursive mutex twice.
    TZelDatabaseBackEndFactory factory;
    {
        const std::lock_guard lock(gRegisteredMutex);
        const auto found = gRegistered.find(connectionType);
        if (found != gRegistered.end()) factory = found->second;
    }
    return factory ? factory() : nullptr;
}
