/*
 * Registers the machine and pen edit frames under class names, then places the user branch root
 * first among the program's top-level tree branches.
 */
#include "LokraAdmin/Devices/Forms/DeviceFrames.h"

#include "LokraAdmin/Devices/Forms/FrameZelEditSecurityUserLokraAdminMachine.h"
#include "LokraAdmin/Devices/Forms/FrameZelEditSecurityUserLokraAdminPen.h"
#include "LokraAdmin/Devices/ZelTreeRecordSecurityUserLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"

void RegisterDeviceFrames() {
    // These names must match the strings the machine and pen tree records pass to
    // SetFrameZelEditClass, because frames are looked up by that name.
    RegisterFrameZelEditClass<TFrameZelEditSecurityUserLokraAdminMachine>(
        QStringLiteral("TFrameZelEditSecurityUserLokraAdminMachine"));
    RegisterFrameZelEditClass<TFrameZelEditSecurityUserLokraAdminPen>(
        QStringLiteral("TFrameZelEditSecurityUserLokraAdminPen"));
    TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(TZelTreeRecordSecurityUserRootLokraAdmin::Class(), true,
                                                        TZelTreeRecordRootLokraAdmin::TPlace::First);
}
