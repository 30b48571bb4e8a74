/*
 * Configures the top of the security branch. It has five singleton children, kept in the order
 * they are added because sorting is off, and no rights check. Its favorite path is the single
 * "Säkerhet" segment that the other security nodes extend.
 */
#include "Zel/TreeRecord/ZelTreeRecordSecurityRoot.h"

#include "Zel/TreeRecord/ZelTreeRecordSecurityACLNode.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityAction.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityGroup.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityUser.h"

void TZelTreeRecordSecurityRoot::Configure() {
    TZelTreeRecord::Configure();
    mNoSecurity = true;
    mExplicitCanHaveChildren = true;
    mExplicitCanHaveChildrenValue = true;
    mDefaultImageIndex = 77;
    mSortChildren = false;
    mExplicitDisplayName = QStringLiteral("Säkerhet");
    AddChildClassSingleton(TZelTreeRecordSecurityUserRoot::Class(), true);
    AddChildClassSingleton(TZelTreeRecordSecurityUserLoggedInRoot::Class(), true);
    AddChildClassSingleton(TZelTreeRecordSecurityGroupRoot::Class(), true);
    AddChildClassSingleton(TZelTreeRecordSecurityActionRoot::Class(), true);
    AddChildClassSingleton(TZelTreeRecordSecurityACLNodesRoot::Class(), true);
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditSecurityRoot"));
}

TZelTreePath TZelTreeRecordSecurityRoot::GetCanonicalZelFavorite(int primaryKey) const {
    (void)primaryKey;
    // The branch root is unique, so primaryKey is ignored.
    return {TZelTreePathSegment{QStringLiteral("Säkerhet"), -1}};
}
