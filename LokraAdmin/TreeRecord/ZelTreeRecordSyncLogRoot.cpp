/*
 * Configures the sync log root as a period grouper on StartTime, with sync log entries as its
 * leaves. It shows only one device user's entries when its parent has a key.
 */
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLogRoot.h"

#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLog.h"

void TZelTreeRecordSyncLogRoot::Configure() {
    TZelTreeRecord::Configure();
    mDefaultImageIndex = 83;
    mNoSecurity = true;
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditCountZelItem"));
    mPeriodGrouperLevel = PeriodGrouperLevelRoot;
    mPeriodGrouperChildClass = &TZelTreeRecordSyncLog::Class();
    mPeriodGrouperFieldName = QStringLiteral("StartTime");
    // The parent is only known once the node is placed: configure again then.
    mReConfigureInTree = true;
    // -1 means the node has no parent key, as at the top of the tree, and leaves the condition
    // empty; e.g. a parent key of 7 gives "and k.UserID=7".
    const int deviceUserID = GetParentPrimaryKey();
    mInheritableExtraCondition =
        deviceUserID != -1 ? QStringLiteral("and k.UserID=") + QString::number(deviceUserID) : QString();
}
