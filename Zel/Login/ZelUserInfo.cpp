/*
 * Keeps the process's current user in one TUserInfo created on demand by UserInfo; the user's id
 * itself is held by ZelSession, which the destructor and LogOut clear. Start-up calls
 * GetCurrentUserID (name, lookup, dialogs, auto-creation), then Load (new-user dialog, lock
 * release), then LogIn. LogIn writes the ZelLoggedInUser row and registers restoreSession for
 * reconnects. Single-user mode is decided through a stored-procedure lock, the first administrator
 * under a PostgreSQL advisory lock. User names, the administrator-exists answer and the
 * organization code are read on first use and kept.
 */
#include "Zel/Login/ZelUserInfo.h"

#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Login/ZelPassword.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Records/ZelLocksLeftBehind.h"
#include "Zel/Records/ZelRecordProcedure.h"
#include "Zel/Records/ZelSession.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLogin, "lokra.login")

namespace {
// A function-local static, so FreeUserInfo can destroy the object and the next UserInfo call can
// make a fresh one.
std::unique_ptr<TUserInfo>& userInfo() {
    static std::unique_ptr<TUserInfo> info;
    return info;
}

// The name a developer's "kanin2.txt" beside the program logs in with.
const QString kDeveloperUserName = QStringLiteral("utvecklare");
// Key of the database lock held while the first administrator is chosen
// (first part: this program's lock class; second: the user table's type code).
constexpr int kAdministratorLockClass = 5915981;
constexpr int kAdministratorLockKey = 59;

// A session lock on the product database for the lifetime of the guard.
class TAdministratorLock {
public:
    // pg_advisory_lock waits until the lock is free, so a second process blocks here rather than
    // failing. Copying is deleted so each lock is unlocked once.
    TAdministratorLock() { run(QStringLiteral("pg_advisory_lock")); }
    ~TAdministratorLock() {
        try {
            run(QStringLiteral("pg_advisory_unlock"));
        } catch (const EZelError&) {
            // The server frees the lock with the session.
        }
    }
    TAdministratorLock(const TAdministratorLock&) = delete;
    TAdministratorLock& operator=(const TAdministratorLock&) = delete;

private:
    // The function is wrapped in a subquery and its rows counted, which yields the integer 1
    // whatever the function returns; any other value throws.
    static void run(const QString& function) {
        if (GetSQLIntegerFormat(QStringLiteral("select count(*) from (select %s(%d,%d)) l"), function,
                                kAdministratorLockClass, kAdministratorLockKey) != 1)
            throw EZelError::Failed(function);
    }
};

// The arguments are copied into a vector so that each value passed to In is a modifiable int32
// that lives until the procedure has run.
void callUserProcedure(const QString& name, std::initializer_list<std::int32_t> arguments) {
    std::vector<std::int32_t> values(arguments);
    TZelDatabaseParamArray params;
    for (std::int32_t& value : values)
        params.In(value);
    CallStoredProcedureOrThrow(name, params);
}
}  // namespace

TUserInfo& UserInfo() {
    if (!userInfo()) userInfo() = std::make_unique<TUserInfo>();
    return *userInfo();
}

void FreeUserInfo() { userInfo().reset(); }

// Clears the session's user as well, so after FreeUserInfo records see no user id.
TUserInfo::~TUserInfo() { ZelSession().Clear(); }

int TUserInfo::UserID() const { return ZelSession().UserID(); }

void TUserInfo::setUserID(int userID) { ZelSession().SetUserID(userID); }

bool TUserInfo::IsOwnAccount(const QString& name) {
    // An empty name never counts as the own account; case is ignored, as in the login-name lookup.
    return !name.isEmpty() && name.compare(GetAccountName(), Qt::CaseInsensitive) == 0;
}

