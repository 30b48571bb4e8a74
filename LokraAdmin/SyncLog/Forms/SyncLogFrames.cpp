/*
 * Registers the sync-log entry's edit frame under its class name, and adds the sync-log root as a
 * top-level branch of the admin tree, without the flag set.
 */
#include "LokraAdmin/SyncLog/Forms/SyncLogFrames.h"

#include "LokraAdmin/SyncLog/Forms/FrameZelEditSyncLog.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLogRoot.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"

void RegisterSyncLogFrames() {
    RegisterFrameZelEditClass<TFrameZelEditSyncLog>(QStringLiteral("TFrameZelEditSyncLog"));
    TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(TZelTreeRecordSyncLogRoot::Class(), false);
}
