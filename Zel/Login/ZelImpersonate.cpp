/*
 * Checks a Linux account through PAM, then runs code under it by switching the process's effective
 * user and groups, or runs programs as that account through runuser or pkexec. Login looks up the
 * account's uid and gid, which Impersonate needs. Revert undoes what Impersonate changed, and
 * CallMethod pairs the two around one call. An empty user name makes everything run as the
 * process's own account. The destructor reverts, logs out and overwrites the stored password.
 */
#include "Zel/Login/ZelImpersonate.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"

#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <memory>

#include <grp.h>
#include <pwd.h>
#include <security/pam_appl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// The PAM service the program authenticates with; without a file of that
// name in /etc/pam.d the system's "other" rules apply.
constexpr char kPamService[] = "lokraadmin";

// Answers every password prompt of PAM with the password; nothing is shown.
int answerWithPassword(int count, const pam_message** messages, pam_response** responses, void* data) {
    // PAM frees the answer array and its strings. Because of calloc, prompts other than password
    // prompts get a null answer.
    auto* answers = static_cast<pam_response*>(calloc(count, sizeof(pam_response)));
    if (!answers) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i)
        if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF || messages[i]->msg_style == PAM_PROMPT_ECHO_ON)
            answers[i].resp = strdup(static_cast<const char*>(data));
    *responses = answers;
    return PAM_SUCCESS;
}

// The error text of a failed PAM step; an empty text when it succeeded.
QString pamCheck(const QString& userName, const QString& password) {
    QByteArray secret = password.toUtf8();
    // The password's bytes are the conversation's data pointer, which PAM hands back to
    // answerWithPassword.
    const pam_conv conversation{answerWithPassword, secret.data()};
    pam_handle_t* handle = nullptr;
    int status = pam_start(kPamService, userName.toUtf8().constData(), &conversation, &handle);
    // Each step runs only when the one before it succeeded: authentication with empty passwords
    // refused, then the account check.
    if (status == PAM_SUCCESS) status = pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    if (status == PAM_SUCCESS) status = pam_acct_mgmt(handle, PAM_SILENT);
    // The error text is read before pam_end releases the handle.
    const QString error = status == PAM_SUCCESS ? QString() : QString::fromLocal8Bit(pam_strerror(handle, status));
    pam_end(handle, status);
    explicit_bzero(secret.data(), secret.size());
    return error;
}

// Starts argv and waits for it; the exit code or the start's error number.
int spawnAndWait(const QStringList& command) {
    std::vector<QByteArray> arguments;
    // The byte arrays own the argument memory, so they must outlive argv, which only points into
    // them.
    for (const QString& argument : command) arguments.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    // argv must end with a null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp searches PATH for the first argument and passes on this process's environment.
    // It returns an error number instead of setting errno.
    const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) return error;
    int status = 0;
    // waitpid is repeated when a signal interrupts it.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return TZelImpersonate::ExitCodeUnknown;
    // A child ended by a signal has no exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : TZelImpersonate::ExitCodeUnknown;
}
}  // namespace

TZelImpersonate::TZelImpersonate(const QString& userName, const QString& password, const QString& domainName)
    : mUserName(userName), mDomainName(domainName), mPassword(password) {}

TZelImpersonate::~TZelImpersonate() {
    Revert();
    Logout();
    mPassword.fill(u'\0');
}

std::unique_ptr<TZelImpersonate> TZelImpersonate::CreateFromConfigFile() {
    ShowMessageDialog(QStringLiteral("Denna funktion är ännu inte implementerad"));
    return nullptr;
}

bool TZelImpersonate::Login() {
    if (mLoggedIn) return true;
    if (mUserName.isEmpty()) {
        // With no user name the login succeeds without PAM, and impersonation later changes
        // nothing.
        mVirtualLogin = mLoggedIn = true;
        return true;
    }
    // The uid and gid come from the password database. An account that PAM accepts but that
    // database does not list still fails.
    const passwd* account = getpwnam(mUserName.toLocal8Bit().constData());
    mLastError = pamCheck(mUserName, mPassword);
    if (mLastError.isEmpty() && !account) mLastError = QStringLiteral("User not known to the underlying authentication module");
    if (!mLastError.isEmpty()) return false;
    mUserID = account->pw_uid;
    mGroupID = account->pw_gid;
    mLoggedIn = true;
    return true;
}

