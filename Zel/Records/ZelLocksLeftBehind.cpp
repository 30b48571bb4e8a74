/*
 * Keeps, per thread, the locks whose release or grant was left unanswered by a lost connection,
 * and later releases each one through its own procedure, called with the lock's key and user id.
 */
#include "Zel/Records/ZelLocksLeftBehind.h"

#include "Zel/Database/ZelDatabaseModule.h"

#include <QLoggingCategory>

#include <vector>

Q_LOGGING_CATEGORY(lcLocks, "lokra.records.locks")

namespace {
struct TLockLeftBehind {
    QString ReleaseProcedure;
    std::int32_t Key;
    std::int32_t UserID;
};
// thread_local, so each thread notes and releases only the locks of its own connection.
thread_local std::vector<TLockLeftBehind> tLocks;
}  // namespace

bool NoteZelLockIfConnectionLost(const QString& releaseProcedure, int key, int userID) {
    const TZelDatabase* database = CurrentZelDatabase();
    if (!database || !database->ConnectionIsLost(database->AlternateConnectionSelected())) return false;
    tLocks.push_back({releaseProcedure, key, userID});
    return true;
}

void ReleaseZelLocksLeftBehind() {
    // Moving leaves the vector valid but unspecified, so clear() makes it empty for new notes. A
    // failed release is only logged; it is not noted for another attempt.
    const std::vector<TLockLeftBehind> locks = std::move(tLocks);
    tLocks.clear();
    for (TLockLeftBehind lock : locks) {
        TZelDatabaseParamArray params;
        params.In(lock.Key).In(lock.UserID);
        if (!CallStoredProcedure(false, lock.ReleaseProcedure, params))
            qCWarning(lcLocks) << lock.ReleaseProcedure << lock.Key << "failed; the lock stays until the next start";
    }
}
