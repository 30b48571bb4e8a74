#pragma once
// A version of a database structure that this program can bring a database
// to: what it requires of other structures and how it gets there from the
// version before it (that version's upgrade, the requirements, then its own
// script). Creating a version creates the versions below it down to the
// bottom of its class's range, each once; all of them are found through
// TAllSupportedVersions.
#include "Zel/Database/Upgrade/ZelAllSupportedVersions.h"
#include "Zel/Database/Upgrade/ZelDatabaseStructures.h"
#include "Zel/Database/Upgrade/ZelUpgradeLogs.h"
#include "Zel/Database/Upgrade/ZelVersion.h"
#include "Zel/Core/ZelErrors.h"

#include <memory>
#include <optional>
#include <vector>

struct TSupportedVersionRange {
    TVersion Low;
    TVersion High;
    bool Contains(const TVersion& version) const { return !version.LessThan(Low) && !High.LessThan(version); }
};

class TSupportedVersion : public TVersion {
public:
    virtual ~TSupportedVersion();
    TSupportedVersion(const TSupportedVersion&) = delete;
    TSupportedVersion& operator=(const TSupportedVersion&) = delete;

    int DatabaseStructureCode() const { return mDatabaseStructureCode; }
    QString StructureName() const { return DatabaseStructureName(mDatabaseStructureCode); }
    // "ZELCOMMON13": the resource that carries this version's script.
    QString ScriptName() const;

    // Takes ownership.
    void AddRequiredVersion(std::unique_ptr<TSupportedVersion> requiredVersion);
    const std::vector<std::unique_ptr<TSupportedVersion>>& RequiredVersions() const { return mRequiredVersions; }
    bool RequiresStructure(int structureCode) const;

    void SetLogs(const TZelUpgradeLogs& logs) { mLogs = logs; }

    // Brings the structure to this version on the current connection; the
    // caller holds the transaction. A structure already at this version or
    // newer is left as it is. Throws EZelError when a script is missing or
    // the version cannot be read.
    bool Upgrade();

    // The structure's version in the database, read once; a structure
    // without a row (or with a major of 0 or less) counts as 1.0.
    TVersion CurrentVersion();

    // Runs the batches of a script one at a time, each written to the SQL
    // log first, and stops at the first that fails.
    static bool RunUpgradeScript(const QString& text, IZelLog* sqlLog);

protected:
    TSupportedVersion(int structureCode, int major, int minor);
    void AddPreviousVersion(std::unique_ptr<TSupportedVersion> previousVersion);

private:
    bool UpgradeRequirements(const TVersion& previous);
    bool RunOwnScript(const TVersion& previous);

    int mDatabaseStructureCode;
    std::vector<std::unique_ptr<TSupportedVersion>> mRequiredVersions;
    std::vector<std::unique_ptr<TSupportedVersion>> mPreviousVersions;
    std::optional<TVersion> mCurrentVersion;
    TZelUpgradeLogs mLogs;
};

// The base of a structure class: TDerived names its structure code
// (kStructureCode) and its range (GetSupportedVersions()), and the chain of
// earlier versions is created from its own class.
template <class TDerived>
class TSupportedVersionOf : public TSupportedVersion {
protected:
    TSupportedVersionOf(int major, int minor) : TSupportedVersion(TDerived::kStructureCode, major, minor) {
        const TSupportedVersionRange range = TDerived::GetSupportedVersions();
        if (!range.Contains(*this)) throw EZelError(QStringLiteral("Unsupported version of ") + StructureName());
        const TVersion previous = PreviousVersion();
        if (!previous.LessThan(range.Low) && !TAllSupportedVersions::VersionExists(TDerived::kStructureCode, previous))
            AddPreviousVersion(std::make_unique<TDerived>(previous.Major(), previous.Minor()));
    }
};
