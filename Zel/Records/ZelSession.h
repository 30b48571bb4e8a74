#pragma once
// The current user as the records see him: the id that record locks, owners
// and change stamps use, and whether record lists show every object without
// the owner and rights filter. The one place this is kept: the login sets the
// id (TUserInfo keeps no copy), the start-up opens the lists, and the logout
// clears both. Read from any thread; written by the login on the main thread.
#include <atomic>

class TZelSession {
public:
    int UserID() const { return mUserID.load(); }  // -1: nobody
    bool AllObjectsVisible() const { return mAllObjectsVisible.load(); }

    void SetUserID(int userID) { mUserID.store(userID); }
    void SetAllObjectsVisible(bool visible) { mAllObjectsVisible.store(visible); }
    // Nobody: id -1, lists filtered.
    void Clear();

private:
    std::atomic<int> mUserID{-1};
    std::atomic<bool> mAllObjectsVisible{false};
};

// The process's session.
TZelSession& ZelSession();
