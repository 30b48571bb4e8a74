#pragma once
// Running code or a program under another Linux account. The account and its
// password are checked through PAM; running code as the account changes the
// process's effective user and groups, which only a privileged process may
// do; a program is started through runuser (privileged) or pkexec, with its
// arguments as a list, never through a shell. Without a user name the login
// is virtual: everything runs as the process's own account.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include <sys/types.h>

class TZelImpersonate {
public:
    static constexpr quint32 LogonInteractive = 2;
    static constexpr quint32 LogonNetwork = 3;
    // What CallProcess returns before it ran, and when the exit code cannot be read.
    static constexpr int ExitCodeNotRun = 0x7FFFFFFF;
    static constexpr int ExitCodeUnknown = 0x7FFFFFFE;

    // domainName has no meaning for Linux accounts and is kept only as given.
    TZelImpersonate(const QString& userName, const QString& password, const QString& domainName = QString());
    ~TZelImpersonate();
    TZelImpersonate(const TZelImpersonate&) = delete;
    TZelImpersonate& operator=(const TZelImpersonate&) = delete;

    // Not available: shows "Denna funktion är ännu inte implementerad" and returns nothing.
    static std::unique_ptr<TZelImpersonate> CreateFromConfigFile();

    // Kept for callers that choose one; PAM checks every kind of logon alike.
    quint32 LogonType = LogonNetwork;
    bool LoggedIn() const { return mLoggedIn; }
    // Checks the account and password once (PAM: authentication and account).
    bool Login();
    void Logout();
    // Login, or throws "Login failed: " + the reason; false when the effective
    // user cannot be changed.
    bool Impersonate();
    void Revert();
    // Runs method as the account (throws "Impersonate failed" when that
    // cannot be done); the own account is restored afterwards in every case.
    void CallMethod(const std::function<void()>& method);
    // Runs the program (first entry) with its arguments as the account and
    // waits: its exit code, ExitCodeUnknown when it did not exit normally, or
    // the system's error number when it could not be started.
    int CallProcess(const QStringList& command);
    QString GetEffectiveUserName();
    bool GetEffectiveHasWriteAccess(const QString& testFileName);
    // Why the last login or impersonation failed.
    const QString& LastError() const { return mLastError; }

private:
    QString mUserName;
    QString mDomainName;
    QString mPassword;
    QString mEffectiveUserName;
    bool mEffectiveHasWriteAccess = false;
    QString mTestFileName;
    bool mImpersonated = false;
    bool mVirtualLogin = false;
    bool mLoggedIn = false;
    QString mLastError;
    uid_t mUserID = 0;
    gid_t mGroupID = 0;
    uid_t mSavedUserID = 0;
    gid_t mSavedGroupID = 0;
    std::vector<gid_t> mSavedGroups;
    bool mChangedIdentity = false;
};
