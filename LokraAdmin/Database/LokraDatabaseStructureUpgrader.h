/*
 * Specialises the generic structure upgrader for the Lokra structure. It hands the base class the
 * Lokra supported-version class and structure code, so the base can upgrade a database to the
 * requested major.minor version.
 */
#pragma once
// The upgrader of the product structure "Lokra".
#include "LokraAdmin/Database/LokraSupportedVersion.h"
#include "Zel/Database/Upgrade/ZelDatabaseStructureUpgrader.h"

class TDatabaseStructureUpgraderLokra : public TDatabaseStructureUpgrader {
public:
    TDatabaseStructureUpgraderLokra(int major, int minor, const QString& dsn, const QString& login,
                                    const QString& password)
        : TDatabaseStructureUpgrader(TSupportedVersionClass::Of<TSupportedVersionLokra>(),
                                     TSupportedVersionLokra::kStructureCode, major, minor, dsn, login, password) {}

    // For the newest version this program knows.
    static std::unique_ptr<TDatabaseStructureUpgraderLokra> CreateLatest(const QString& dsn, const QString& login,
                                                                         const QString& password) {
        // High is the top of GetSupportedVersions' range, which is 2.2 as that range stands, so
        // CreateLatest targets Lokra 2.2.
        const TVersion latest = TSupportedVersionLokra::GetSupportedVersions().High;
        return std::make_unique<TDatabaseStructureUpgraderLokra>(latest.Major(), latest.Minor(), dsn, login, password);
    }
};
