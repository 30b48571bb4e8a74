#pragma once
// The current user of the process: found by the Linux account name (or a
// name chosen at start), created when unknown, logged in with a row in
// ZelLoggedInUser, and optionally alone in the database (single-user mode).
// The user's id lives in the record layer's session (ZelSession.h), the one
// place records read it from: the lookup sets it and LogOut clears it.
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TZelSessionRestoreRegistration;

struct TNewUserInfo {
    QString LoginName;
    QString FirstName;
    QString LastName;
    QString Position;
    QString Department;
};

class TUserInfo {
public:
    // Asks for the names of a new user; true on OK.
    using TMethodAddNewUser = std::function<bool(TNewUserInfo& info)>;
    // The login dialog: the id of the user who gave a valid name and password, -1 on cancel.
    using TMethodLoginUser = std::function<int(const QString& defaultUserName)>;

    TUserInfo() = default;
    // The session forgets the user with the object.
    ~TUserInfo();
    TUserInfo(const TUserInfo&) = delete;
    TUserInfo& operator=(const TUserInfo&) = delete;

    const QString& UserName() const { return mUserName; }
    int UserID() const;
    bool LoggedIn() const { return mLoggedIn; }
    bool Administrator() const { return mAdministrator; }
    bool DisabledLogin() const { return mDisabledLogin; }
    bool LoginCancelled() const { return mLoginCancelled; }
    bool SingleUser() const { return mSingleUser; }
    // Whether this run created the user (automatically or through the new-user dialog).
    bool CreatedThisRun() const { return mCreatedThisRun; }
    TMethodAddNewUser MethodAddNewUser;
    TMethodLoginUser MethodLoginUser;

    // Finds the user: the account name, replaced by the name the files
    // "kanin.txt"/"kanin2.txt" beside the program or the switch "UserName"
    // choose; then the login dialog where a password is needed, and the
    // automatic creation of an unknown account ("AutoCreateNewUser").
    // A name other than the account's own always goes through the dialog.
    void GetCurrentUserID();
    // The second login pass: the new-user dialog for an unknown account, and
    // the locks left by an earlier run of the user are released.
    void Load();
    // Writes the login row (updated when one exists). While logged in, a
    // product connection opened again after it was lost gets the session back:
    // the user's record locks (the single-user lock among them) move to the
    // new session, and the login row is written again should it be gone.
    bool LogIn();
    // Deletes the login row; the user is forgotten and the session cleared.
    void LogOut();
    // True when this process now holds the single-user lock and no other
    // user is logged in; else the lock is released again.
    bool GoSingleUser();
    void EndSingleUser();
    // Reloads the user cache.
    void Refresh();
    void MakeAdministrator();
    // Sets the administrator flag, but only while no user is administrator
    // (one statement under a database lock, so that two first users starting
    // at once cannot both become administrator). True when the user now is one.
    bool BecomeFirstAdministrator();
    void InvalidateOrganizationCodeCache() { mOrganizationCode = -1; }
    int OrganizationCode();
    // "<login name> (<first name> <last name>, <department>)"; "<Saknas>" for an unknown id.
    QString GetUserWithID(int userID);
    // Inserts the user as a new member of the standard group and takes its id.
    // A password is stored as a salted hash.
    void CreateUser(const QString& loginName, const QString& firstName, const QString& lastName,
                    const QString& position, const QString& department, bool disableLogin, int passwordType,
                    const QString& password, int organizationCode, bool administrator);
    // Whether any user is administrator; asked once and remembered.
    bool AdministratorExists();
    // Whether name is the account the process runs as (compared as the user lookup does).
    static bool IsOwnAccount(const QString& name);

private:
    struct TUserRow {
        int UserID = -1;
        int PasswordType = -1;
        bool DisableLogin = false;
        bool Administrator = false;
    };
    static TUserRow LookUpUser(const QString& condition);
    void takeFlags(const TUserRow& row);
    static void setUserID(int userID);
    void restoreSession();

    struct TUserNames {
        QString LoginName;
        QString FirstName;
        QString LastName;
        QString Department;
    };

    QString mUserName;
    int mOrganizationCode = -1;
    std::optional<QHash<int, TUserNames>> mAllUsers;
    std::optional<bool> mAdministratorExists;
    bool mLoggedIn = false;
    bool mSingleUser = false;
    bool mDisabledLogin = false;
    bool mAdministrator = false;
    bool mLoginCancelled = false;
    bool mCreatedThisRun = false;
    std::unique_ptr<TZelSessionRestoreRegistration> mSessionRestore;
};

// The process's current user (created on first use) and its end. Tests free
// it to start afresh.
TUserInfo& UserInfo();
void FreeUserInfo();