// The condition is appended after where as it is, and may carry an order by; only the first row is
// read. With no row the defaults remain: id -1 and password type -1, the same value as no
// password.
TUserInfo::TUserRow TUserInfo::LookUpUser(const QString& condition) {
    TUserRow row;
    auto query = OpenQuery(
        QStringLiteral("select ZelUserID,PasswordType,DisableLogin,Administrator from ZelUser where ") + condition);
    if (query->EoF()) return row;
    row.UserID = query->DatabaseField(1)->AsInteger();
    row.PasswordType = query->DatabaseField(2)->AsInteger();
    row.DisableLogin = query->DatabaseField(3)->AsInteger() > 0;
    row.Administrator = query->DatabaseField(4)->AsInteger() > 0;
    return row;
}

void TUserInfo::takeFlags(const TUserRow& row) {
    mDisabledLogin = row.DisableLogin;
    mAdministrator = row.Administrator;
}

// The name sources are applied in order and the last one present wins: the account name, the name
// typed when kanin.txt exists, the developer name for kanin2.txt, then the UserName switch. The
// login dialog runs for the Login switch, for a found user with a password, and for any name that
// is not the account's own. Without a dialog method, or on cancel, the id becomes -1 and
// mLoginCancelled is set. Example: the account name found with password type -1 and no switches
// gives that row's id with no dialog.
void TUserInfo::GetCurrentUserID() {
    mUserName = GetAccountName();
    const QDir programFolder(GetProgramFolder());
    if (QFile::exists(programFolder.filePath(QStringLiteral("kanin.txt")))) {
        QString name = mUserName;
        if (EnterString(QStringLiteral("Ange användarnamn"), name)) mUserName = name;
    }
    if (QFile::exists(programFolder.filePath(QStringLiteral("kanin2.txt")))) mUserName = kDeveloperUserName;
    if (HasCommandLineSwitch(QStringLiteral("UserName"))) mUserName = GetCommandLineValue(QStringLiteral("UserName"));

    // Login names compare without regard to case; an exact match comes first.
    const TUserRow row = LookUpUser(Format(
        QStringLiteral("lower(LoginName)=lower(%0:s) order by case when LoginName=%0:s then 0 else 1 end,ZelUserID"),
        QuotedSQLText(mUserName)));
    setUserID(row.UserID);
    takeFlags(row);

    // Only the account itself may be created or entered without a password.
    const bool ownAccount = IsOwnAccount(mUserName);
    // Decided from the first lookup, before the dialog can change the id.
    const bool autoCreate = UserID() == -1 && ownAccount && HasCommandLineSwitch(QStringLiteral("AutoCreateNewUser"));
    const bool found = UserID() != -1;
    if (HasCommandLineSwitch(QStringLiteral("Login")) || (found && row.PasswordType != -1) || !ownAccount) {
        setUserID(MethodLoginUser ? MethodLoginUser(mUserName) : -1);
        // Flags are read again for the user the dialog returned, since it may differ from the
        // first lookup.
        if (UserID() == -1) mLoginCancelled = true;
        else takeFlags(LookUpUser(Format(QStringLiteral("ZelUserID=%d"), UserID())));
    }
    if (autoCreate) CreateUser(mUserName, mUserName, QString(), QString(), QString(), false, -1, QString(), -1, false);
}

void TUserInfo::Load() {
    // Only the own account may be created here; a different unknown name leaves the id at -1.
    if (UserID() == -1 && IsOwnAccount(mUserName)) {
        TNewUserInfo info;
        info.LoginName = mUserName;
        if (MethodAddNewUser && MethodAddNewUser(info))
            CreateUser(info.LoginName, info.FirstName, info.LastName, info.Position, info.Department, false, -1,
                       QString(), -1, false);
    }
    // Runs for found and newly created users alike, releasing the locks held under this id.
    if (UserID() != -1) callUserProcedure(QStringLiteral("ReleaseAllUserLocks"), {UserID()});
}

