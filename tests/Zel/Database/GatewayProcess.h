#pragma once
// Runs build/bin/lokra-db-gateway for a test: on a free port (or the port
// it had, when started again), serving a test database's data source (its
// DSN()) as the tests' login, and checking its users there.
#include "tests/support/TestDatabase.h"

#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Writes the gateway's configuration for database into folder (readable by
// its owner alone), with the [Gateway] settings given; the file's path.
QString WriteGatewayConfig(const QString& folder, const TTestDatabase& database,
                           const QMap<QString, QString>& settings = {});

class TGatewayProcess {
public:
    // Raises std::runtime_error when it does not come up.
    explicit TGatewayProcess(const TTestDatabase& database, const QStringList& arguments = {},
                             const QMap<QString, QString>& settings = {});
    ~TGatewayProcess();

    quint16 Port() const { return mPort; }
    // The service's address.
    QString Url() const;
    // Kills the process at once, as a crash would, and lets this process's
    // connections to it notice (as a program's event loop does between commands).
    void Kill();
    // Starts it again on the same port.
    void Start();
    bool Running() const { return mProcess.state() == QProcess::Running; }

private:
    QStringList mArguments;
    QTemporaryDir mFolder;
    QString mConfig;
    QProcess mProcess;
    quint16 mPort = 0;
};

// A user of the program with a password, made in a database that has the
// ZelUser table (at least ZelUserID, LoginName, DisableLogin, PasswordType,
// Password); the id.
int AddRemoteUser(const TTestDatabase& database, const QString& login, const QString& password, bool disabled = false);
