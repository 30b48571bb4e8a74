/*
 * Creates the supported version of a structure by code, dispatching to the matching class from the
 * header. That class's constructor then builds the whole chain of earlier versions. Lokra has a
 * name but no class here, so its code throws like an unknown one.
 */
#include "Zel/Database/Upgrade/ZelSupportedVersions.h"

std::unique_ptr<TSupportedVersion> CreateZelSupportedVersion(int structureCode, const TVersion& version) {
    const int major = version.Major(), minor = version.Minor();
    switch (structureCode) {
        case dsZelCommon:
            return std::make_unique<TSupportedVersionZelCommon>(major, minor);
        case dsZelAccount:
            return std::make_unique<TSupportedVersionZelAccount>(major, minor);
        case dsZelACL:
            return std::make_unique<TSupportedVersionZelACL>(major, minor);
        case dsZelStrings:
            return std::make_unique<TSupportedVersionZelStrings>(major, minor);
        case dsZelRoute:
            return std::make_unique<TSupportedVersionZelRoute>(major, minor);
        default:
            throw EZelInternalError(QStringLiteral("Internt fel: okänd databasstruktur ") +
                                    QString::number(structureCode));
    }
}