bool TUserInfo::LogIn() {
    if (mLoggedIn) throw EZelInternalError(QStringLiteral("TUserInfo.Login: Already logged in"));
    if (UserID() == -1) throw EZelInternalError(QStringLiteral("TUserInfo.Login: mUserID=noValue"));
    // An existing row gets the new date instead of a second insert.
    auto row = TZelLoggedInUser::New();
    row->AUserID = UserID();
    const bool exists = row->Exists();
    row->LogInDate = ZelNow();
    if (exists) row->Update();
    else row->Insert();
    mLoggedIn = true;
    // The callback captures this and is owned by mSessionRestore, which LogOut and the destructor
    // drop; callbacks for alternate connections do nothing.
    mSessionRestore = std::make_unique<TZelSessionRestoreRegistration>([this](TZelDatabase&, bool alternate) {
        if (!alternate) restoreSession();
    });
    return mLoggedIn;
}

void TUserInfo::restoreSession() {
    // The locks the program let go of while the connection was away go first; the
    // rest, whose session ended with the old connection, move to the new one. A
    // lock another user took meanwhile stays his.
    ReleaseZelLocksLeftBehind();
    // A session of -1 or a failed update only logs a warning; the login row is still checked after
    // it.
    const int session = GetSQLInteger(QStringLiteral("select ZelLockSession()"));
    if (session == -1 ||
        !ExecuteSQLFormat(
            QStringLiteral(
                "update ZelLock set LockSession=%d where UserID=%d and not ZelLockSessionAlive(LockSession)"),
            session, UserID()))
        qCWarning(lcLogin) << "the record locks could not be moved to the new session";
    auto row = TZelLoggedInUser::New();
    row->AUserID = UserID();
    // Inserted only when missing, so an existing row keeps its login date.
    if (!row->Exists()) {
        row->LogInDate = ZelNow();
        row->Insert();
    }
    qCInfo(lcLogin) << "the session of" << mUserName << "is back";
}

void TUserInfo::LogOut() {
    // Throws without a user even when not logged in; a user who is not logged in returns quietly.
    if (UserID() == -1) throw EZelInternalError(QStringLiteral("TUserInfo.Logout: mUserID=noValue"));
    if (!mLoggedIn) return;
    mSessionRestore.reset();
    callUserProcedure(QStringLiteral("DeleteZelLoggedInUser"), {UserID()});
    mLoggedIn = false;
    ZelSession().Clear();
}

bool TUserInfo::GoSingleUser() {
    if (!mLoggedIn) throw EZelInternalError(QStringLiteral("TUserInfo.GoSingleUser: not logged in"));
    if (mSingleUser) throw EZelInternalError(QStringLiteral("TUserInfo.GoSingleUser: already in single user mode"));
    // The same key 0 is passed when the lock is released, here and in EndSingleUser.
    std::int32_t lockKey = 0, userID = UserID(), lockOK = 0;
    TZelDatabaseParamArray params;
    params.In(lockKey).In(userID).Out(lockOK);
    bool granted = false;
    {
        const TZelHideSQLErrors quiet;
        // A failing call and a lockOK other than 1 both count as refused.
        granted = CallStoredProcedure(true, QStringLiteral("GetZelLoggedInUserLock"), params) && lockOK == 1;
    }
    if (!granted) return false;
    // The count includes this user's own row, so 1 means nobody else is logged in; otherwise the
    // lock just taken is given back and false is returned.
    if (GetSQLInteger(QStringLiteral("select count(*) from ZelLoggedInUser")) == 1) mSingleUser = true;
    else callUserProcedure(QStringLiteral("ReleaseZelLoggedInUserLock"), {0, UserID()});
    return mSingleUser;
}

void TUserInfo::EndSingleUser() {
    if (!mSingleUser) throw EZelInternalError(QStringLiteral("TUserInfo.EndSingleUser: not mSingleUser"));
    callUserProcedure(QStringLiteral("ReleaseZelLoggedInUserLock"), {0, UserID()});
    mSingleUser = false;
}

// Fields 1 to 4 and 6 fill the names. The cache is replaced only after the whole result is read,
// so a failure partway through leaves the old one.
void TUserInfo::Refresh() {
    QHash<int, TUserNames> users;
    TGetZelUsers all;
    all.Execute();
    for (; !all.EoF(); all.Next())
        users.insert(all.DatabaseField(1)->AsInteger(),
                     {all.DatabaseField(2)->AsString(), all.DatabaseField(3)->AsString(),
                      all.DatabaseField(4)->AsString(), all.DatabaseField(6)->AsString()});
    mAllUsers = std::move(users);
}

