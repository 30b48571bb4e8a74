/*
 * Binds each framework structure's code and range to TSupportedVersionOf. That base rejects a
 * version outside the range and creates the earlier versions down to the low end. Constructing
 * ZelAccount 1.5 therefore also registers 1.4, 1.3, 1.2 and 1.1.
 */
#pragma once
// The framework's structures that this program upgrades, with the range of
// versions it can handle of each.
#include "Zel/Database/Upgrade/ZelSupportedVersion.h"

class TSupportedVersionZelCommon : public TSupportedVersionOf<TSupportedVersionZelCommon> {
public:
    static constexpr int kStructureCode = dsZelCommon;
    // The range crosses a major boundary: from 2.0 the chain runs 1.9, 1.8 and on down to 1.1, ten
    // versions in all.
    static TSupportedVersionRange GetSupportedVersions() { return {{1, 1}, {2, 0}}; }
    TSupportedVersionZelCommon(int major, int minor) : TSupportedVersionOf(major, minor) {}
};

class TSupportedVersionZelAccount : public TSupportedVersionOf<TSupportedVersionZelAccount> {
public:
    static constexpr int kStructureCode = dsZelAccount;
    // From the top, 1.5, the chain holds five versions, each with its own script resource,
    // ZELACCOUNT11 to ZELACCOUNT15.
    static TSupportedVersionRange GetSupportedVersions() { return {{1, 1}, {1, 5}}; }
    TSupportedVersionZelAccount(int major, int minor) : TSupportedVersionOf(major, minor) {}
};

class TSupportedVersionZelACL : public TSupportedVersionOf<TSupportedVersionZelACL> {
public:
    static constexpr int kStructureCode = dsZelACL;
    static TSupportedVersionRange GetSupportedVersions() { return {{1, 1}, {1, 4}}; }
    TSupportedVersionZelACL(int major, int minor) : TSupportedVersionOf(major, minor) {}
};

class TSupportedVersionZelStrings : public TSupportedVersionOf<TSupportedVersionZelStrings> {
public:
    static constexpr int kStructureCode = dsZelStrings;
    // The low end is 1.0, so 1.1 has a single predecessor. A database read as 1.0, as a missing
    // row is, is already at the bottom.
    static TSupportedVersionRange GetSupportedVersions() { return {{1, 0}, {1, 1}}; }
    TSupportedVersionZelStrings(int major, int minor) : TSupportedVersionOf(major, minor) {}
};

class TSupportedVersionZelRoute : public TSupportedVersionOf<TSupportedVersionZelRoute> {
public:
    static constexpr int kStructureCode = dsZelRoute;
    // A single version: the predecessor 0.9 lies below the range, so no chain is built. A database
    // read as 1.0 runs no script for this structure.
    static TSupportedVersionRange GetSupportedVersions() { return {{1, 0}, {1, 0}}; }
    TSupportedVersionZelRoute(int major, int minor) : TSupportedVersionOf(major, minor) {}
};

// The supported version of one of the structures above (virtual constructor
// by structure code); throws EZelInternalError for another code.
std::unique_ptr<TSupportedVersion> CreateZelSupportedVersion(int structureCode, const TVersion& version);
