/*
 * Checks at start-up whether the database structure matches this program's version. When the
 * structure is older, the upgrade runs in one transaction on the alternate connection. StructureOK
 * is the entry. It fetches the current version, refuses a newer database and users who may not
 * upgrade, then opens the upgrade window and routes logs and progress to it. UpgradeAlone then
 * obtains single-user mode and checks CanUpgrade. UpgradeOnOwnConnection prepares the connection,
 * runs the upgrade, and commits or rolls back. Local guards set error logging, connection
 * selection, autocommit and preparation, and undo each on every return path; mLogs.Step advances
 * progress between stages.
 */
#include "Zel/Database/Upgrade/ZelDatabaseStructureUpgrader.h"

#include "Zel/Database/Upgrade/ZelVersionInfo.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"

#include <algorithm>

namespace {
const QString kNewerDatabase = QStringLiteral(
    "Databasstrukturen är nyare än denna programversion. Du måste installera en senare version av programmet.");
const QString kVersionUnreadable = QStringLiteral("Databasstrukturens version kunde inte läsas.");
const QString kAdministratorsOnly = QStringLiteral("Du måste vara administratör för att köra ");
const QString kNotRegistered =
    QStringLiteral("Databasstrukturen behöver uppgraderas och det kan endast redan registrerade användare göra.");
// The %s is filled by Format with the names from otherLoggedInUsers.
const QString kThrowOthersOut = QStringLiteral(
    "Databasstrukturen behöver uppgraderas och det kan endast göras när ingen annan användare är inloggad. "
    "Vill du kasta ut de andra användarna (%s) och försöka igen?");
const QString kOthersLoggedIn = QStringLiteral(
    "Databasstrukturen behöver uppgraderas och det kan endast göras när ingen annan användare är inloggad. "
    "Be de andra användarna att avsluta programmet och försök igen.");
const QString kCannotUpgrade =
    QStringLiteral("Denna version av programmet kan inte uppgradera databasstrukturen till den version som behövs.");
const QString kNoUpgradeConnection = QStringLiteral(
    "Uppgraderingen av databasstrukuren kunde inte göras eftersom det finns andra användare som "
    "använder systemet just nu.");
const QString kUpgradeFailed = QStringLiteral(
    "Uppgraderingen av databasstrukturen misslyckades. Kontakta supporten och kontrollera att du har en färsk "
    "säkerhetskopia.");
const QString kRollback =
    QStringLiteral("Gör rollback av de ändringar som gjorts hittills för att kunna försöka igen senare");
const QString kUpgraded = QStringLiteral(
    "Databasstrukturen är nu uppgraderad och programmet kommer nu att avslutas. Du kan sedan starta programmet igen "
    "som vanligt");
constexpr TZelColor kUpgradedColour = 0x0000FF;  // blue

// Database errors go to the log while the guard lives.
class TZelDatabaseErrorLog {
public:
    explicit TZelDatabaseErrorLog(IZelLog* log) { SetZelLogErrors(log); }
    // The destructor clears the log outright rather than restoring an earlier one, so these guards
    // are not meant to nest.
    ~TZelDatabaseErrorLog() { SetZelLogErrors(nullptr); }
    TZelDatabaseErrorLog(const TZelDatabaseErrorLog&) = delete;
    TZelDatabaseErrorLog& operator=(const TZelDatabaseErrorLog&) = delete;
};

// The alternate connection selected with autocommit off; afterwards
// autocommit is on again (which ends nothing: the caller has committed or
// rolled back) and the standard connection is selected.
class TZelUpgradeTransaction {
public:
    TZelUpgradeTransaction() {
        // Selecting the alternate connection first makes the upgrade's statements run there. If
        // autocommit cannot be turned off, mBegun stays false, yet the destructor still selects
        // the standard connection.
        SelectDatabaseConnection(true);
        mBegun = SetAlternateConnectionAutoCommit(false);
    }
    ~TZelUpgradeTransaction() {
        if (mBegun) SetAlternateConnectionAutoCommit(true);
        SelectDatabaseConnection(false);
    }
    TZelUpgradeTransaction(const TZelUpgradeTransaction&) = delete;
    TZelUpgradeTransaction& operator=(const TZelUpgradeTransaction&) = delete;
    bool Begun() const { return mBegun; }

private:
    bool mBegun = false;
};

class TZelPreparedUpgrade {
public:
    explicit TZelPreparedUpgrade(TDatabaseStructureUpgrader& upgrader) : mUpgrader(upgrader) {
        // The destructor calls UnPrepareUpgrade whether or not PrepareUpgrade succeeded.
        mOpen = mUpgrader.PrepareUpgrade();
    }
    ~TZelPreparedUpgrade() { mUpgrader.UnPrepareUpgrade(); }
    TZelPreparedUpgrade(const TZelPreparedUpgrade&) = delete;
    TZelPreparedUpgrade& operator=(const TZelPreparedUpgrade&) = delete;
    bool Open() const { return mOpen; }

private:
    TDatabaseStructureUpgrader& mUpgrader;
    bool mOpen = false;
};

// "Anna Berg,Per": the other users logged in.
QString otherLoggedInUsers(int userID) {
    QStringList names;
    // Fields are read 1-based in select order: FirstName, then LastName. An empty last name adds
    // no space, so ("Per", "") gives "Per".
    const auto query = OpenQueryFormat(
        QStringLiteral("select u.FirstName,u.LastName from ZelUser u,ZelLoggedInUser l where u.ZelUserID=l.AUserID and "
                       "u.ZelUserID<>%d"),
        userID);
    for (; !query->EoF(); query->Next()) {
        const QString lastName = query->DatabaseField(2)->AsString();
        names << query->DatabaseField(1)->AsString() + (lastName.isEmpty() ? QString() : u' ' + lastName);
    }
    return names.join(u',');
}
}  // namespace

