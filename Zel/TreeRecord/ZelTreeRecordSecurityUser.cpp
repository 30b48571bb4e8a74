/*
 * The same user node class is shown under the user list, the logged-in list and a group, and
 * parentKind chooses the behaviour from the parent. OKToDelete refuses self-deletion and asks for
 * confirmation. PreDelete suppresses the error message after a "no". DeleteEnable sets the caption
 * for each list. PostDelete removes only the rows that belong to the list the node is shown in.
 * PostNew adds a newly created user to the standard group.
 */
#include "Zel/TreeRecord/ZelTreeRecordSecurityUser.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityGroup.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityRoot.h"

namespace {
// The rows of a user outside ZelUser, by table and column.
void deleteUserRows(const QString& table, const QString& column, int userID, const QString& extra = QString()) {
    // extra is appended after the key condition, so user 7 leaving group 5 runs "delete from
    // ZelGroupUser where AUserID=7 and AGroupID=5". A failed delete throws and names the table.
    if (!ExecuteSQLFormat(QStringLiteral("delete from %s where %s=%d ") + extra, table, column, userID))
        throw EZelError::Failed(QStringLiteral("Delete") + table);
}
}  // namespace

// --- The user lists ---------------------------------------------------------------------------------

void TZelTreeRecordSecurityUserRoot::Configure() {
    TZelTreeRecord::Configure();
    mNoSecurity = true;
    mDefaultImageIndex = 79;
    SetChildClass(1, TZelTreeRecordSecurityUser::Class());
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditSecurityUserRoot"));
}

TZelTreePath TZelTreeRecordSecurityUserRoot::GetCanonicalZelFavorite(int primaryKey) const {
    (void)primaryKey;
    TZelTreePath path = TZelTreeRecordSecurityRoot::Class().CreateMinimum()->GetCanonicalZelFavorite(-1);
    path << TZelTreePathSegment{QStringLiteral("Användare"), -1};
    return path;
}

void TZelTreeRecordSecurityUserLoggedInRoot::Configure() {
    TZelTreeRecord::Configure();
    mNoSecurity = true;
    mDefaultImageIndex = 79;
    mExplicitDisplayName = QStringLiteral("Inloggade användare");
    SetChildClass(1, TZelTreeRecordSecurityUser::Class(),
                  QStringLiteral(" and k.ZelUserID in (select AUserID                      from ZelLoggedInUser) "));
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditSecurityUserLoggedInRoot"));
}

// --- One user ---------------------------------------------------------------------------------------

void TZelTreeRecordSecurityUser::Configure() {
    TZelTreeRecord::Configure();
    SetZelItemClass(&TZelUser::Class());
    mNoSecurity = true;
    mDefaultImageIndex = 78;
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditSecurityUser"));
}

TZelUser& TZelTreeRecordSecurityUser::User() const { return static_cast<TZelUser&>(*ZelItem()); }

TZelTreeRecordSecurityUser::TParentKind TZelTreeRecordSecurityUser::parentKind() const {
    const TZelTreeRecord* parent = GetParentRecord();
    if (!parent) return TParentKind::Other;
    // A user node under another user node counts as being in the user list, so deleting it there
    // removes the user completely.
    if (TZelTreeRecordSecurityUserRoot::Class().IsInstance(*parent) ||
        TZelTreeRecordSecurityUser::Class().IsInstance(*parent))
        return TParentKind::UserList;
    if (TZelTreeRecordSecurityUserLoggedInRoot::Class().IsInstance(*parent)) return TParentKind::LoggedIn;
    if (TZelTreeRecordSecurityGroup::Class().IsInstance(*parent)) return TParentKind::Group;
    return TParentKind::Other;
}

