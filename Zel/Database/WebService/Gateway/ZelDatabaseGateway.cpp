/*
 * Serves the database web service over HTTP, or over HTTPS when given a certificate and key.
 * Listen creates a listener with the limits built in the constructor, and handleRequest answers
 * WSDL requests itself and passes each SOAP post to the gateway server. missingHandler answers
 * everything else with 404. Answers go straight to the socket, possibly later through the server's
 * reply callback. The body size allowed is chosen from the raw header: requests carrying a known
 * session key get the SOAP maximum, others the configured sessionless limit.
 */
#include "Zel/Database/WebService/Gateway/ZelDatabaseGateway.h"

#include "Zel/Services/ZelHttpRequestLimit.h"
#include "Zel/Services/ZelSoapEnvelope.h"
#include "Zel/Services/ZelWsdl.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>

namespace {
const QByteArray kXml = QByteArrayLiteral("text/xml; charset=utf-8");

// The first header matching case-insensitively wins; a missing one gives an empty array.
QByteArray header(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return QByteArray();
}

// The value of a header in a request's raw header (its lines without the blank one).
QByteArray rawHeader(const QByteArray& head, const QByteArray& name) {
    // Lines are split on LF only, and trimming removes the CR. A line with no colon, or with one
    // at position 0, is skipped.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// On failure error is set and an empty array is returned. On success error is left alone, so after
// two reads it holds the last failure, if any.
QByteArray readFile(const QString& name, QString& error) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Kan inte läsa %1: %2").arg(name, file.errorString());
        return QByteArray();
    }
    return file.readAll();
}

// Writes an answer to a request read from socket, whenever it is ready; the
// connection then waits for the next request, unless the client asked to close it.
void writeAnswer(QTcpSocket* socket, const QByteArray& status, const QByteArray& type, const QByteArray& body,
                 bool close) {
    // Content-Length always comes from the body, so an empty body, as for 405, sends zero.
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                  QByteArray::number(body.size()) + (close ? "\r\nConnection: close" : "") + "\r\n\r\n");
    socket->write(body);
    TZelHttpRequestLimit::ResponseWritten(socket);
    if (close) socket->disconnectFromHost();
}
}  // namespace

TZelDatabaseGateway::TZelDatabaseGateway(TZelGatewayServer& server, const QString& servicePath)
    : mServer(server), mServicePath(servicePath.startsWith(u'/') ? servicePath : u'/' + servicePath) {
    const TZelGatewayLimits& limits = server.Config().Limits;
    auto http = std::make_shared<TZelHttpLimits>();
    // The server is captured by reference, so it must outlive these limits; the sessionless limit
    // is copied now.
    http->MaxBody = [&server, withoutSession = limits.MaxRequestWithoutSession](const QByteArray& head) {
        return server.IsSessionKey(rawHeader(head, ZelSessionKeyHeader)) ? SoapMaxMessageSize : withoutSession;
    };
    http->HeaderTimeout = limits.HeaderTimeout;
    http->BodyTimeout = limits.BodyTimeout;
    http->IdleTimeout = limits.IdleConnectionTimeout;
    http->MaxConnections = limits.MaxConnections;
    http->MaxConnectionsPerAddress = limits.MaxConnectionsPerAddress;
    mLimits = std::move(http);
}

quint16 TZelDatabaseGateway::Listen(const QHostAddress& address, quint16 port, const QString& certificateFile,
                                    const QString& keyFile, QString& error) {
    QTcpServer* listener = nullptr;
    // Giving only one of the two files is refused; giving neither means plain HTTP.
    if (certificateFile.isEmpty() != keyFile.isEmpty()) {
        error = QStringLiteral("Ange både certifikat och nyckel");
        return 0;
    }
    if (!certificateFile.isEmpty()) {
        // Both files are read before error is checked, so a failure of either stops here.
        const QByteArray certificate = readFile(certificateFile, error), key = readFile(keyFile, error);
        if (!error.isEmpty()) return 0;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificateChain(QSslCertificate::fromData(certificate, QSsl::Pem));
        // The key is tried as RSA first and then as EC. A certificate that cannot be read is not
        // retried and ends with the error below.
        configuration.setPrivateKey(QSslKey(key, QSsl::Rsa, QSsl::Pem));
        if (configuration.localCertificate().isNull() || configuration.privateKey().isNull())
            configuration.setPrivateKey(QSslKey(key, QSsl::Ec, QSsl::Pem));
        if (configuration.localCertificate().isNull() || configuration.privateKey().isNull()) {
            error = QStringLiteral("Certifikatet eller nyckeln kan inte läsas");
            return 0;
        }
        auto* https = new TZelHttpsListener(this);
        https->setSslConfiguration(configuration);
        https->SetLimits(mLimits);
        listener = https;
        mTls = true;
    } else if (!address.isLoopback()) {
        // Sessions carry passwords and keys: in plain text they stay on this machine.
        error = QStringLiteral("Utan TLS (certifikat och nyckel) lyssnar gatewayen bara på loopback-adresser");
        return 0;
    } else {
        auto* http = new TZelHttpListener(this);
        http->SetLimits(mLimits);
        listener = http;
    }
    // A listener that cannot listen returns its own error text and is deleted before bind.
    if (!listener->listen(address, port)) {
        error = listener->errorString();
        delete listener;
        return 0;
    }
    // Hands the listening socket to the HTTP server, which then calls handleRequest for each
    // request read.
    bind(listener);
    return listener->serverPort();
}

