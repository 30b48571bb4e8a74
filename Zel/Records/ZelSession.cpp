/*
 * Clear sets nobody: user id -1 and filtered lists.
 */
#include "Zel/Records/ZelSession.h"

void TZelSession::Clear() {
    mUserID.store(-1);
    mAllObjectsVisible.store(false);
}

TZelSession& ZelSession() {
    static TZelSession session;
    return session;
}
