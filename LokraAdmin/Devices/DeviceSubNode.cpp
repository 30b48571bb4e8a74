/*
 * Keeps the registered sub-node kind in a function-local static that stays null until set; a later
 * set replaces it.
 */
#include "LokraAdmin/Devices/DeviceSubNode.h"

namespace {
const TZelTreeRecordClass*& subNodeClass() {
    static const TZelTreeRecordClass* registered = nullptr;
    return registered;
}
}  // namespace

void SetDeviceSubNodeClass(const TZelTreeRecordClass* kind) { subNodeClass() = kind; }
const TZelTreeRecordClass* DeviceSubNodeClass() { return subNodeClass(); }
