#include "LokraAdmin/App/FrameZelViewInvisibleTabsLokraAdmin.h"

#include "LokraAdmin/TreeRecord/ZelTreeRecordOrganizationCounterReaderLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordReading.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordZelRouteLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"

void TFrameZelViewInvisibleTabsLokraAdmin::AddDynamicViewGenerals() {
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordRootLokraAdmin::Class(),
                                  {QStringLiteral("TFrameZelEditWelcomeLokraAdmin")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordReading::Class(), {QStringLiteral("TFrameZelEditReading")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordOrganizationCounterReaderLokraAdmin::Class(),
                                  {QStringLiteral("TFrameZelEditOrganization")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordZelRouteLokraAdmin::Class(),
                                  {QStringLiteral("TFrameZelEditZelRouteLokraAdmin")});
}
