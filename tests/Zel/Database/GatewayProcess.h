#pragma once
// Runs build/bin/lokra-db-gateway for a test: on a free port (or the port
// it had, when started again), checking its users in a test database with
// the tests' login, and serving that database's data source.
#include "tests/support/TestDatabase.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class TGatewayProcess {
public:
    // Raises std::runtime_error when it does not come up.
    explicit TGatewayProcess(const TTestDatabase& database, const QStringList& arguments = {});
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
    const TTestDatabase& mDatabase;
    QStringList mArguments;
    QTemporaryDir mFolder;
    QProcess mProcess;
    quint16 mPort = 0;
};

// A user of the program with a password, made in a database that has the
// ZelUser table (at least ZelUserID, LoginName, DisableLogin, PasswordType,
// Password); the id.
int AddRemoteUser(const TTestDatabase& database, const QString& login, const QString& password, bool disabled = false);
