/*
 * Keeps a name-to-class-info map that is created on first use. A pointer from
 * FindFrameZelEditClass stays valid when other names are registered, since std::map nodes do not
 * move, but registering the same name again overwrites the entry it points to.
 */
#include "Zel/Forms/ZelEditFrameRegistry.h"

#include <map>

namespace {
std::map<QString, TFrameZelEditClassInfo>& registry() {
    static std::map<QString, TFrameZelEditClassInfo> classes;
    return classes;
}
}  // namespace

void RegisterFrameZelEditClassInfo(TFrameZelEditClassInfo info) {
    const QString name = info.Name;
    registry()[name] = std::move(info);
}

const TFrameZelEditClassInfo* FindFrameZelEditClass(const QString& name) {
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : &found->second;
}
