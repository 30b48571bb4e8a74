#pragma once
// Runs build/bin/lokra-mobile-sim on a free port for one test and talks to
// its admin endpoints. Needs a QCoreApplication (QtTestApplication.cpp).
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class TLokraMobileSimProcess {
public:
    // Starts the simulator with the extra arguments; raises std::runtime_error when it does not come up.
    explicit TLokraMobileSimProcess(const QStringList& arguments = {});
    ~TLokraMobileSimProcess();

    quint16 Port() const { return mPort; }
    QString HostName() const;  // "http://127.0.0.1:<port>", as the host-name setting takes it
    QString RequestLogFile() const { return mFolder.filePath(QStringLiteral("requests.jsonl")); }

    QJsonArray Requests();  // GET /admin/requests
    QJsonObject State();    // GET /admin/state
    void Configure(const QJsonObject& config);  // POST /admin/config; raises when refused
    // Whether a call of the operation has come in, answered or not. Read from
    // the request log, without an event loop: safe while a call waits.
    bool Received(const QString& operation) const;

private:
    QByteArray admin(const QByteArray& method, const QString& path, const QByteArray& body = QByteArray());

    QTemporaryDir mFolder;
    QProcess mProcess;
    quint16 mPort = 0;
};

// A port on 127.0.0.1 where nothing listens (taken and released at once).
quint16 ClosedLocalPort();
