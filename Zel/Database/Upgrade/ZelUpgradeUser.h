#pragma once
// The user on whose behalf the structure is upgraded: logged in, allowed to
// upgrade, and able to be alone in the database while the upgrade runs. The
// program's current user answers for himself (TZelUpgradeUserOf adapts any
// class with these operations: only an administrator may upgrade);
// TZelSingleUserLock takes the single-user lock for a known user id directly,
// for a tool run with the database's system login.
class IZelUpgradeUser {
public:
    virtual ~IZelUpgradeUser() = default;
    virtual bool LoggedIn() const = 0;
    virtual int UserID() const = 0;
    // Whether the user may upgrade the structure and throw the others out for it.
    virtual bool MayUpgrade() const = 0;
    // True when no other user is logged in and this process now holds the
    // single-user lock; otherwise the lock is not kept.
    virtual bool GoSingleUser() = 0;
    virtual void EndSingleUser() = 0;
};

template <class TUser>
class TZelUpgradeUserOf : public IZelUpgradeUser {
public:
    explicit TZelUpgradeUserOf(TUser& user) : mUser(user) {}
    bool LoggedIn() const override { return mUser.LoggedIn(); }
    int UserID() const override { return mUser.UserID(); }
    bool MayUpgrade() const override { return mUser.Administrator(); }
    bool GoSingleUser() override { return mUser.GoSingleUser(); }
    void EndSingleUser() override { mUser.EndSingleUser(); }

private:
    TUser& mUser;
};

// The single-user lock (the logged-in-user lock, key 0) for a user id, on
// the standard connection. Single-user means: the lock is granted and no
// login row of another user exists.
class TZelSingleUserLock : public IZelUpgradeUser {
public:
    TZelSingleUserLock(int userID, bool loggedIn) : mUserID(userID), mLoggedIn(loggedIn) {}
    bool LoggedIn() const override { return mLoggedIn; }
    int UserID() const override { return mUserID; }
    bool MayUpgrade() const override { return true; }
    bool GoSingleUser() override;
    void EndSingleUser() override;

private:
    int mUserID;
    bool mLoggedIn;
    bool mSingleUser = false;
};

// Holds single-user mode for its lifetime when it was granted.
class TZelSingleUserMode {
public:
    explicit TZelSingleUserMode(IZelUpgradeUser& user) : mUser(user) { mGranted = mUser.GoSingleUser(); }
    ~TZelSingleUserMode() {
        if (!mGranted) return;
        try {
            mUser.EndSingleUser();
        } catch (...) {
            // Ending is best effort: the lock goes with the session anyway.
        }
    }
    TZelSingleUserMode(const TZelSingleUserMode&) = delete;
    TZelSingleUserMode& operator=(const TZelSingleUserMode&) = delete;

    bool Granted() const { return mGranted; }
    bool TryAgain() {
        if (!mGranted) mGranted = mUser.GoSingleUser();
        return mGranted;
    }

private:
    IZelUpgradeUser& mUser;
    bool mGranted = false;
};
