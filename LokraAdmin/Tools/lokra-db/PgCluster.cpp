/*
 * Builds a throwaway PostgreSQL cluster. It makes a private folder and picks a free loopback port.
 * It runs initdb, appends its own settings to postgresql.conf, and starts the server with pg_ctl,
 * throwing on any failure. When the process is root, every server program runs as postgres through
 * runuser, and the folder is handed to that account first. Start, Stop and Restart all go through
 * pgctl with the same data folder and log file. The destructor stops the server before removing
 * the folder.
 */
#include "LokraAdmin/Tools/lokra-db/PgCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {
QString pgBin() {
    const QString configured = qEnvironmentVariable("LOKRA_PGBIN");
    // LOKRA_PGBIN, when set, replaces the fixed folder of the server programs.
    return configured.isEmpty() ? QStringLiteral("/usr/lib/postgresql/15/bin") : configured;
}

bool root() { return geteuid() == 0; }

// Runs a server program, as postgres when this process is root.
bool runServerProgram(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    // "/" is a folder any account can enter, including postgres when runuser switches to it.
    process.setWorkingDirectory(QStringLiteral("/"));
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (root())
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                             QStringLiteral("--"), pgBin() + u'/' + program} +
                                                     arguments);
    else process.start(pgBin() + u'/' + program, arguments);
    // The wait is 120 seconds. Output is read even after a timeout, but only a normal exit with
    // code 0 counts as success.
    const bool finished = process.waitForFinished(120000);
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname reports. The socket is
// closed before the port is returned, and the result is 0 when binding or the lookup fails.
int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}
}  // namespace

TPgCluster::TPgCluster() {
    // mkdtemp replaces XXXXXX in the buffer itself, so folder then holds the real path.
    QByteArray folder = QByteArrayLiteral("/var/tmp/lokra-cluster-XXXXXX");
    if (!mkdtemp(folder.data())) throw std::runtime_error("no folder for a cluster");
    mFolder = QString::fromLocal8Bit(folder);
    // As root, the folder goes to postgres because the server programs then run as that account
    // and must write in it.
    if (root()) {
        const passwd* postgres = getpwnam("postgres");
        if (!postgres || chown(folder.constData(), postgres->pw_uid, postgres->pw_gid) != 0)
            throw std::runtime_error("the cluster's folder cannot be given to postgres");
    }
    mPort = freePort();
    QString output;
    const QString data = mFolder + QStringLiteral("/data");
    // The superuser is trusted over the local socket, and TCP logins need a SCRAM password.
    if (!runServerProgram(QStringLiteral("initdb"),
                          {QStringLiteral("-D"), data, QStringLiteral("-U"), Superuser(),
                           QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                           QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                          &output))
        throw std::runtime_error(("initdb failed: " + output).toStdString());
    // PostgreSQL takes the last setting for a name in postgresql.conf, so these appended lines
    // override initdb's. The durability settings are off because the cluster is removed with the
    // object.
    const QString settings =
        QStringLiteral(
            "port = %1\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '%2'\n"
            "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\nmax_connections = 100\n")
            .arg(mPort)
            .arg(mFolder);
    // tee writes the file as the account it runs as: postgres when root, because initdb made the
    // file as postgres.
    QProcess append;
    append.setProcessChannelMode(QProcess::MergedChannels);
    if (root())
        append.start(QStringLiteral("runuser"),
                     {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), QStringLiteral("tee"),
                      QStringLiteral("-a"), data + QStringLiteral("/postgresql.conf")});
    else append.start(QStringLiteral("tee"), {QStringLiteral("-a"), data + QStringLiteral("/postgresql.conf")});
    append.write(settings.toUtf8());
    append.closeWriteChannel();
    append.waitForFinished();
    if (!Start()) throw std::runtime_error("the cluster does not start");
}

// The server is stopped before its data folder is removed.
TPgCluster::~TPgCluster() {
    Stop();
    QDir(mFolder).removeRecursively();
}

// With -w, pg_ctl waits for the start or stop to finish, for up to 60 seconds. The server log lies
// beside the data folder, not in it.
bool TPgCluster::pgctl(const QStringList& arguments) const {
    return runServerProgram(QStringLiteral("pg_ctl"),
                            QStringList{QStringLiteral("-D"), mFolder + QStringLiteral("/data"), QStringLiteral("-l"),
                                        mFolder + QStringLiteral("/server.log"), QStringLiteral("-w"),
                                        QStringLiteral("-t"), QStringLiteral("60")} +
                                arguments);
}

bool TPgCluster::Start() { return pgctl({QStringLiteral("start")}); }
bool TPgCluster::Stop() {
    // A cluster that is not running counts as stopped without calling pg_ctl.
    return !Running() || pgctl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
}
bool TPgCluster::Restart() { return pgctl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("restart")}); }
// Whether the server runs is judged only by postmaster.pid in the data folder.
bool TPgCluster::Running() const { return QFile::exists(mFolder + QStringLiteral("/data/postmaster.pid")); }

TPgConnectionParameters TPgCluster::SuperuserParameters(const QString& database) const {
    TPgConnectionParameters parameters;
    parameters.Database = database;
    // libpq treats a host that begins with "/" as the folder of a Unix socket, so this connects
    // over the socket.
    parameters.Host = mFolder;
    parameters.Port = QString::number(mPort);
    parameters.User = Superuser();
    return parameters;
}

QStringList TPgCluster::SuperuserEnvironment() const {
    return {QStringLiteral("PGHOST=") + mFolder, QStringLiteral("PGPORT=") + QString::number(mPort),
            QStringLiteral("PGUSER=") + Superuser()};
}
