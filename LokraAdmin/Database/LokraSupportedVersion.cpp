/*
 * Maps each Lokra version to the framework-structure versions it requires, using two lookup tables
 * keyed by VersionID. It registers those requirements on the version object when it is
 * constructed.
 */
#include "LokraAdmin/Database/LokraSupportedVersion.h"

#include "Zel/Database/Upgrade/ZelSupportedVersions.h"

#include <QList>
#include <QMap>

namespace {
struct TRequirement {
    int StructureCode;
    TVersion Version;
};

// What each product version requires, in the order the upgrade takes them.
QList<TRequirement> requirementsOf(const TVersion& version) {
    const TRequirement strings10{dsZelStrings, {1, 0}}, strings11{dsZelStrings, {1, 1}};
    const TRequirement route10{dsZelRoute, {1, 0}}, acl13{dsZelACL, {1, 3}}, acl14{dsZelACL, {1, 4}};
    const TRequirement account15{dsZelAccount, {1, 5}};
    const auto common = [](int major, int minor) { return TRequirement{dsZelCommon, {major, minor}}; };
    const QMap<int, QList<TRequirement>> early = {
        {10, {common(1, 2), strings10}},
        {11, {common(1, 3), strings11}},
        {12, {common(1, 3), strings11, route10}},
        {13, {common(1, 3), strings11, route10, acl13, account15}},
    };
    // From key 14 on, each entry lists only its ZelCommon and ACL versions. Strings 1.1, route 1.0
    // and account 1.5 are appended below.
    const QMap<int, QList<TRequirement>> later = {
        {14, {common(1, 3), acl13}}, {15, {common(1, 4), acl13}}, {16, {common(1, 5), acl13}},
        {17, {common(1, 6), acl13}}, {18, {common(1, 7), acl13}}, {19, {common(1, 8), acl13}},
        {20, {common(1, 9), acl13}}, {21, {common(2, 0), acl14}}, {22, {common(2, 0), acl14}},
    };
    const int id = version.VersionID();
    // An id found in neither table makes later.value return an empty list, so such a version gets
    // only the three shared requirements.
    if (early.contains(id)) return early.value(id);
    // From 1.4 on every version also requires strings, routes and accounts.
    return later.value(id) + QList<TRequirement>{strings11, route10, account15};
}
}  // namespace

TSupportedVersionLokra::TSupportedVersionLokra(int major, int minor) : TSupportedVersionOf(major, minor) {
    // Requirements are added in list order. For example, key 21 adds ZelCommon 2.0, ACL 1.4,
    // strings 1.1, route 1.0 and account 1.5.
    for (const TRequirement& requirement : requirementsOf(*this))
        AddRequiredVersion(CreateZelSupportedVersion(requirement.StructureCode, requirement.Version));
}
