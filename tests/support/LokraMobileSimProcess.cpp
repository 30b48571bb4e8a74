/*
 * Runs the lokra-mobile-sim program beside the test binary as a child process and learns its port
 * from the first line it prints. admin sends JSON HTTP requests to its admin endpoints and waits
 * on a local event loop. Received reads the request log the simulator writes into the object's
 * temporary folder. The process is killed on destruction.
 */
#include "tests/support/LokraMobileSimProcess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTimer>

#include <memory>
#include <stdexcept>

TLokraMobileSimProcess::TLokraMobileSimProcess(const QStringList& arguments) {
    mProcess.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/lokra-mobile-sim"));
    // Port 0 lets the simulator choose a free port and print it; the request log goes into the
    // temporary folder.
    mProcess.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--request-log"),
                                      RequestLogFile()} +
                          arguments);
    mProcess.start();
    if (!mProcess.waitForStarted(10000)) throw std::runtime_error("lokra-mobile-sim did not start");
    while (!mProcess.canReadLine() && mProcess.waitForReadyRead(10000)) {
    }
    bool ok = false;
    // A non-numeric line or port 0 throws, quoting the simulator's standard error.
    mPort = quint16(QString::fromUtf8(mProcess.readLine()).trimmed().toUInt(&ok));
    if (!ok || mPort == 0)
        throw std::runtime_error("lokra-mobile-sim gave no port: " + mProcess.readAllStandardError().toStdString());
}

TLokraMobileSimProcess::~TLokraMobileSimProcess() {
    mProcess.kill();
    mProcess.waitForFinished(10000);
}

QString TLokraMobileSimProcess::HostName() const { return QStringLiteral("http://127.0.0.1:%1").arg(mPort); }

QByteArray TLokraMobileSimProcess::admin(const QByteArray& method, const QString& path, const QByteArray& body) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(HostName() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // reply is declared after network, so it is deleted before the manager that made it.
    const std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The 10-second timer ends the wait on a hung call, and the unfinished reply is then reported
    // as an error.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
        throw std::runtime_error("lokra-mobile-sim admin " + path.toStdString() + ": " +
                                 reply->errorString().toStdString() + " " + reply->readAll().toStdString());
    return reply->readAll();
}

QJsonArray TLokraMobileSimProcess::Requests() {
    return QJsonDocument::fromJson(admin(QByteArrayLiteral("GET"), QStringLiteral("/admin/requests"))).array();
}

QJsonObject TLokraMobileSimProcess::State() {
    return QJsonDocument::fromJson(admin(QByteArrayLiteral("GET"), QStringLiteral("/admin/state"))).object();
}

void TLokraMobileSimProcess::Configure(const QJsonObject& config) {
    admin(QByteArrayLiteral("POST"), QStringLiteral("/admin/config"), QJsonDocument(config).toJson());
}

bool TLokraMobileSimProcess::Received(const QString& operation) const {
    QFile log(RequestLogFile());
    if (!log.open(QIODevice::ReadOnly)) return false;
    // Each line is one JSON object; a line that does not parse gives an empty object and never
    // matches.
    while (!log.atEnd())
        if (QJsonDocument::fromJson(log.readLine()).object().value("operation").toString() == operation) return true;
    return false;
}

quint16 ClosedLocalPort() {
    QTcpServer server;
    // Port 0 asks the system for a free port, which the server releases on return; if listening
    // fails, serverPort gives 0.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