bool TZelTreeRecordSecurityUser::OKToDelete() {
    if (!TZelTreeRecord::OKToDelete()) return false;
    // The session's own user would be left logged in without a row.
    if (parentKind() == TParentKind::UserList && PrimaryKey() == CurrentUserID()) {
        mLastErrorMessage = QStringLiteral("Du kan inte ta bort dig själv");
        return false;
    }
    const TZelTreeRecord* parent = GetParentRecord();
    // The confirmation is asked only directly under the user root, not under a parent user node,
    // even though both count as the user list.
    if (parent && TZelTreeRecordSecurityUserRoot::Class().IsInstance(*parent) &&
        !AskYes(QStringLiteral("Är du helt säker på att du vill ha bort denna användare?"))) {
        // PreDelete reads this flag after the base PreDelete returns.
        mDeleteDeclined = true;
        return false;
    }
    return true;
}

bool TZelTreeRecordSecurityUser::PreDelete() {
    // Reset first so that a "no" given in an earlier attempt does not silence this attempt's
    // message.
    mDeleteDeclined = false;
    const bool result = TZelTreeRecord::PreDelete();
    // A "no" to the question is refused without a message of its own.
    if (mDeleteDeclined) mLastErrorMessage.clear();
    return result;
}

TZelCommandState TZelTreeRecordSecurityUser::DeleteEnable() {
    TZelCommandState state = TZelTreeRecord::DeleteEnable();
    switch (parentKind()) {
    case TParentKind::LoggedIn: state.Caption = QStringLiteral("Kasta ut användare"); break;
    case TParentKind::Group: state.Caption = QStringLiteral("Ta bort användare från gruppen"); break;
    default: state.Caption = QStringLiteral("Ta bort användare"); break;
    }
    // The hint shows the same text as the caption.
    state.Hint = state.Caption;
    return state;
}

bool TZelTreeRecordSecurityUser::PostNew() {
    // The user row first: the membership refers to it. Both run in the edit
    // form's transaction.
    const bool existed = ZelItem()->Exists();
    const bool result = TZelTreeRecord::PostNew();
    if (!existed) AddUserToGroup(User().ZelUserID, ZelStandardGroupID);
    return result;
}

bool TZelTreeRecordSecurityUser::PostDelete() {
    // Read before any rows are deleted.
    const int userID = User().ZelUserID;
    switch (parentKind()) {
    case TParentKind::UserList:
        // The login row, memberships and rights entries are removed before the base PostDelete
        // deletes the user row itself.
        deleteUserRows(QStringLiteral("ZelLoggedInUser"), QStringLiteral("AUserID"), userID);
        deleteUserRows(QStringLiteral("ZelGroupUser"), QStringLiteral("AUserID"), userID);
        deleteUserRows(QStringLiteral("ZelACL"), QStringLiteral("AUserID"), userID);
        return TZelTreeRecord::PostDelete();
    case TParentKind::LoggedIn:
        deleteUserRows(QStringLiteral("ZelLoggedInUser"), QStringLiteral("AUserID"), userID);
        // Under the logged-in list and under a group, the base PostDelete is not called, so the
        // ZelUser row stays. Only the node's lock is released.
        return ReleaseLock();
    case TParentKind::Group:
        deleteUserRows(QStringLiteral("ZelGroupUser"), QStringLiteral("AUserID"), userID,
                       QStringLiteral("and AGroupID=") + QString::number(GetParentPrimaryKey()));
        return ReleaseLock();
    case TParentKind::Other: break;
    }
    // An unknown parent still releases the lock, then reports an internal error and returns false.
    ReleaseLock();
    ShowMessageDialog(QStringLiteral("Internt fel: okänd ParentTreeRecord"));
    return false;
}

TZelTreePath TZelTreeRecordSecurityUser::GetCanonicalZelFavorite(int primaryKey) const {
    // The favorite path always runs through the user list, even when the node is shown under a
    // group or the logged-in list.
    TZelTreePath path = TZelTreeRecordSecurityUserRoot::Class().CreateMinimum()->GetCanonicalZelFavorite(-1);
    path << TZelTreePathSegment{AnyNodeName(), primaryKey};
    return path;
}
