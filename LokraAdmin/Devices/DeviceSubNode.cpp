#include "LokraAdmin/Devices/DeviceSubNode.h"

namespace {
const TZelTreeRecordClass*& subNodeClass() {
    static const TZelTreeRecordClass* registered = nullptr;
    return registered;
}
}  // namespace

void SetDeviceSubNodeClass(const TZelTreeRecordClass* subNodeClass_) { subNodeClass() = subNodeClass_; }
const TZelTreeRecordClass* DeviceSubNodeClass() { return subNodeClass(); }
