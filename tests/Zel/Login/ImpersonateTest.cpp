/*
 * Checks the impersonation wrapper in two modes. With an empty user name it runs methods and
 * processes as the process's own account. With a real account and a wrong password it refuses
 * both. Process exit codes are compared against a table that includes the wrapper's own codes for
 * a killed process and an empty command. A refused login must raise an error with a fixed prefix
 * that never contains the password.
 */
#include "Zel/Core/ZelErrors.h"
#include "Zel/Login/ZelImpersonate.h"
#include "Zel/Core/ZelProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>

// Without a user name everything runs as the process's own account.
TEST(ZelImpersonate, VirtualLoginRunsAsTheOwnAccount) {
    // Empty name and password: the test expects Login to succeed and the effective user to be the
    // account GetAccountName reports.
    TZelImpersonate own{QString(), QString()};
    EXPECT_TRUE(own.Login());
    EXPECT_TRUE(own.LoggedIn());
    EXPECT_EQ(own.GetEffectiveUserName(), GetAccountName());
    bool ran = false;
    own.CallMethod([&] { ran = true; });
    EXPECT_TRUE(ran);
    // An exception thrown inside the method reaches the caller as EZelError and is not swallowed
    // by CallMethod.
    EXPECT_THROW(own.CallMethod([] { throw EZelError(QStringLiteral("fel i metoden")); }), EZelError);

    QTemporaryDir folder;
    // The write check on a file in an existing folder must answer true and leave no file behind;
    // in a missing subfolder it answers false.
    EXPECT_TRUE(own.GetEffectiveHasWriteAccess(folder.filePath(QStringLiteral("prov.tmp"))));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("prov.tmp"))));
    EXPECT_FALSE(own.GetEffectiveHasWriteAccess(folder.filePath(QStringLiteral("saknas/prov.tmp"))));
}

TEST(ZelImpersonate, ProcessExitCodes) {
    TZelImpersonate own{QString(), QString()};
    const struct {
        QStringList command;
        int exitCode;
    } cases[] = {
        {{"true"}, 0},
        {{"false"}, 1},
        // Arguments travel as they are: no shell sees them.
        {{"test", "a b;exit 7", "=", "a b;exit 7"}, 0},
        {{"sh", "-c", "kill -9 $$"}, TZelImpersonate::ExitCodeUnknown},
        {{"/saknas/program"}, ENOENT},
        {{}, TZelImpersonate::ExitCodeNotRun},
    };
    // The command is printed on failure. An empty list gives ExitCodeNotRun, a missing program
    // gives ENOENT, and a shell killed by signal 9 gives ExitCodeUnknown rather than a signal
    // number.
    for (const auto& c : cases) EXPECT_EQ(own.CallProcess(c.command), c.exitCode) << c.command.join(u' ').toStdString();
}

TEST(ZelImpersonate, AnAccountWithAWrongPasswordIsRefused) {
    // A made-up account and the nobody account; both must be refused with the same wrong password.
    for (const QString& account : {QStringLiteral("lokra-saknas"), QStringLiteral("nobody")}) {
        TZelImpersonate other(account, QStringLiteral("fel-lösenord"));
        EXPECT_FALSE(other.Login());
        EXPECT_FALSE(other.LastError().isEmpty());
        try {
            other.CallMethod([] { ADD_FAILURE() << "ran as a refused account"; });
            ADD_FAILURE() << "no error";
        } catch (const EZelError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Login failed: "))) << e.what();
            EXPECT_FALSE(e.Message().contains(QStringLiteral("fel-lösenord")));
        }
        // After a refused login, CallProcess answers EACCES instead of running the program.
        EXPECT_EQ(other.CallProcess({"true"}), EACCES);
    }
}