// True means this gateway answered or will answer; false leaves the request to missingHandler.
bool TZelDatabaseGateway::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    TZelHttpRequestLimit::RequestRead(socket);
    const QUrl url = request.url();
    // Only an explicit Connection: close closes after the answer; no header or any other value
    // keeps the connection open.
    const bool close = header(request, QByteArrayLiteral("Connection")).compare("close", Qt::CaseInsensitive) == 0;
    // Any GET whose path or query mentions wsdl, in any case, gets the description, whatever its
    // path.
    if (request.method() == QHttpServerRequest::Method::Get &&
        (url.path().contains(QStringLiteral("wsdl"), Qt::CaseInsensitive) ||
         url.query().contains(QStringLiteral("wsdl"), Qt::CaseInsensitive))) {
        const QByteArray host = header(request, QByteArrayLiteral("Host"));
        // The advertised address combines this gateway's scheme, the Host header (or the URL
        // authority without one) and the service path.
        const QString address = (mTls ? QStringLiteral("https://") : QStringLiteral("http://")) +
                                QString::fromLatin1(host.isEmpty() ? url.authority().toLatin1() : host) + mServicePath;
        writeAnswer(socket, "200 OK", kXml,
                    WriteWsdl(ZelDatabaseWebServicesNamespace(), QStringLiteral("IZelDatabaseWebServicesservice"),
                              QStringLiteral("IZelDatabaseWebServicesPort"), address),
                    close);
        return true;
    }
    // Other paths are not handled here and fall through to missingHandler.
    if (url.path() != mServicePath) return false;
    if (request.method() != QHttpServerRequest::Method::Post) {
        writeAnswer(socket, "405 Method Not Allowed", "text/plain", QByteArray(), close);
        return true;
    }
    // The guarded pointer turns null if the socket is destroyed before the server replies.
    QPointer<QTcpSocket> connection(socket);
    const auto reply = [connection, close](const QByteArray& envelope, bool fault) {
        // The client may have gone while the answer was made.
        if (connection) writeAnswer(connection, fault ? "500 Internal Server Error" : "200 OK", kXml, envelope, close);
    };
    TZelSoapMessage message;
    try {
        message = ReadSoapEnvelope(request.body());
        // An incoming fault envelope is turned into a client fault, just like a parse error.
        if (message.IsFault)
            throw EZelSoapError(EZelSoapError::TKind::Fault, QStringLiteral("En fråga är inget fel"),
                                QStringLiteral("soap:Client"), QStringLiteral("En fråga är inget fel"));
    } catch (const EZelSoapError& e) {
        const bool fault = e.Kind() == EZelSoapError::TKind::Fault;
        // A Fault-kind error keeps its own code and text, and any other kind becomes soap:Client
        // with its message. Either way the answer is a fault with status 500.
        reply(WriteSoapFault({fault ? e.FaultCode() : QStringLiteral("soap:Client"),
                              fault ? e.FaultString() : e.Message(), QString()}),
              true);
        return true;
    }
    // A missing or non-numeric request number gives 0. The server answers through reply, now or
    // later.
    mServer.Handle(message.Body, header(request, ZelSessionKeyHeader),
                   header(request, ZelRequestNumberHeader).toULongLong(), socket->peerAddress(), reply);
    return true;
}

// Requests no route took get 404 with a short text, honouring Connection: close.
void TZelDatabaseGateway::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    writeAnswer(socket, "404 Not Found", "text/plain", QByteArrayLiteral("Finns inte\n"),
                header(request, QByteArrayLiteral("Connection")).compare("close", Qt::CaseInsensitive) == 0);
}