TDatabaseStructureUpgrader::TDatabaseStructureUpgrader(const TSupportedVersionClass& structureClass, int structureCode,
                                                       int major, int minor, const QString& dsn, const QString& login,
                                                       const QString& password)
    : mDatabaseStructureCode(structureCode), mVersion(major, minor), mDSN(dsn), mLogin(login), mPassword(password) {
    const TSupportedVersionRange& range = structureClass.Range;
    // Creates one object per version from Low up to and including High, stepping with NextVersion;
    // if High is below Low, none is created.
    for (TVersion v = range.Low; !range.High.LessThan(v); v = v.NextVersion())
        mSupportedVersions.push_back(structureClass.Create(v));
}

// Closes the alternate connection only if this object still holds it open.
TDatabaseStructureUpgrader::~TDatabaseStructureUpgrader() { CloseAlternateConnection(); }

// The version is read once and cached; ForceFetchCurrentVersion reads it again.
bool TDatabaseStructureUpgrader::FetchCurrentVersion() { return mCurrentVersionFetched || ForceFetchCurrentVersion(); }

bool TDatabaseStructureUpgrader::ForceFetchCurrentVersion() {
    const std::optional<TVersion> current = FetchStructureVersion(mDatabaseStructureCode);
    // On failure the earlier value and the fetched flag stay as they were.
    if (!current) return false;
    mCurrentVersion = *current;
    mCurrentVersionFetched = true;
    return true;
}

bool TDatabaseStructureUpgrader::CanUpgrade() const {
    // True only when one of the versions built in the constructor equals the target version.
    return std::any_of(mSupportedVersions.begin(), mSupportedVersions.end(),
                       [&](const auto& v) { return v->Equal(mVersion); });
}

bool TDatabaseStructureUpgrader::OpenAlternateConnection() {
    // Closing first keeps mConnected in step with a single open connection when this is called
    // twice.
    CloseAlternateConnection();
    mConnected = MakeAlternateDatabaseConnection(mDSN, mLogin, mPassword);
    return mConnected;
}

void TDatabaseStructureUpgrader::CloseAlternateConnection() {
    if (!mConnected) return;
    CloseAlternateDatabaseConnection();
    mConnected = false;
}

bool TDatabaseStructureUpgrader::Upgrade() {
    // The guard outlives the commit or rollback below, so autocommit is restored and the standard
    // connection selected only after the transaction has ended.
    const TZelUpgradeTransaction transaction;
    if (!transaction.Begun()) return false;
    // A failed run and a failed commit both take the rollback branch; each path advances progress
    // by two steps.
    bool ok = RunUpgrade();
    if (ok) {
        mLogs.Step();
        ok = CommitAlternateConnection();
        if (ok) mLogs.Step();
    }
    if (!ok) {
        mLogs.Step();
        mLogs.Log(kRollback);
        RollbackAlternateConnection();
        mLogs.Step();
    }
    return ok;
}

