/*
 * Registers the counter-reader frame classes under the class names by which they are looked up. It
 * then adds the counter-reader organisation root as a class of the tree's top level; the false
 * passed with it is a flag of RegisterTopLevelClass.
 */
#include "LokraAdmin/Routes/Forms/RouteFrames.h"

#include "LokraAdmin/Routes/Forms/FrameZelEditZelRouteLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordOrganizationRootCounterReaderLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"
#include "Zel/Forms/FrameZelEditOrganization.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"

void RegisterRouteFrames() {
    RegisterFrameZelEditClass<TFrameZelEditOrganization>(QStringLiteral("TFrameZelEditOrganization"));
    RegisterFrameZelEditClass<TFrameZelEditZelRoute>(QStringLiteral("TFrameZelEditZelRoute"));
    RegisterFrameZelEditClass<TFrameZelEditZelRouteLokraAdmin>(QStringLiteral("TFrameZelEditZelRouteLokraAdmin"));
    TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(TZelTreeRecordOrganizationRootCounterReaderLokraAdmin::Class(),
                                                        false);
}
