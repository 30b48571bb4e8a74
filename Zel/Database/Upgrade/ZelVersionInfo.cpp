/*
 * Reads and writes a structure's row in VersionInfo through stored procedures, passing the
 * structure code together with a sub-code.
 */
#include "Zel/Database/Upgrade/ZelVersionInfo.h"

#include "Zel/Database/ZelDatabaseModule.h"

#include <algorithm>

std::optional<TVersion> FetchStructureVersion(int structureCode) {
    std::int32_t code = structureCode, subCode = noValue, major = noValue, minor = noValue;
    TZelDatabaseParamArray params;
    params.In(code).Out(subCode).Out(major).Out(minor);
    if (!CallStoredProcedure(false, QStringLiteral("FetchVersionInfo"), params)) return std::nullopt;
    // A major of 0 or less reads as 1.0. A negative minor is clamped to 0, so major 2 with minor
    // -1 gives 2.0.
    if (major <= 0) return TVersion(1, 0);
    return TVersion(major, std::max(minor, 0));
}

bool UpdateStructureVersion(int structureCode, const TVersion& version) {
    // The second column is always 1.
    std::int32_t code = structureCode, subCode = 1, major = version.Major(), minor = version.Minor();
    TZelDatabaseParamArray params;
    params.In(code).In(subCode).In(major).In(minor);
    return CallStoredProcedure(false, QStringLiteral("UpdateVersionInfo"), params);
}
