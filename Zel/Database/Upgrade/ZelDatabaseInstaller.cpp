/*
 * Loads SQL scripts carried as Qt resources, runs them batch by batch on the current connection,
 * and wraps installation work in a TZelTransaction. The transaction is committed only when every
 * batch and version row succeeded. RunInTransaction opens the alternate connection through a local
 * guard, selects it for the work, and closes it when the work is done.
 */
#include "Zel/Database/Upgrade/ZelDatabaseInstaller.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelSQLBatches.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Core/ZelFormat.h"

#include <QFile>

namespace {
QString resourceText(const QString& path) {
    QFile file(path);
    // A missing resource yields a null QString, which runNamedScript treats as failure.
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

bool runNamedScript(const QString& text, IZelLog* sqlLog) {
    // A null text fails at once, so a missing script runs nothing.
    return !text.isNull() && TZelDatabaseInstaller::RunScript(text, sqlLog);
}

// Opens the alternate connection and closes it again.
class TZelAlternateConnectionOpen {
public:
    // mOpen records whether this guard made the connection, so the destructor closes only what it
    // opened, on every return path.
    TZelAlternateConnectionOpen(const QString& dsn, const QString& login, const QString& password)
        : mOpen(MakeAlternateDatabaseConnection(dsn, login, password)) {}
    ~TZelAlternateConnectionOpen() {
        if (mOpen) CloseAlternateDatabaseConnection();
    }
    TZelAlternateConnectionOpen(const TZelAlternateConnectionOpen&) = delete;
    TZelAlternateConnectionOpen& operator=(const TZelAlternateConnectionOpen&) = delete;
    bool Open() const { return mOpen; }

private:
    bool mOpen;
};
}  // namespace

QString TZelDatabaseInstaller::UpgradeScript(const QString& name) {
    return resourceText(QStringLiteral(":/sql/upgrade/") + name + QStringLiteral(".sql"));
}

QString TZelDatabaseInstaller::InstallationScript(const QString& name) {
    return resourceText(QStringLiteral(":/sql/install/") + name + QStringLiteral(".sql"));
}

bool TZelDatabaseInstaller::RunScript(const QString& script, IZelLog* sqlLog) {
    // Batches run in order and the loop stops at the first failure, leaving earlier batches
    // executed; only the caller's transaction can undo them.
    for (const QString& batch : SplitSQLBatches(script)) {
        if (sqlLog) sqlLog->LogText(batch);
        if (!ExecuteSQL(batch)) return false;
    }
    return true;
}

bool TZelDatabaseInstaller::RunInstallationScript(const QString& name, IZelLog* sqlLog) {
    TZelTransaction transaction;
    // The && reaches Commit only when the script was found and every batch succeeded.
    return runNamedScript(InstallationScript(name), sqlLog) && transaction.Commit();
}

bool TZelDatabaseInstaller::InstallStructureSteps(const QList<TZelStructureStep>& steps, IZelLog* sqlLog) {
    TZelTransaction transaction;
    for (const TZelStructureStep& step : steps) {
        // Each step's script is followed at once by its version row, in the same transaction: for
        // steps A, B the order is A's script, A's row, B's script, B's row. Any failure stops the
        // remaining steps and skips the commit.
        if (!runNamedScript(UpgradeScript(step.Script), sqlLog)) return false;
        if (!ExecuteSQLFormat(QStringLiteral("select UpdateVersionInfo(%d,1,%d,%d)"), step.StructureCode, step.Major,
                              step.Minor))
            return false;
    }
    return transaction.Commit();
}

bool TZelDatabaseInstaller::CreateRoles(const TZelDatabaseLogins& logins) {
    const QString script = CreateRolesScript(logins);
    // An empty script means a verifier could not be computed; nothing runs. No sqlLog is passed,
    // so the script is never logged.
    return !script.isEmpty() && RunScript(script);
}

bool TZelDatabaseInstaller::RunInTransaction(const QString& dsn, const QString& login, const QString& password,
                                             const std::function<bool()>& work) {
    // Declaration order matters: the connection guard is built first and destroyed last, so the
    // selection and the transaction end while the connection is still open.
    const TZelAlternateConnectionOpen connection(dsn, login, password);
    if (!connection.Open()) return false;
    const TZelAlternateConnection selected;
    TZelTransaction transaction;
    return work() && transaction.Commit();
}