bool TDatabaseStructureUpgrader::RunUpgrade() {
    try {
        // GetSupportedVersion throws when nothing is registered for the code and version. The
        // catches turn every exception into a logged error and false, so Upgrade rolls back.
        TSupportedVersion& version =
            TAllSupportedVersions::GetSupportedVersion(mDatabaseStructureCode, mVersion.Major(), mVersion.Minor());
        version.SetLogs(mLogs);
        return version.Upgrade();
    } catch (const EZelError& e) {
        mLogs.LogError(QStringLiteral("Fick exception: ") + e.Message());
    } catch (const std::exception& e) {
        mLogs.LogError(QStringLiteral("Fick exception: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        mLogs.LogError(QStringLiteral("Fick exception: okänt fel"));
    }
    return false;
}

void TDatabaseStructureUpgrader::FinishUpgrade() {
    mUpgradeComplete = true;
    if (mLogs.MainLog) mLogs.MainLog->LogText(kUpgraded, kUpgradedColour);
}

bool TDatabaseStructureUpgrader::StructureOK(IZelUpgradeUser& userInfo) {
    // Reset on every check, so it reports only this call's upgrade.
    mUpgradeComplete = false;
    if (!FetchCurrentVersion()) {
        ShowMessageDialog(kVersionUnreadable);
        return false;
    }
    if (NeedClientUpgrade()) {
        ShowMessageDialog(kNewerDatabase);
        return false;
    }
    if (!NeedUpgrade()) return true;
    // Only an administrator upgrades: anyone else is refused as the program
    // refuses him, before the window and its offer to throw the others out.
    if (!userInfo.MayUpgrade()) {
        ShowMessageDialog(kAdministratorsOnly + GetProgramName());
        return false;
    }

    IZelUpgradeWindow& window = UpgradeWindow();
    window.ShowUpgradeWindow();
    // Logs are routed to the window before any stage runs, so every Step and error below lands
    // there.
    SetLogs({window.MainLog(), window.SQLLog(), window.Progress()});
    IZelProgress* progress = window.Progress();
    progress->SetMin(0);
    progress->SetMax(100);
    progress->SetPosition(0);
    {
        const TZelDatabaseErrorLog errorLog(mLogs.MainLog);
        const TZelShowSQLErrors showErrors;
        UpgradeAlone(userInfo, window);
    }
    progress->SetPosition(progress->GetMax());
    // The -q switch passes false to EndUpgradeWindow.
    window.EndUpgradeWindow(!HasCommandLineSwitch(QStringLiteral("q")));
    // After an upgrade, successful or not, the program is started again.
    return false;
}

void TDatabaseStructureUpgrader::UpgradeAlone(IZelUpgradeUser& userInfo, IZelUpgradeWindow& window) {
    // An unregistered user gets an error and no attempt at single-user mode.
    if (!userInfo.LoggedIn()) {
        mLogs.LogError(kNotRegistered);
        return;
    }
    mLogs.Step();
    TZelSingleUserMode singleUser(userInfo);
    // If single-user mode is refused, the user may remove the other users' login rows and retry
    // once. If the user declines, the second check fails with kOthersLoggedIn.
    if (!singleUser.Granted()) {
        const int userID = userInfo.UserID();
        if (window.AskYes(Format(kThrowOthersOut, otherLoggedInUsers(userID)))) {
            // The delete's result is not checked; TryAgain alone decides whether single-user mode
            // is granted.
            ExecuteSQLFormat(QStringLiteral("delete from ZelLoggedInUser where AUserID<>%d"), userID);
            singleUser.TryAgain();
        }
    }
    if (!singleUser.Granted()) {
        mLogs.LogError(kOthersLoggedIn);
        return;
    }
    mLogs.Step();
    // The version check comes only after single-user mode is held.
    if (!CanUpgrade()) {
        mLogs.LogError(kCannotUpgrade);
        return;
    }
    mLogs.Step();
    UpgradeOnOwnConnection();
}

void TDatabaseStructureUpgrader::UpgradeOnOwnConnection() {
    const TZelPreparedUpgrade prepared(*this);
    if (!prepared.Open()) {
        mLogs.LogError(kNoUpgradeConnection);
        return;
    }
    mLogs.Step();
    if (Upgrade()) {
        mLogs.Step();
        // FinishUpgrade runs only after a successful commit, so mUpgradeComplete stays false after
        // a rollback.
        FinishUpgrade();
    } else {
        mLogs.LogError(kUpgradeFailed);
    }
}
