#pragma once
// The fixed sub-node every device node (machine or pen) carries, such as the
// device's synchronisation log. The branch that provides it plugs its node
// kind in here at start; until then device nodes have no sub-node. The kind
// is added once per node, however often the node configures itself again.
class TZelTreeRecordClass;

void SetDeviceSubNodeClass(const TZelTreeRecordClass* subNodeClass);
const TZelTreeRecordClass* DeviceSubNodeClass();
