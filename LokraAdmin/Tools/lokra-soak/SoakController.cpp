/*
 * Runs the soak from the controller's side. It starts a private PostgreSQL cluster, then installs,
 * upgrades and fills the demo data with lokra-db. Next it starts lokra-mobile-sim with a plan of
 * failures and then the given number of worker processes of this same executable. While they work
 * it ends one random worker connection every two to five seconds and restarts the server once,
 * past half the time. When the workers are done it compares reading statuses before and after with
 * the Kvarn rows, the new sync-log entries and the workers' journals, and counts the locks, login
 * rows and connections the workers left. Every child process gets the environment built by
 * environment(), which points ODBC at files in a temporary folder.
 */
#include "LokraAdmin/Tools/lokra-soak/SoakController.h"

#include "LokraAdmin/Tools/lokra-db/PgCluster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
// Flushes after each line so the progress shows at once, even when stdout is a pipe.
void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Helper programs are looked up beside this executable, not on PATH; a missing one makes the start
// fail and run() reports it.
QString program(const QString& name) { return QCoreApplication::applicationDirPath() + u'/' + name; }

// True when the file opened truncated and the write returned no error.
bool writeFile(const QString& name, const QString& text) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// The data sources Lokra and Kvarn on the soak's cluster, for every process it starts.
QProcessEnvironment environment(const TPgCluster& cluster, const QString& folder) {
    // One data-source section per name: %1 is the name, %2 the cluster's port and %3 the database,
    // so Lokra maps to database lokra and Kvarn to kvarn on the same server.
    const QString dataSource = QStringLiteral(
        "[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\n"
        "Database=%3\nUseDeclareFetch=1\nFetch=1000\n\n");
    writeFile(folder + QStringLiteral("/odbc.ini"),
              QStringLiteral("[ODBC Data Sources]\nLokra=PostgreSQL Unicode\nKvarn=PostgreSQL Unicode\n\n") +
                  dataSource.arg(QStringLiteral("Lokra")).arg(cluster.Port()).arg(QStringLiteral("lokra")) +
                  dataSource.arg(QStringLiteral("Kvarn")).arg(cluster.Port()).arg(QStringLiteral("kvarn")));
    writeFile(folder + QStringLiteral("/odbcinst.ini"),
              QStringLiteral("[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n"));
    // Starts from the system environment so PATH and the rest stay. ODBCINI then names the file
    // with the data sources, and ODBCSYSINI names the folder that holds odbcinst.ini.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ODBCINI"), folder + QStringLiteral("/odbc.ini"));
    env.insert(QStringLiteral("ODBCSYSINI"), folder);
    // Each entry is NAME=VALUE. The name is cut at the first '=' and the value keeps everything
    // after it, so a value that itself contains '=' survives whole.
    for (const QString& variable : cluster.SuperuserEnvironment())
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    // Set after the cluster's variables, so it overrides any database those name.
    env.insert(QStringLiteral("PGDATABASE"), QStringLiteral("postgres"));
    env.remove(QStringLiteral("PGPASSFILE"));
    return env;
}

// Runs a helper to completion with stdout and stderr merged, so one readAll shows both on failure.
// Success needs it to finish within 15 minutes, not crash and exit 0; otherwise its arguments and
// output are printed and false is returned.
bool run(const QProcessEnvironment& env, const QString& name, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program(name), arguments);
    const bool done = process.waitForFinished(15 * 60 * 1000) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    if (!done)
        say(QStringLiteral("%1 %2 misslyckades:\n%3")
                .arg(name, arguments.join(u' '), QString::fromLocal8Bit(process.readAll())));
    return done;
}

// Maps each reading code to its status code. A failed query yields an empty map rather than an
// error, and the before/after comparison then sees no changes.
QHash<int, int> statuses(TPgConnection& product) {
    QHash<int, int> result;
    for (const QStringList& row :
         product.Rows(QStringLiteral("select ReadingCode, StatusCode from Reading")).value_or(QList<QStringList>()))
        result.insert(row[0].toInt(), row[1].toInt());
    return result;
}

// Readings at rsDeliveryUnconfirmed may be only those the workers could not know the outcome of.
QSet<int> journalCodes(const QString& folder, int administrators) {
    QSet<int> codes;
    for (int i = 1; i <= administrators; ++i) {
        QFile journal(folder + QStringLiteral("/journal-%1").arg(i));
        if (!journal.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : journal.readAll().split('\n'))
            if (!line.isEmpty()) codes.insert(line.split(' ').value(1).toInt());
    }
    return codes;
}

