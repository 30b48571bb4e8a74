/*
 * Runs inside one worker process. It connects both data sources under an application_name of its
 * own, logs in as a new user, then issues random commands on the demo readings until the deadline,
 * pausing 50 to 250 ms between them. Each command runs in its own TZelCommandScope; thrown errors
 * are counted and the loop goes on. After each command the connection-outage note for that command
 * is taken. Readings touched by a Kvarn delivery that lost its connection are journaled as doubts,
 * and readings the delivery report left unconfirmed are journaled too. An in-memory settings set
 * replaces the user's settings for the whole run.
 */
#include "LokraAdmin/Tools/lokra-soak/SoakWorker.h"

#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/ReadingDelivery.h"
#include "LokraAdmin/Review/ReadingInfo.h"
#include "LokraAdmin/Review/ReadingReview.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Login/ZelUserInfo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {
// The resident memory of this process, in kB.
long residentKilobytes() {
    // Reads the VmRSS line of Linux's /proc/self/status, e.g. 'VmRSS:    51200 kB' gives 51200.
    // Returns -1 when the file cannot be read or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Its own name in pg_stat_activity, so that the soak's faults find its connections.
QString dataSource(const QString& dsn, int number) {
    // application_name is passed through the connection string to the server. The controller finds
    // this worker's sessions by the prefix lokra-soak-.
    return QStringLiteral("DSN=%1;pqopt={application_name=lokra-soak-%2}").arg(dsn).arg(number);
}

class TWorker {
public:
    // Opened for append without Qt's buffer, so each line reaches the file as it is written, even
    // if the process is later killed.
    explicit TWorker(const TSoakWorkerOptions& options) : mOptions(options), mJournal(options.Journal) {
        mJournal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    }

    bool Connect() {
        const TInstallationParameters& installation = InstallationParameters();
        // Each step runs only if the one before succeeded; false from any of them makes
        // RunSoakWorker return 2.
        return CreateZelDatabase(ctODBCPrefetch) &&
               MakeDatabaseConnection(dataSource(mOptions.ProductDSN, mOptions.Number), installation.DatabaseLogin,
                                      installation.DatabasePassword) &&
               MakeAlternateDatabaseConnection(dataSource(mOptions.KvarnDSN, mOptions.Number), installation.KvarnLogin,
                                               installation.KvarnPassword);
    }

    void LogIn() {
        // The login name joins the worker's number and its process id, e.g. soak3_12345, so each
        // worker process has a user of its own under the 'soak' prefix the controller checks.
        UserInfo().CreateUser(QStringLiteral("soak%1_%2").arg(mOptions.Number).arg(QCoreApplication::applicationPid()),
                              QStringLiteral("Soak"), QString::number(mOptions.Number), QString(), QString(), false, -1,
                              QString(), -1, true);
        UserInfo().LogIn();
    }

    // One administrator's command; false when its database connection failed it.
    void Command() {
        ++mCommands;
        const TZelCommandScope command;
        QList<int> touched;
        bool delivering = false;
        try {
            delivering = work(touched);
        } catch (const EZelError&) {
            ++mFailed;
        }
        // Read after the try, so the note is taken even when the command threw. Any outage counts
        // in mLost, but doubts are written only when the connection was lost during a delivery.
        const TZelCommandConnectionNote note = ZelConnectionOutage().TakeNote(command.Command());
        if (note.Any()) ++mLost;
        // A delivery cut off by a lost connection: its status may have moved to 99 unseen.
        if (note.Lost && delivering)
            for (int code : touched)
                write(QStringLiteral("doubt %1").arg(code));
    }

    void LogOut() {
        // A lost connection comes back at the next command: try a few times.
        for (int attempt = 0; attempt < 20 && UserInfo().LoggedIn(); ++attempt) {
            const TZelCommandScope command;
            try {
                UserInfo().LogOut();
            } catch (const EZelError&) {
                QThread::msleep(500);
            }
        }
        CloseAlternateDatabaseConnection();
        CloseDatabaseConnection();
        FreeZelDatabase();
    }

    int Commands() const { return mCommands; }
    int Failed() const { return mFailed; }
    int Lost() const { return mLost; }

private:
    void write(const QString& line) { mJournal.write((line + u'\n').toUtf8()); }

    // Up to three readings of the statuses the review works on.
    std::vector<std::unique_ptr<TReadingInfo>> pick(const QString& statuses) {
        std::vector<std::unique_ptr<TReadingInfo>> infos;
        // statuses goes into the SQL as given, e.g. '2,4,6'. random() with limit 3 yields 0 to 3
        // random readings, each loaded before use.
        auto rows = OpenQueryFormat(QStringLiteral("select ReadingCode from Reading where StatusCode in (%s) "
                                                   "order by random() limit 3"),
                                    statuses);
        for (; !rows->EoF(); rows->Next()) {
            auto info = std::make_unique<TReadingInfo>();
            info->SetReadingCode(rows->DatabaseField(1)->AsInteger());
            info->Load();
            infos.push_back(std::move(info));
        }
        return infos;
    }

    // Borrowed pointers, valid only while the owning vector lives, which work() keeps in scope
    // across each call.
    static std::vector<TReadingInfo*> pointers(const std::vector<std::unique_ptr<TReadingInfo>>& infos) {
        std::vector<TReadingInfo*> all;
        for (const auto& info : infos)
            all.push_back(info.get());
        return all;
    }

    // True when the command delivers to Kvarn.
    bool work(QList<int>& touched) {
        // dice is 0 to 99: below 50 sends to Kvarn (50%), 50 to 84 approves (35%), 85 to 91
        // corrects one reading (7%), and 92 to 99 removes (8%).
        const int dice = QRandomGenerator::global()->bounded(100);
        if (dice < 50) {
            auto readings = pick(QStringLiteral("7"));
            // Recorded before the send, so a delivery cut off by a lost connection can still name
            // every reading it covered.
            for (const auto& info : readings)
                touched << info->ReadingCode();
            const TDeliveryReport report = SendReadingsToKvarn(pointers(readings));
            for (const TReadingDelivery& delivery : report.Readings)
                if (delivery.Outcome == TDeliveryOutcome::Unconfirmed)
                    write(QStringLiteral("unconfirmed %1").arg(delivery.ReadingCode));
            // True even when no reading was picked; Command then has no codes in touched to
            // journal.
            return true;
        }
        if (dice < 85) {
            auto readings = pick(QStringLiteral("2,4,6"));
            ApproveReadings(pointers(readings));
        } else if (dice < 92) {
            auto readings = pick(QStringLiteral("2,4,6"));
            if (!readings.empty()) {
                TReading& reading = readings.front()->Reading();
                // Only the first picked reading is changed, its value raised by 1.
                reading.Reading = reading.Reading + 1;
                reading.Update();
            }
        } else {
            auto readings = pick(QStringLiteral("2,4,6"));
            RemoveReadings(pointers(readings));
        }
        return false;
    }

    const TSoakWorkerOptions& mOptions;
    QFile mJournal;
    int mCommands = 0;
    int mFailed = 0;
    int mLost = 0;
};
}  // namespace

