#pragma once
// The product's own structure, "Lokra": each version requires versions of
// the framework's structures, and its constructor adds them.
#include "Zel/Database/Upgrade/ZelSupportedVersion.h"

class TSupportedVersionLokra : public TSupportedVersionOf<TSupportedVersionLokra> {
public:
    static constexpr int kStructureCode = dsLokra;
    static TSupportedVersionRange GetSupportedVersions() { return {{1, 0}, {2, 2}}; }
    TSupportedVersionLokra(int major, int minor);
};