// Prints each check as OK or FEL and remembers whether any failed, so every check runs and prints
// before the exit code is decided.
class TFailures {
public:
    void Check(bool ok, const QString& what) {
        say(QStringLiteral("%1 %2").arg(ok ? QStringLiteral("OK  ") : QStringLiteral("FEL "), what));
        mFailed = mFailed || !ok;
    }
    bool Failed() const { return mFailed; }

private:
    bool mFailed = false;
};
}  // namespace

// Returns 2 when the setup fails (cluster, a lokra-db step or the simulator start), 1 when any
// check fails, and 0 otherwise.
int RunSoak(const TSoakOptions& options) {
    std::unique_ptr<TPgCluster> cluster;
    try {
        // The cluster's construction throwing stops the soak with 2 after showing the message.
        cluster = std::make_unique<TPgCluster>();
    } catch (const std::exception& e) {
        say(QStringLiteral("lokra-soak: %1").arg(QString::fromLocal8Bit(e.what())));
        return 2;
    }
    // Holds the ODBC files, the workers' logs and their journals. As a local of this function it
    // outlives every child process started here.
    QTemporaryDir folder;
    const QProcessEnvironment env = environment(*cluster, folder.path());
    say(QStringLiteral("Kluster på port %1; demodata (skala %2) installeras").arg(cluster->Port()).arg(options.Scale));
    // install, upgrade and demo run in that order, each only if the one before succeeded.
    if (!run(env, QStringLiteral("lokra-db"), {QStringLiteral("install")}) ||
        !run(env, QStringLiteral("lokra-db"), {QStringLiteral("upgrade")}) ||
        !run(env, QStringLiteral("lokra-db"),
             {QStringLiteral("demo"), QStringLiteral("--scale"), QString::number(options.Scale)}))
        return 2;

    TPgConnection product(cluster->SuperuserParameters(QStringLiteral("lokra")));
    // The snapshot taken before any worker starts: only readings whose status differs from it at
    // the end are judged.
    const QHash<int, int> before = statuses(product);
    // Sync-log entries above this code are the ones written during the run; the value is 0 when
    // the table is empty.
    const int lastSyncLog = product.Value(QStringLiteral("select coalesce(max(SyncLogCode), 0) from SyncLog")).toInt();
    // A counter that has readings at status 7, the status the workers' send command picks from. It
    // is handed to the simulator to refuse; when the value is empty no refusal is planned.
    const QString refusedCounter =
        product.Value(QStringLiteral("select min(CounterCode) from Reading where StatusCode=7"));

    // The simulator, with its plan: drops, stalls, lost answers and one refused counter.
    QProcess simulator;
    simulator.setProcessEnvironment(env);
    // Port 0 lets the simulator choose its port, which it must print as its first line on stdout.
    QStringList simulatorArguments{QStringLiteral("--port"),        QStringLiteral("0"),
                                   QStringLiteral("--dsn"),         QStringLiteral("Kvarn"),
                                   QStringLiteral("--product-dsn"), QStringLiteral("Lokra")};
    // Each rule goes to the simulator as its own --fail argument.
    for (const char* rule : {"drop:LokraSaveCounterReadingNormal:5", "drop-after:LokraSaveCounterReadingNormal:9",
                             "stall:LokraSaveCounterReadingNormal:14", "fault:LokraBeginSaveCounterReadings:7",
                             "drop-after:LokraEndSaveCounterReadings:11", "drop-after:LokraSaveCounterReadingNormal:25",
                             "drop:*:40", "drop-after:LokraSaveCounterReadingNormal:60", "stall:*:90"})
        simulatorArguments << QStringLiteral("--fail") << QString::fromLatin1(rule);
    if (!refusedCounter.isEmpty()) simulatorArguments << QStringLiteral("--refuse-counter") << refusedCounter;
    simulator.start(program(QStringLiteral("lokra-mobile-sim")), simulatorArguments);
    // Waits up to 30 s for the first output; without it the simulator counts as not started and
    // its stderr is shown.
    if (!simulator.waitForReadyRead(30000)) {
        say(QStringLiteral("lokra-soak: lokra-mobile-sim startade inte: ") +
            QString::fromLocal8Bit(simulator.readAllStandardError()));
        return 2;
    }
    const QString service = QStringLiteral("http://127.0.0.1:") + QString::fromUtf8(simulator.readLine()).trimmed();

    say(QStringLiteral("%1 administratörer i %2 s").arg(options.Administrators).arg(options.Seconds));
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 1; i <= options.Administrators; ++i) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessEnvironment(env);
        // Its log (the database layer's detail) in a file: a full pipe would stop it.
        worker->setStandardErrorFile(folder.filePath(QStringLiteral("administrator-%1.log").arg(i)));
        // Starts this same executable with --worker. Its stdout stays a pipe and is read after it
        // finishes, for its figures line.
        worker->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--worker"), QString::number(i), QStringLiteral("--seconds"),
                       QString::number(options.Seconds), QStringLiteral("--journal"),
                       folder.filePath(QStringLiteral("journal-%1").arg(i)), QStringLiteral("--service"), service});
        workers.push_back(std::move(worker));
    }

    // The database's faults: a random connection of the administrators ended every few seconds, one restart half-way.
    QElapsedTimer clock;
    clock.start();
    int terminated = 0;
    bool restarted = false;
    // Each round first sleeps 2 to 5 s, so the last round may end up to 5 s after the soak's time.
    while (clock.elapsed() < qint64(options.Seconds) * 1000) {
        QThread::msleep(QRandomGenerator::global()->bounded(2000, 5000));
        // The first round past half the time restarts the server instead of ending a connection.
        // When Restart fails, restarted stays false and a later round tries again.
        if (!restarted && clock.elapsed() > qint64(options.Seconds) * 500) {
            restarted = cluster->Restart();
            say(restarted ? QStringLiteral("Servern startades om") : QStringLiteral("Servern kunde inte startas om"));
            continue;
        }
        // Opened anew each round, so the restart in between leaves no dead session here. It ends
        // at most one connection with a worker's application_name, and adds 0 when none is open.
        TPgConnection superuser(cluster->SuperuserParameters());
        terminated +=
            superuser
                .Value(QStringLiteral("select count(pg_terminate_backend(pid)) from (select pid from pg_stat_activity "
                                      "where application_name like 'lokra-soak-%' order by random() limit 1) p"))
                .toInt();
    }
    QStringList figures;
    bool workersOK = true;
    // Waits up to 3 minutes per worker. workersOK turns false for good once any worker times out,
    // crashes or exits non-zero.
    for (std::size_t i = 0; i < workers.size(); ++i) {
        QProcess& worker = *workers[i];
        workersOK = worker.waitForFinished(180000) && worker.exitStatus() == QProcess::NormalExit &&
                    worker.exitCode() == 0 && workersOK;
        // The worker's own figures, e.g. 'administratör 2: commands 410 failed 3 lost 7 memory
        // 51200 53120'.
        figures << QStringLiteral("administratör %1: %2")
                       .arg(i + 1)
                       .arg(QString::fromUtf8(worker.readAllStandardOutput()).trimmed());
        // A worker still running after the wait is killed, so it does not outlive the cluster and
        // the folder.
        if (worker.state() != QProcess::NotRunning) worker.kill();
        // What a worker logged is the database layer's detail; shown only when it did not finish.
        if (!workersOK) {
            QFile log(folder.filePath(QStringLiteral("administrator-%1.log").arg(i + 1)));
            if (log.open(QIODevice::ReadOnly)) figures << QString::fromLocal8Bit(log.readAll()).right(2000);
        }
    }
    // Stopped only after all workers, since they call the service until their end.
    simulator.terminate();
    simulator.waitForFinished(10000);

    say(QStringLiteral("Avslutade förbindelser: %1; omstart: %2")
            .arg(terminated)
            .arg(restarted ? QStringLiteral("ja") : QStringLiteral("nej")));
    for (const QString& line : figures)
        say(line);

    // The checks, on fresh sessions.
    TPgConnection lokra(cluster->SuperuserParameters(QStringLiteral("lokra")));
    TPgConnection kvarn(cluster->SuperuserParameters(QStringLiteral("kvarn")));
    const QHash<int, int> after = statuses(lokra);
    QSet<QString> kvarnRows;
    // Kvarn rows keyed as 'counter date', the same form the grouping query builds, so a reading's
    // group can be looked up directly.
    for (const QStringList& row :
         kvarn.Rows(QStringLiteral("select CounterCode, ReadingDate::date from CounterReading"))
             .value_or(QList<QStringList>()))
        kvarnRows.insert(row[0] + u' ' + row[1]);
    // New deliveries per counter and day, and the readings that may account for them.
    struct TGroup {
        // The largest count of new sync-log entries that any one reading of the group has.
        int Deliveries = 0;
        // How many readings of the group moved to status 8 or 99 during the run.
        int Delivered = 0;
    };
    QHash<QString, TGroup> groups;
    QHash<int, QString> groupOf;
    // For each reading: its code, its 'counter date' group key, and how many distinct sync-log
    // entries above lastSyncLog name it.
    const QString rowsSql = QStringLiteral(
                                "select r.ReadingCode, r.CounterCode || ' ' || r.ReadingDate::date, "
                                "(select count(distinct s.SyncLogCode) from SyncLogReading s where "
                                "s.ReadingCode=r.ReadingCode and s.SyncLogCode>%1) "
                                "from Reading r")
                                .arg(lastSyncLog);
    for (const QStringList& row : lokra.Rows(rowsSql).value_or(QList<QStringList>())) {
        const int code = row[0].toInt();
        groupOf.insert(code, row[1]);
        TGroup& group = groups[row[1]];
        // The maximum across the group, not the sum: readings with 1 and 0 new entries give 1.
        group.Deliveries = std::max(group.Deliveries, row[2].toInt());
        const int was = before.value(code), now = after.value(code);
        // Counts only a reading whose status changed and ended at 8 or 99.
        if (was != now && (now == 8 || now == 99)) ++group.Delivered;
    }
    int delivered = 0, unconfirmed = 0, missing = 0, doubled = 0, unexplained = 0;
    const QSet<int> doubts = journalCodes(folder.path(), options.Administrators);
    // Only readings whose status changed are judged; a reading absent before has status 0 there by
    // value()'s default.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) == it.value()) continue;
        const QString group = groupOf.value(it.key());
        if (it.value() == 8) {
            ++delivered;
            // At status 8, a reading counts as missing when its counter and day has no Kvarn row,
            // or when no reading of its group has a new sync-log entry.
            if (!kvarnRows.contains(group) || groups.value(group).Deliveries < 1) ++missing;
        } else if (it.value() == 99) {
            ++unconfirmed;
            // At status 99, the reading must appear in some worker's journal, as an 'unconfirmed'
            // or a 'doubt' line.
            if (!doubts.contains(it.key())) ++unexplained;
        }
    }
    // A group counts as doubled when its new sync-log entries exceed its moved readings, with at
    // least 1 always allowed. For example, 2 entries with 1 moved reading is doubled, 2 with 2 is
    // not, and 1 with 0 is not.
    for (const TGroup& group : groups)
        if (group.Deliveries > std::max(1, group.Delivered)) ++doubled;

    TFailures checks;
    checks.Check(workersOK, QStringLiteral("alla administratörer arbetade till slutet"));
    checks.Check(missing == 0,
                 QStringLiteral("%1 avläsningar fick status 8; %2 saknar sin rad i Kvarn eller sin synklogg")
                     .arg(delivered)
                     .arg(missing));
    checks.Check(doubled == 0, QStringLiteral("%1 avläsningar levererades två gånger").arg(doubled));
    checks.Check(unexplained == 0,
                 QStringLiteral("%1 avläsningar fick status 99; %2 av dem utan ett svar som gick förlorat")
                     .arg(unconfirmed)
                     .arg(unexplained));
    // Counted only for users whose login name begins with 'soak', the prefix every worker's user
    // has.
    const int locks = lokra
                          .Value(QStringLiteral("select count(*) from ZelLock l join ZelUser u on u.ZelUserID=l.UserID "
                                                "where u.LoginName like 'soak%'"))
                          .toInt();
    const int logins =
        lokra
            .Value(QStringLiteral("select count(*) from ZelLoggedInUser l join ZelUser u on u.ZelUserID=l.AUserID "
                                  "where u.LoginName like 'soak%'"))
            .toInt();
    checks.Check(locks == 0, QStringLiteral("%1 postlås kvar").arg(locks));
    checks.Check(logins == 0, QStringLiteral("%1 inloggningsrader kvar").arg(logins));
    // Taken after every worker has exited or been killed, so any session still carrying a worker's
    // application_name counts here.
    const int connections =
        lokra.Value(QStringLiteral("select count(*) from pg_stat_activity where application_name like 'lokra-soak-%'"))
            .toInt();
    checks.Check(connections == 0, QStringLiteral("%1 förbindelser från administratörerna kvar").arg(connections));
    return checks.Failed() ? 1 : 0;
}
