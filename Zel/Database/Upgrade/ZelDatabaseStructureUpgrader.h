#pragma once
// Compares one structure of the database with the version this program
// needs and, when the database is behind, brings it and every structure it
// requires up to date: alone in the database, on a connection of its own
// (the alternate connection, with the system login), all scripts in one
// transaction that is rolled back at the first failure.
#include "Zel/Database/Upgrade/ZelSupportedVersion.h"
#include "Zel/Database/Upgrade/ZelUpgradeUser.h"
#include "Zel/Database/Upgrade/ZelUpgradeWindow.h"

#include <functional>
#include <memory>
#include <vector>

// A structure class as a value: its range and its virtual constructor.
struct TSupportedVersionClass {
    TSupportedVersionRange Range;
    std::function<std::unique_ptr<TSupportedVersion>(const TVersion&)> Create;

    template <class T>
    static TSupportedVersionClass Of() {
        return {T::GetSupportedVersions(), [](const TVersion& v) { return std::make_unique<T>(v.Major(), v.Minor()); }};
    }
};

class TDatabaseStructureUpgrader {
public:
    // Creates every supported version of the class, bottom to top.
    TDatabaseStructureUpgrader(const TSupportedVersionClass& structureClass, int structureCode, int major, int minor,
                               const QString& dsn, const QString& login, const QString& password);
    virtual ~TDatabaseStructureUpgrader();
    TDatabaseStructureUpgrader(const TDatabaseStructureUpgrader&) = delete;
    TDatabaseStructureUpgrader& operator=(const TDatabaseStructureUpgrader&) = delete;

    int DatabaseStructureCode() const { return mDatabaseStructureCode; }
    // The version this program needs.
    const TVersion& Version() const { return mVersion; }
    // The version in the database, as FetchCurrentVersion read it.
    const TVersion& CurrentVersion() const { return mCurrentVersion; }
    bool Connected() const { return mConnected; }
    bool UpgradeComplete() const { return mUpgradeComplete; }
    void SetLogs(const TZelUpgradeLogs& logs) { mLogs = logs; }

    // Reads the version on the selected connection, once; false when it
    // cannot be read.
    bool FetchCurrentVersion();
    bool ForceFetchCurrentVersion();
    // The database is newer than this program.
    bool NeedClientUpgrade() const { return mVersion.LessThan(mCurrentVersion); }
    bool NeedUpgrade() const { return mCurrentVersion.LessThan(mVersion); }
    bool CanUpgrade() const;

    bool OpenAlternateConnection();
    void CloseAlternateConnection();
    bool PrepareUpgrade() { return OpenAlternateConnection(); }
    void UnPrepareUpgrade() { CloseAlternateConnection(); }
    // Runs the upgrade to Version on the alternate connection in one
    // transaction: committed on success, rolled back otherwise.
    bool Upgrade();
    void FinishUpgrade();

    // True when the structure is current. When it is behind, the upgrade
    // window shows the upgrade and the result is false whatever the outcome:
    // the program ends and is started again. A database newer than the
    // program, and a user who may not upgrade, are refused with a message.
    bool StructureOK(IZelUpgradeUser& userInfo);

    TVersionID FirstNewVersionID() const { return mCurrentVersion.NextVersion().VersionID(); }
    TVersionID LastNewVersionID() const { return mVersion.VersionID(); }

private:
    void UpgradeAlone(IZelUpgradeUser& userInfo, IZelUpgradeWindow& window);
    void UpgradeOnOwnConnection();
    bool RunUpgrade();

    int mDatabaseStructureCode;
    TVersion mVersion;
    QString mDSN;
    QString mLogin;
    QString mPassword;
    bool mConnected = false;
    bool mCurrentVersionFetched = false;
    TVersion mCurrentVersion;
    std::vector<std::unique_ptr<TSupportedVersion>> mSupportedVersions;
    TZelUpgradeLogs mLogs;
    bool mUpgradeComplete = false;
};
