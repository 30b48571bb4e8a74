/*
 * Brings one structure up to one supported version. Upgrade reads the database's version once,
 * then upgrades the registered previous version first. After that it brings the required
 * structures along and runs this version's own script, which ends by writing the new version to
 * VersionInfo. Every object registers itself in TAllSupportedVersions for its lifetime, so
 * predecessors are found by code and version. Logs are handed down before each nested call, so the
 * whole chain reports into the same logs and progress.
 */
#include "Zel/Database/Upgrade/ZelSupportedVersion.h"

#include "Zel/Database/Upgrade/ZelDatabaseInstaller.h"
#include "Zel/Database/Upgrade/ZelVersionInfo.h"

#include <algorithm>

// Registration comes before the derived constructor builds the earlier versions, so each of them
// registers too and its VersionExists check sees all versions built so far.
TSupportedVersion::TSupportedVersion(int structureCode, int major, int minor)
    : TVersion(major, minor), mDatabaseStructureCode(structureCode) {
    TAllSupportedVersions::AddSupportedVersion(this);
}

TSupportedVersion::~TSupportedVersion() { TAllSupportedVersions::RemoveSupportedVersion(this); }

// Major and minor are appended without a separator, so ZelCommon 1.3 gives ZELCOMMON13.
QString TSupportedVersion::ScriptName() const {
    return StructureName().toUpper() + QString::number(Major()) + QString::number(Minor());
}

void TSupportedVersion::AddRequiredVersion(std::unique_ptr<TSupportedVersion> requiredVersion) {
    mRequiredVersions.push_back(std::move(requiredVersion));
}

void TSupportedVersion::AddPreviousVersion(std::unique_ptr<TSupportedVersion> previousVersion) {
    mPreviousVersions.push_back(std::move(previousVersion));
}

bool TSupportedVersion::RequiresStructure(int structureCode) const {
    return std::any_of(mRequiredVersions.begin(), mRequiredVersions.end(),
                       [&](const auto& r) { return r->DatabaseStructureCode() == structureCode; });
}

// The first successful read is cached and RunOwnScript refreshes the cache. A failed read throws
// instead of guessing a version.
TVersion TSupportedVersion::CurrentVersion() {
    if (mCurrentVersion) return *mCurrentVersion;
    mCurrentVersion = FetchStructureVersion(mDatabaseStructureCode);
    if (!mCurrentVersion) throw EZelError(QStringLiteral("FetchVersionInfo misslyckades"));
    return *mCurrentVersion;
}

// Example: this is ZelCommon 1.3 and the database holds 1.1. The previous version 1.2 differs from
// 1.1, so the registered 1.2 upgrades first; its own predecessor check stops at 1.1 and it runs
// ZELCOMMON12. Then the requirements of 1.3 and ZELCOMMON13 run.
bool TSupportedVersion::Upgrade() {
    const TVersion current = CurrentVersion();
    // A structure that some other program has already taken further is
    // good enough: nothing here can bring it back.
    if (!current.LessThan(*this)) {
        mLogs.Step();
        mLogs.Log(StructureName() + QStringLiteral(" är redan version ") + current.DisplayString());
        return true;
    }
    const TVersion previous = PreviousVersion();
    if (!previous.Equal(current)) {
        TSupportedVersion& previousVersion =
            TAllSupportedVersions::GetSupportedVersion(mDatabaseStructureCode, previous.Major(), previous.Minor());
        previousVersion.SetLogs(mLogs);
        if (!previousVersion.Upgrade()) return false;
    }
    return UpgradeRequirements(previous) && RunOwnScript(previous);
}

bool TSupportedVersion::UpgradeRequirements(const TVersion& previous) {
    // A structure the previous version did not require yet is created by
    // this version's own script, with its VersionInfo row.
    const TSupportedVersion* previousVersion =
        TAllSupportedVersions::FindSupportedVersion(mDatabaseStructureCode, previous);
    for (const auto& required : mRequiredVersions) {
        // With no registered previous version, every requirement counts as new and is only logged.
        if (previousVersion && previousVersion->RequiresStructure(required->DatabaseStructureCode())) {
            required->SetLogs(mLogs);
            if (!required->Upgrade()) return false;
        } else {
            mLogs.Log(required->StructureName() + QStringLiteral(" skapas direkt som version ") +
                      required->DisplayString());
        }
    }
    return true;
}

// Progress moves three steps for each version whose script actually runs: before the script, after
// it, and after VersionInfo is written.
bool TSupportedVersion::RunOwnScript(const TVersion& previous) {
    mLogs.Step();
    mLogs.Log(QStringLiteral("Uppgraderar ") + StructureName() + QStringLiteral(" från ") + previous.DisplayString() +
              QStringLiteral(" till ") + DisplayString());
    const QString script = TZelDatabaseInstaller::UpgradeScript(ScriptName());
    // Only a null script counts as missing; an empty one still goes to RunUpgradeScript.
    if (script.isNull())
        throw EZelError(QStringLiteral("Uppgraderingsskriptet ") + ScriptName() + QStringLiteral(" saknas"));
    if (!RunUpgradeScript(script, mLogs.SQLLog)) return false;
    mLogs.Step();
    if (!UpdateStructureVersion(mDatabaseStructureCode, *this)) return false;
    // Later CurrentVersion calls on this object then report the new version without another query.
    mCurrentVersion = TVersion(Major(), Minor());
    mLogs.Step();
    return true;
}

bool TSupportedVersion::RunUpgradeScript(const QString& text, IZelLog* sqlLog) {
    return TZelDatabaseInstaller::RunScript(text, sqlLog);
}
