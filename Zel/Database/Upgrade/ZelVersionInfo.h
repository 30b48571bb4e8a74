#pragma once
// The versions of the structures as VersionInfo holds them, read and written
// through FetchVersionInfo and UpdateVersionInfo on the current connection.
#include "Zel/Database/Upgrade/ZelVersion.h"

#include <optional>

// nullopt when the call failed. A structure without a row (or with a major
// of 0 or less) counts as 1.0.
std::optional<TVersion> FetchStructureVersion(int structureCode);
bool UpdateStructureVersion(int structureCode, const TVersion& version);
