/*
 * Keeps a process-wide list of supported-version objects, which add and remove themselves, and
 * answers lookups by structure code and version. A lookup walks the list from its end, so the
 * newest matching entry wins. The two lookups that return a reference or a bool are built on
 * FindSupportedVersion.
 */
#include "Zel/Database/Upgrade/ZelAllSupportedVersions.h"

#include "Zel/Database/Upgrade/ZelSupportedVersion.h"
#include "Zel/Core/ZelErrors.h"

#include <algorithm>
#include <vector>

namespace {
// The function-local static is built on first call, so versions that register from other static
// objects' constructors find the list ready whatever the initialization order.
std::vector<TSupportedVersion*>& all() {
    static std::vector<TSupportedVersion*> versions;
    return versions;
}
}  // namespace

void TAllSupportedVersions::AddSupportedVersion(TSupportedVersion* supportedVersion) {
    // The same pointer added twice is kept twice.
    all().push_back(supportedVersion);
}

void TAllSupportedVersions::RemoveSupportedVersion(TSupportedVersion* supportedVersion) {
    // std::erase drops every entry equal to the pointer, so one call undoes repeated adds; an
    // absent pointer changes nothing.
    std::erase(all(), supportedVersion);
}

TSupportedVersion* TAllSupportedVersions::FindSupportedVersion(int structureCode, const TVersion& version) {
    const auto& versions = all();
    // Reverse iterators: if entries A then B match, B is returned.
    const auto found = std::find_if(versions.rbegin(), versions.rend(), [&](const TSupportedVersion* v) {
        return v->DatabaseStructureCode() == structureCode && v->Equal(version);
    });
    return found == versions.rend() ? nullptr : *found;
}

TSupportedVersion& TAllSupportedVersions::GetSupportedVersion(int structureCode, int major, int minor) {
    const TVersion version(major, minor);
    if (TSupportedVersion* found = FindSupportedVersion(structureCode, version)) return *found;
    throw EZelInternalError(QStringLiteral("Could not find supported version ") + version.DisplayString() +
                            QStringLiteral(" of ") + DatabaseStructureName(structureCode));
}

bool TAllSupportedVersions::VersionExists(int structureCode, const TVersion& version) {
    return FindSupportedVersion(structureCode, version) != nullptr;
}

// Duplicates count once per entry.
int TAllSupportedVersions::Count() { return int(all().size()); }
