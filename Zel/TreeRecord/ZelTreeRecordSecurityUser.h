#pragma once
// The user nodes of the security tree: the list of every user, the list of
// the users logged in, and one user (also listed under a group as a member).
// What deleting a user node does depends on the list it is shown in: under
// the user list the user goes with his memberships, login row and rights
// entries; under the logged-in list he is only logged out; under a group he
// only leaves the group. Users have no rights of their own: a user node
// takes the rights of its parent.
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

// Every user.
class TZelTreeRecordSecurityUserRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityUserRoot)
public:
    TZelTreePath GetCanonicalZelFavorite(int primaryKey) const override;

protected:
    void Configure() override;
};

// The users with a row in ZelLoggedInUser.
class TZelTreeRecordSecurityUserLoggedInRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityUserLoggedInRoot)
protected:
    void Configure() override;
};

class TZelTreeRecordSecurityUser : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityUser)
public:
    // Under a user list the user is asked once more before he goes; nobody
    // deletes himself.
    bool OKToDelete() override;
    bool PreDelete() override;
    TZelCommandState DeleteEnable() override;
    // Every new user joins the built-in standard group.
    bool PostNew() override;
    bool PostDelete() override;
    TZelTreePath GetCanonicalZelFavorite(int primaryKey) const override;
    // The user the node shows (its item).
    TZelUser& User() const;

protected:
    void Configure() override;

private:
    enum class TParentKind { UserList, LoggedIn, Group, Other };
    TParentKind parentKind() const;
    bool mDeleteDeclined = false;
};