void TUserInfo::MakeAdministrator() {
    // Unlike BecomeFirstAdministrator, this sets the flag with no lock and no condition.
    if (UserID() == -1) return;
    ExecuteSQLFormat(QStringLiteral("update ZelUser set Administrator=1 where ZelUserID=%d"), UserID());
    Refresh();
    mAdministrator = true;
}

bool TUserInfo::BecomeFirstAdministrator() {
    if (UserID() == -1) return false;
    {
        // The lock is released at the end of this block, before the flag is read back.
        const TAdministratorLock lock;
        ExecuteSQLFormat(QStringLiteral("update ZelUser set Administrator=1 where ZelUserID=%d "
                                        "and not exists (select 1 from ZelUser where Administrator=1)"),
                         UserID());
    }
    // Read back because the conditional update changes nothing when another user became
    // administrator first; the exists cache is set only on success.
    mAdministrator = GetColumnInteger(QStringLiteral("Administrator"), QStringLiteral("ZelUser"),
                                      QStringLiteral("ZelUserID"), UserID()) > 0;
    if (mAdministrator) mAdministratorExists = true;
    return mAdministrator;
}

int TUserInfo::OrganizationCode() {
    // -1 marks "not yet read", so a user whose column holds -1 is queried again on every call.
    if (mOrganizationCode == -1 && UserID() != -1)
        mOrganizationCode = GetColumnInteger(QStringLiteral("OrganizationCode"), QStringLiteral("ZelUser"),
                                             QStringLiteral("ZelUserID"), UserID());
    return mOrganizationCode;
}

// Example: login "ab", no first name, last name "C" and department "D" give "ab (C, D)"; the
// department appears only when a name does.
QString TUserInfo::GetUserWithID(int userID) {
    if (!mAllUsers) Refresh();
    const auto it = mAllUsers->constFind(userID);
    if (it == mAllUsers->constEnd()) return QStringLiteral("<Saknas>");
    QString text = it->LoginName;
    if (!it->FirstName.isEmpty() || !it->LastName.isEmpty()) {
        text += QStringLiteral(" (");
        if (!it->FirstName.isEmpty()) text += it->FirstName + u' ';
        text += it->LastName;
        if (!it->Department.isEmpty()) text += QStringLiteral(", ") + it->Department;
        text += u')';
    }
    return text;
}

void TUserInfo::CreateUser(const QString& loginName, const QString& firstName, const QString& lastName,
                           const QString& position, const QString& department, bool disableLogin, int passwordType,
                           const QString& password, int organizationCode, bool administrator) {
    auto user = TZelUser::New();
    user->LoginName = loginName;
    user->FirstName = firstName;
    user->LastName = lastName;
    user->Position = position;
    user->Department = department;
    user->HomeNodeCode = -1;
    user->DisableLogin = disableLogin;
    user->PasswordType = passwordType;
    // A hash is made only for a non-empty password with a type other than none, and
    // SetZelUserPassword then sets the type to hash whatever was passed. A type other than none
    // with an empty password is stored as passed, without a password.
    if (passwordType != ZelPasswordTypeNone && !password.isEmpty()) SetZelUserPassword(*user, password);
    user->OrganizationCode = organizationCode;
    user->Administrator = administrator;
    setUserID(user->InsertNewStandardUser());
    mDisabledLogin = disableLogin;
    mAdministrator = administrator;
    mCreatedThisRun = true;
    // Dropping the names cache lets the new user show on the next GetUserWithID.
    mAllUsers.reset();
}

bool TUserInfo::AdministratorExists() {
    // Both answers are remembered, so a false one stays until BecomeFirstAdministrator succeeds in
    // this process.
    if (!mAdministratorExists)
        mAdministratorExists = GetSQLInteger(QStringLiteral("select count(*) from ZelUser where Administrator=1")) > 0;
    return *mAdministratorExists;
}
