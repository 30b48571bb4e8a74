/*
 * Maps each kind of node in the program's tree to the named edit frames its view is built from.
 * Record nodes mostly pair a frame of their own with the journal frame, while nodes that only
 * group others get the item-count frame alone.
 */
#include "LokraAdmin/App/FrameZelViewInvisibleTabsLokraAdmin.h"

#include "LokraAdmin/Devices/ZelTreeRecordSecurityUserLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordOrganizationCounterReaderLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordOrganizationRootCounterReaderLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordReading.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLog.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLogRoot.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordZelRouteLokraAdmin.h"
#include "Zel/TreeRecord/ZelTreeRecordPeriodGrouper.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityAction.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityGroup.h"
#include "Zel/TreeRecord/ZelTreeRecordSecurityRoot.h"

// Each call pairs a tree-record class with frame names given as strings, which the compiler cannot
// check against real frame classes, so renaming a frame class means editing its string here too.
void TFrameZelViewInvisibleTabsLokraAdmin::AddDynamicViewGenerals() {
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordRootLokraAdmin::Class(),
                                  {QStringLiteral("TFrameZelEditWelcomeLokraAdmin")});
    // A reading shows its figures frame first and the journal frame, which holds its comments,
    // second.
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordReading::Class(), {QStringLiteral("TFrameZelEditReading"),
                                                                    QStringLiteral("TFrameZelEditZelItemJournal")});
    // The sync-log root only shows a count; each log entry below it gets its own frame and the
    // journal.
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSyncLogRoot::Class(), {QStringLiteral("TFrameZelEditCountZelItem")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSyncLog::Class(), {QStringLiteral("TFrameZelEditSyncLog"),
                                                                    QStringLiteral("TFrameZelEditZelItemJournal")});
    // The branches that only group other nodes show how many they hold.
    const QStringList count{QStringLiteral("TFrameZelEditCountZelItem")};
    // The counter-reader root and the year, month and day period groupers share the one count list
    // built above.
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordOrganizationRootCounterReaderLokraAdmin::Class(), count);
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordPeriodGrouperYear::Class(), count);
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordPeriodGrouperMonth::Class(), count);
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordPeriodGrouperDay::Class(), count);
    // A counter reader is edited with the general organization frame, with its journal beside it.
    AddZelSuperDynamicViewGeneral(
        &TZelTreeRecordOrganizationCounterReaderLokraAdmin::Class(),
        {QStringLiteral("TFrameZelEditOrganization"), QStringLiteral("TFrameZelEditZelItemJournal")});
    AddZelSuperDynamicViewGeneral(
        &TZelTreeRecordZelRouteLokraAdmin::Class(),
        {QStringLiteral("TFrameZelEditZelRouteLokraAdmin"), QStringLiteral("TFrameZelEditZelItemJournal")});
    // The security nodes and the user branch; users, devices, groups, counter
    // readers and routes show their comments ("Kommentarer") beside.
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSecurityRoot::Class(), {QStringLiteral("TFrameZelEditSecurityRoot")});
    // The logged-in user root, the group root and the user root each get a single frame named
    // after their own class.
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSecurityUserLoggedInRoot::Class(),
                                  {QStringLiteral("TFrameZelEditSecurityUserLoggedInRoot")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSecurityGroupRoot::Class(),
                                  {QStringLiteral("TFrameZelEditSecurityGroupRoot")});
    AddZelSuperDynamicViewGeneral(
        &TZelTreeRecordSecurityGroup::Class(),
        {QStringLiteral("TFrameZelEditSecurityGroup"), QStringLiteral("TFrameZelEditZelItemJournal")});
    // The protected-function root and each protected function show only counts.
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSecurityActionRoot::Class(),
                                  {QStringLiteral("TFrameZelEditCountZelItem")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSecurityAction::Class(),
                                  {QStringLiteral("TFrameZelEditCountZelItem")});
    AddZelSuperDynamicViewGeneral(&TZelTreeRecordSecurityUserRoot::Class(),
                                  {QStringLiteral("TFrameZelEditSecurityUserRoot")});
    // Machines and pens are registered with frames of their own, separate from the generic user's
    // frames registered last.
    AddZelSuperDynamicViewGeneral(
        &TZelTreeRecordSecurityUserLokraAdminMachine::Class(),
        {QStringLiteral("TFrameZelEditSecurityUserLokraAdminMachine"), QStringLiteral("TFrameZelEditZelItemJournal")});
    AddZelSuperDynamicViewGeneral(
        &TZelTreeRecordSecurityUserLokraAdminPen::Class(),
        {QStringLiteral("TFrameZelEditSecurityUserLokraAdminPen"), QStringLiteral("TFrameZelEditZelItemJournal")});
    AddZelSuperDynamicViewGeneral(
        &TZelTreeRecordSecurityUser::Class(),
        {QStringLiteral("TFrameZelEditSecurityUser"), QStringLiteral("TFrameZelEditZelItemJournal")});
}
