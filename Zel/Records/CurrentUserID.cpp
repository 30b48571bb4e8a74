/*
 * Holds the current user id in an atomic, -1 until SetCurrentUserID stores one.
 */
#include "Zel/Records/CurrentUserID.h"

#include <atomic>

namespace {
std::atomic<int> gCurrentUserID{-1};
}

int CurrentUserID() { return gCurrentUserID.load(); }
void SetCurrentUserID(int userID) { gCurrentUserID.store(userID); }
