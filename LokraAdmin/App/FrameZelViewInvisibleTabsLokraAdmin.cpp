#include "LokraAdmin/App/FrameZelViewInvisibleTabsLokraAdmin.h"

#include "LokraAdmin/TreeRecord/ZelTreeRecordReading.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLog.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLogRoot.h"

void TFrameZelViewInvisibleTabsLokraAdmin::AddDynamicViewGenerals() {
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordRootLokraAdmin::Class(),
                                  {QStringLiteral("TFrameZelEditWelcomeLokraAdmin")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordReading::Class(),
                                  {QStringLiteral("TFrameZelEditReading"), QStringLiteral("TFrameZelEditZelItemJournal")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSyncLogRoot::Class(), {QStringLiteral("TFrameZelEditCountZelItem")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSyncLog::Class(),
                                  {QStringLiteral("TFrameZelEditSyncLog"), QStringLiteral("TFrameZelEditZelItemJournal")});
}