int RunSoakWorker(const TSoakWorkerOptions& options) {
    // The service's address and short waits, never the user's settings.
    auto settings = std::make_shared<TZelMemorySettings>();
    // The settings hold for as long as access lives, that is the whole run. They are the host from
    // --service, the default path and a timeout of 3.
    settings->WriteSetting(LokraWebServiceHostNameSetting().Key, options.ServiceHost);
    settings->WriteSetting(LokraWebServicePathSetting().Key, LokraWebServicePathSetting().Default);
    settings->WriteSetting(LokraWebServiceTimeoutSetting().Key, 3);
    const TZelSettingsAccessOverride access(settings);

    TWorker worker(options);
    if (!worker.Connect()) {
        std::fprintf(stderr, "lokra-soak: administrator %d cannot connect\n", options.Number);
        return 2;
    }
    {
        // Logging in needs a command scope, like every command.
        const TZelCommandScope command;
        worker.LogIn();
    }
    // Measured after connecting and logging in and again before logout, so start-up and teardown
    // fall outside the comparison.
    const long memoryAtStart = residentKilobytes();
    const QDeadlineTimer deadline(qint64(options.Seconds) * 1000);
    while (!deadline.hasExpired()) {
        worker.Command();
        QThread::msleep(QRandomGenerator::global()->bounded(50, 250));
    }
    const long memoryAtEnd = residentKilobytes();
    worker.LogOut();
    // The line the controller reads back, e.g. 'commands 410 failed 3 lost 7 memory 51200 53120'.
    // The exit code is 0 even when commands failed.
    std::printf("commands %d failed %d lost %d memory %ld %ld\n", worker.Commands(), worker.Failed(), worker.Lost(),
                memoryAtStart, memoryAtEnd);
    return 0;
}
