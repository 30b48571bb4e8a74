/*
 * Loads the SQL scripts carried in the program's resources and runs them batch by batch on the
 * current connection. ProductStructureSteps fixes the upgrade order and InstallStructureSteps
 * walks it, running each script and then recording its version, so a step runs only after every
 * earlier one succeeded. Each Install function holds a TZelTransaction and commits it only when
 * all its work succeeded. RunInTransaction opens the alternate connection, selects it and holds a
 * transaction there, then undoes all three in reverse order when it returns.
 */
#include "Zel/Database/ZelDatabaseInstaller.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelSQLBatches.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/ZelFormat.h"

#include <QFile>

namespace {
QString resourceText(const QString& path) {
    QFile file(path);
    // A resource that cannot be opened gives a null text, which runNamedScript treats as failure.
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

bool runNamedScript(const QString& text, IZelLog* sqlLog) {
    // A missing script fails the step before any SQL is sent.
    return !text.isNull() && TZelDatabaseInstaller::RunScript(text, sqlLog);
}

// Opens the alternate connection and closes it again.
class TZelAlternateConnectionOpen {
public:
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
    return resourceText(QStringLiteral(":/Zel/Database/Upgrade/Scripts/") + name + QStringLiteral(".sql"));
}

QString TZelDatabaseInstaller::InstallationScript(const QString& name) {
    return resourceText(QStringLiteral(":/Zel/Database/Install/") + name + QStringLiteral(".sql"));
}

const QList<TZelStructureStep>& TZelDatabaseInstaller::ProductStructureSteps() {
    // Structure codes as UpdateVersionInfo writes them; several steps share a code and differ only
    // in major and minor.
    constexpr int zelCommon = 3, zelACL = 9, zelStrings = 17, lokra = 18;
    // The list is built once on first call and kept; its order interleaves the structures, so a
    // LOKRA step may rely on the ZELCOMMON step before it, and reordering entries changes what
    // each script finds.
    static const QList<TZelStructureStep> steps = {
        {QStringLiteral("ZELCOMMON13"), zelCommon, 1, 3}, {QStringLiteral("ZELSTRINGS11"), zelStrings, 1, 1},
        {QStringLiteral("LOKRA11"), lokra, 1, 1},         {QStringLiteral("LOKRA12"), lokra, 1, 2},
        {QStringLiteral("LOKRA13"), lokra, 1, 3},         {QStringLiteral("LOKRA14"), lokra, 1, 4},
        {QStringLiteral("ZELCOMMON14"), zelCommon, 1, 4}, {QStringLiteral("LOKRA15"), lokra, 1, 5},
        {QStringLiteral("ZELCOMMON15"), zelCommon, 1, 5}, {QStringLiteral("LOKRA16"), lokra, 1, 6},
        {QStringLiteral("ZELCOMMON16"), zelCommon, 1, 6}, {QStringLiteral("LOKRA17"), lokra, 1, 7},
        {QStringLiteral("ZELCOMMON17"), zelCommon, 1, 7}, {QStringLiteral("LOKRA18"), lokra, 1, 8},
        {QStringLiteral("ZELCOMMON18"), zelCommon, 1, 8}, {QStringLiteral("LOKRA19"), lokra, 1, 9},
        {QStringLiteral("ZELCOMMON19"), zelCommon, 1, 9}, {QStringLiteral("LOKRA20"), lokra, 2, 0},
        {QStringLiteral("ZELCOMMON20"), zelCommon, 2, 0}, {QStringLiteral("ZELACL14"), zelACL, 1, 4},
        {QStringLiteral("LOKRA21"), lokra, 2, 1},
    };
    return steps;
}

bool TZelDatabaseInstaller::RunScript(const QString& script, IZelLog* sqlLog) {
    for (const QString& batch : SplitSQLBatches(script)) {
        if (sqlLog) sqlLog->LogText(batch);
        // Batches already run are not undone here; the enclosing transaction decides that.
        if (!ExecuteSQL(batch)) return false;
    }
    return true;
}

bool TZelDatabaseInstaller::InstallProductBaseLayer(IZelLog* sqlLog) {
    TZelTransaction transaction;
    // The script runs before Commit is reached; on failure the && skips Commit and the transaction
    // object ends uncommitted.
    return runNamedScript(InstallationScript(QStringLiteral("ProductBaseLayer")), sqlLog) && transaction.Commit();
}

bool TZelDatabaseInstaller::InstallProductDatabase(IZelLog* sqlLog) {
    TZelTransaction transaction;
    // This function's transaction encloses the ones the base layer and the steps open, so the
    // whole installation is committed or dropped as one.
    return InstallProductBaseLayer(sqlLog) && InstallStructureSteps(sqlLog) && transaction.Commit();
}

bool TZelDatabaseInstaller::InstallStructureSteps(IZelLog* sqlLog) {
    TZelTransaction transaction;
    for (const TZelStructureStep& step : ProductStructureSteps()) {
        // The first failing step returns without Commit, so none of the steps run in this call are
        // committed.
        if (!runNamedScript(UpgradeScript(step.Script), sqlLog)) return false;
        // Records the step's version right after its script, e.g. LOKRA20 runs "select
        // UpdateVersionInfo(18,1,2,0)".
        if (!ExecuteSQLFormat(QStringLiteral("select UpdateVersionInfo(%d,1,%d,%d)"), step.StructureCode, step.Major,
                              step.Minor))
            return false;
    }
    return transaction.Commit();
}

bool TZelDatabaseInstaller::InstallKvarnSchema(IZelLog* sqlLog) {
    TZelTransaction transaction;
    return runNamedScript(InstallationScript(QStringLiteral("Kvarn")), sqlLog) && transaction.Commit();
}

bool TZelDatabaseInstaller::CreateRoles(const TZelDatabaseLogins& logins) {
    // RunScript is called without a log, so the script's text is never written out.
    const QString script = CreateRolesScript(logins);
    // An empty script, when CreateRolesScript produced nothing, counts as failure.
    return !script.isEmpty() && RunScript(script);
}

bool TZelDatabaseInstaller::RunInTransaction(const QString& dsn, const QString& login, const QString& password,
                                             const std::function<bool()>& work) {
    // Declaration order matters: the connection opens first, is selected second and the
    // transaction begins last, so on return the transaction ends before the selection is restored
    // and the connection is closed.
    const TZelAlternateConnectionOpen connection(dsn, login, password);
    // Without an alternate connection, work is never called.
    if (!connection.Open()) return false;
    const TZelAlternateConnection selected;
    TZelTransaction transaction;
    return work() && transaction.Commit();
}
