#pragma once
// Every supported version that exists in the process: each registers itself
// when it is created and leaves when it is destroyed. Looking a version up
// finds the one created last.
#include "Zel/Database/Upgrade/ZelVersion.h"

class TSupportedVersion;

class TAllSupportedVersions {
public:
    static void AddSupportedVersion(TSupportedVersion* supportedVersion);
    static void RemoveSupportedVersion(TSupportedVersion* supportedVersion);
    // Throws EZelInternalError when there is none.
    static TSupportedVersion& GetSupportedVersion(int structureCode, int major, int minor);
    // Null when there is none.
    static TSupportedVersion* FindSupportedVersion(int structureCode, const TVersion& version);
    static bool VersionExists(int structureCode, const TVersion& version);
    static int Count();
};
