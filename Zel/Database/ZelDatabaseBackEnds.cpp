#include "Zel/Database/ZelDatabaseBackEnds.h"

std::shared_ptr<TZelDatabase> CreateZelDatabaseBackEnd(TZelDatabaseConnectionType connectionType) {
    switch (connectionType) {
    case ctADONET:  // no such back end
    default: return nullptr;
    }
}
