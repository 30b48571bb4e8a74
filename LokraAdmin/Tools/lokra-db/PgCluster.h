#pragma once
// A PostgreSQL cluster of its own, for work that stops or restarts its
// server (the tests of lost connections, lokra-soak): a new data folder
// under /var/tmp, a free port on 127.0.0.1 and its socket in the data
// folder; removed with the object. Its superuser reaches it over the socket
// without a password; every other role logs in over TCP with its password.
// The server refuses to run as root: root runs it as the account postgres.
#include "LokraAdmin/Tools/lokra-db/PgConnection.h"

#include <QString>
#include <QStringList>

class TPgCluster {
public:
    // Makes and starts the cluster; throws std::runtime_error when it cannot.
    TPgCluster();
    ~TPgCluster();
    TPgCluster(const TPgCluster&) = delete;
    TPgCluster& operator=(const TPgCluster&) = delete;

    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Port() const { return mPort; }
    const QString& SocketFolder() const { return mFolder; }
    static QString Superuser() { return QStringLiteral("lokra_cluster"); }
    // The superuser's session parameters (over the socket).
    TPgConnectionParameters SuperuserParameters(const QString& database = QStringLiteral("postgres")) const;
    // Environment of a process that administers the cluster as its superuser (PGHOST, PGPORT, PGUSER).
    QStringList SuperuserEnvironment() const;

    // pg_ctl's start, stop and restart (fast shutdown); false when it failed.
    bool Start();
    bool Stop();
    bool Restart();
    bool Running() const;

private:
    bool pgctl(const QStringList& arguments) const;

    QString mFolder;
    int mPort = 0;
};
