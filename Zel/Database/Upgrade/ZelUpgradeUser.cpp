/*
 * Implements the single-user lock for a known user id through two stored procedures on the
 * standard connection. After the lock is granted, it checks that no other user has a login row.
 */
#include "Zel/Database/Upgrade/ZelUpgradeUser.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/ZelErrors.h"

namespace {
// The single-user lock is the logged-in-user table's lock with key 0.
bool callLockProcedure(const QString& name, std::int32_t userID, std::int32_t* lockOK) {
    // Both procedures take the key and then the user id. Only the get call adds the output flag,
    // which is passed when lockOK is given.
    std::int32_t key = 0;
    TZelDatabaseParamArray params;
    params.In(key).In(userID);
    if (lockOK) params.Out(*lockOK);
    return CallStoredProcedure(true, name, params);
}
}  // namespace

bool TZelSingleUserLock::GoSingleUser() {
    if (!mLoggedIn) throw EZelInternalError(QStringLiteral("TZelSingleUserLock.GoSingleUser: not logged in"));
    if (mSingleUser)
        throw EZelInternalError(QStringLiteral("TZelSingleUserLock.GoSingleUser: already in single user mode"));
    std::int32_t lockOK = 0;
    // A failed call or a flag other than 1 returns false and leaves mSingleUser false.
    if (!callLockProcedure(QStringLiteral("GetZelLoggedInUserLock"), mUserID, &lockOK) || lockOK != 1) return false;
    mSingleUser =
        GetSQLIntegerFormat(QStringLiteral("select count(*) from ZelLoggedInUser where AUserID<>%d"), mUserID) == 0;
    // The lock was granted but others are logged in, so it is released at once and the caller
    // holds nothing.
    if (!mSingleUser) callLockProcedure(QStringLiteral("ReleaseZelLoggedInUserLock"), mUserID, nullptr);
    return mSingleUser;
}

void TZelSingleUserLock::EndSingleUser() {
    if (!mSingleUser) throw EZelInternalError(QStringLiteral("TZelSingleUserLock.EndSingleUser: not mSingleUser"));
    callLockProcedure(QStringLiteral("ReleaseZelLoggedInUserLock"), mUserID, nullptr);
    mSingleUser = false;
}
