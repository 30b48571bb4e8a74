/*
 * Configures the list of groups and the group node. The list's children are group nodes. A group's
 * children are user nodes restricted to the group's members in ZelGroupUser. Favorite paths extend
 * the security root's path with "Grupper" and then the group's node name. A new group is owned by
 * its creator, deleting a group also deletes the ZelACL rows stored under its key in AUserID, and
 * dropping a user node on a group adds a membership.
 */
#include "Zel/TreeRecord/ZelTreeRecordSecurityGroup.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityRoot.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityUser.h"

void TZelTreeRecordSecurityGroupRoot::Configure() {
    TZelTreeRecord::Configure();
    mNoSecurity = true;
    mDefaultImageIndex = 79;
    SetChildClass(1, TZelTreeRecordSecurityGroup::Class());
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditSecurityGroupRoot"));
}

TZelTreePath TZelTreeRecordSecurityGroupRoot::GetCanonicalZelFavorite(int primaryKey) const {
    (void)primaryKey;
    // A throwaway minimal root is created only to ask for its path. The list is single, so
    // primaryKey plays no part.
    TZelTreePath path = TZelTreeRecordSecurityRoot::Class().CreateMinimum()->GetCanonicalZelFavorite(-1);
    path << TZelTreePathSegment{QStringLiteral("Grupper"), -1};
    return path;
}

void TZelTreeRecordSecurityGroup::Configure() {
    TZelTreeRecord::Configure();
    SetZelItemClass(&TZelGroup::Class());
    mNoSecurity = true;
    mDefaultImageIndex = 79;
    // The extra condition limits the listed users to those with a ZelGroupUser row for the group.
    SetChildClass(1, TZelTreeRecordSecurityUser::Class(),
                  QStringLiteral(" and k.ZelUserID in (select AUserID                      from ZelGroupUser "
                                 "                     where AGroupID=%d) "));
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditSecurityGroup"));
}

bool TZelTreeRecordSecurityGroup::PreNew() {
    // The cast holds because Configure sets TZelGroup as the item class.
    static_cast<TZelGroup&>(*ZelItem()).OwnerUserID = CurrentUserID();
    return TZelTreeRecord::PreNew();
}

bool TZelTreeRecordSecurityGroup::PostDelete() {
    // A group's rights entries are stored with the group's key in AUserID. If the delete fails it
    // throws, so the base PostDelete does not run.
    if (!ExecuteSQLFormat(QStringLiteral("delete from %s where %s=%d "), QStringLiteral("ZelACL"),
                          QStringLiteral("AUserID"), PrimaryKey()))
        throw EZelError(QStringLiteral("DeleteZelACL misslyckades"));
    return TZelTreeRecord::PostDelete();
}

bool TZelTreeRecordSecurityGroup::DragDrop(TZelTreeRecord& sourceZelTreeRecord) {
    // Any other kind of source node gets the base drag-and-drop handling.
    if (!TZelTreeRecordSecurityUser::Class().IsInstance(sourceZelTreeRecord))
        return TZelTreeRecord::DragDrop(sourceZelTreeRecord);
    const int userID = sourceZelTreeRecord.PrimaryKey();
    const int groupID = PrimaryKey();
    // A member dropped again stays a member once.
    if (GetSQLIntegerFormat(QStringLiteral("select count(*) from ZelGroupUser where AGroupID=%d and AUserID=%d"),
                            groupID, userID) == 0)
        AddUserToGroup(userID, groupID);
    // Returns true even when the user was already a member and nothing was added.
    return true;
}

TZelTreePath TZelTreeRecordSecurityGroup::GetCanonicalZelFavorite(int primaryKey) const {
    TZelTreePath path = TZelTreeRecordSecurityGroupRoot::Class().CreateMinimum()->GetCanonicalZelFavorite(-1);
    path << TZelTreePathSegment{AnyNodeName(), primaryKey};
    return path;
}
