#pragma once
// The structures of the database that this program handles, each with its
// own row in VersionInfo (VersionCode = structure code).
#include <QString>

constexpr int dsZelCommon = 3;
constexpr int dsZelAccount = 6;
constexpr int dsZelACL = 9;
constexpr int dsZelStrings = 17;
constexpr int dsLokra = 18;
constexpr int dsZelRoute = 28;

// "ZelCommon" for 3; other codes (structures of other products) as their number.
QString DatabaseStructureName(int structureCode);