void TZelImpersonate::Logout() {
    Revert();
    mLoggedIn = mVirtualLogin = false;
}

bool TZelImpersonate::Impersonate() {
    if (!Login()) throw EZelError(QStringLiteral("Login failed: ") + mLastError);
    if (mImpersonated) return true;
    if (mVirtualLogin) {
        mImpersonated = true;
        return true;
    }
    mSavedUserID = geteuid();
    mSavedGroupID = getegid();
    // getgroups(0, nullptr) gives the count. A negative count gives an empty list, and a failing
    // second call empties the list too.
    mSavedGroups.resize(std::max(getgroups(0, nullptr), 0));
    if (getgroups(static_cast<int>(mSavedGroups.size()), mSavedGroups.data()) < 0) mSavedGroups.clear();
    // Groups first: once the effective user is another, the process may no longer change them.
    if (initgroups(mUserName.toLocal8Bit().constData(), mGroupID) != 0 || setegid(mGroupID) != 0 ||
        seteuid(mUserID) != 0) {
        mLastError = QString::fromLocal8Bit(strerror(errno));
        // The group and supplementary groups are set back. The effective user is unchanged on
        // failure, because seteuid is the last step.
        setegid(mSavedGroupID);
        setgroups(mSavedGroups.size(), mSavedGroups.data());
        return false;
    }
    // mChangedIdentity tells Revert that the ids really changed, which a virtual login never does.
    mChangedIdentity = mImpersonated = true;
    return true;
}

void TZelImpersonate::Revert() {
    if (!mImpersonated) return;
    if (mChangedIdentity) {
        // The user first: only the own effective user may give back groups and group.
        // Going on as another account would be worse than stopping.
        if (seteuid(mSavedUserID) != 0 || setegid(mSavedGroupID) != 0 ||
            setgroups(mSavedGroups.size(), mSavedGroups.data()) != 0)
            qFatal("cannot return to the process's own account: %s", strerror(errno));
        mChangedIdentity = false;
    }
    mImpersonated = false;
}

void TZelImpersonate::CallMethod(const std::function<void()>& method) {
    // Without a user name the method runs directly, with no login.
    if (mUserName.isEmpty()) {
        method();
        return;
    }
    if (!Impersonate()) throw EZelError(QStringLiteral("Impersonate failed"));
    // The guard reverts when method returns and also when it throws.
    struct TRevert {
        TZelImpersonate& self;
        ~TRevert() { self.Revert(); }
    } revert{*this};
    method();
}

int TZelImpersonate::CallProcess(const QStringList& command) {
    if (command.isEmpty()) return ExitCodeNotRun;
    if (mUserName.isEmpty()) return spawnAndWait(command);
    // A failed account check gives EACCES instead of running the program.
    if (!Login()) return EACCES;
    // runuser needs no password but privileges; pkexec asks the desktop's authentication agent.
    const QStringList asAccount = geteuid() == 0
                                      ? QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), mUserName,
                                                    QStringLiteral("--")}
                                      : QStringList{QStringLiteral("pkexec"), QStringLiteral("--user"), mUserName};
    // For example, as root {"ls", "-l"} for user u becomes runuser -u u -- ls -l, and otherwise
    // pkexec --user u ls -l.
    return spawnAndWait(asAccount + command);
}

QString TZelImpersonate::GetEffectiveUserName() {
    CallMethod([this] {
        // This runs while impersonating, so it reads the account's effective uid.
        const passwd* account = getpwuid(geteuid());
        mEffectiveUserName = account ? QString::fromLocal8Bit(account->pw_name) : QString();
    });
    return mEffectiveUserName;
}

bool TZelImpersonate::GetEffectiveHasWriteAccess(const QString& testFileName) {
    mTestFileName = testFileName;
    // The result stays false when the file cannot be opened for writing or the impersonation
    // throws.
    mEffectiveHasWriteAccess = false;
    try {
        CallMethod([this] {
            QFile file(mTestFileName);
            if (!file.open(QIODevice::WriteOnly)) return;
            file.close();
            // Opening for writing creates or truncates the file, which is then removed, so an
            // existing file of that name is lost. The result is true only when the removal
            // succeeds as well.
            mEffectiveHasWriteAccess = file.exists() && file.remove();
        });
    } catch (const EZelError&) {
        mEffectiveHasWriteAccess = false;
    }
    return mEffectiveHasWriteAccess;
}
