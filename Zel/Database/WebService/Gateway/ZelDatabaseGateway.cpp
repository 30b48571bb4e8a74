#include "Zel/Database/WebService/Gateway/ZelDatabaseGateway.h"

#include "Zel/Services/ZelHttpRequestLimit.h"
#include "Zel/Services/ZelSoapEnvelope.h"
#include "Zel/Services/ZelWsdl.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>

namespace {
using TStatus = QHttpServerResponder::StatusCode;
const QByteArray kXml = QByteArrayLiteral("text/xml; charset=utf-8");

QByteArray header(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return QByteArray();
}

QByteArray readFile(const QString& name, QString& error) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Kan inte läsa %1: %2").arg(name, file.errorString());
        return QByteArray();
    }
    return file.readAll();
}
}  // namespace

TZelDatabaseGateway::TZelDatabaseGateway(TZelDatabaseWebServicesServer& service, const QString& servicePath,
                                         std::chrono::milliseconds idleCheck)
    : mService(service), mServicePath(servicePath.startsWith(u'/') ? servicePath : u'/' + servicePath) {
    QObject::connect(&mIdleCheck, &QTimer::timeout, this, [this] { mService.EndIdleSessions(); });
    mIdleCheck.start(idleCheck);
}

quint16 TZelDatabaseGateway::Listen(const QHostAddress& address, quint16 port, const QString& certificateFile,
                                    const QString& keyFile, QString& error) {
    QTcpServer* listener = nullptr;
    if (certificateFile.isEmpty() != keyFile.isEmpty()) {
        error = QStringLiteral("Ange både certifikat och nyckel");
        return 0;
    }
    if (!certificateFile.isEmpty()) {
        const QByteArray certificate = readFile(certificateFile, error), key = readFile(keyFile, error);
        if (!error.isEmpty()) return 0;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificateChain(QSslCertificate::fromData(certificate, QSsl::Pem));
        configuration.setPrivateKey(QSslKey(key, QSsl::Rsa, QSsl::Pem));
        if (configuration.localCertificate().isNull() || configuration.privateKey().isNull())
            configuration.setPrivateKey(QSslKey(key, QSsl::Ec, QSsl::Pem));
        if (configuration.localCertificate().isNull() || configuration.privateKey().isNull()) {
            error = QStringLiteral("Certifikatet eller nyckeln kan inte läsas");
            return 0;
        }
        auto* https = new TZelHttpsListener(this);
        https->setSslConfiguration(configuration);
        listener = https;
        mTls = true;
    } else if (!address.isLoopback()) {
        // Sessions carry passwords and keys: in plain text they stay on this machine.
        error = QStringLiteral("Utan TLS (certifikat och nyckel) lyssnar gatewayen bara på loopback-adresser");
        return 0;
    } else {
        listener = new TZelHttpListener(this);
    }
    if (!listener->listen(address, port)) {
        error = listener->errorString();
        delete listener;
        return 0;
    }
    bind(listener);
    return listener->serverPort();
}

bool TZelDatabaseGateway::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    TZelHttpRequestLimit::RequestRead(socket);
    const QUrl url = request.url();
    if (request.method() == QHttpServerRequest::Method::Get &&
        (url.path().contains(QStringLiteral("wsdl"), Qt::CaseInsensitive) ||
         url.query().contains(QStringLiteral("wsdl"), Qt::CaseInsensitive))) {
        const QByteArray host = header(request, QByteArrayLiteral("Host"));
        const QString address = (mTls ? QStringLiteral("https://") : QStringLiteral("http://")) +
                                QString::fromLatin1(host.isEmpty() ? url.authority().toLatin1() : host) + mServicePath;
        makeResponder(request, socket)
            .write(WriteWsdl(ZelDatabaseWebServicesNamespace(), QStringLiteral("IZelDatabaseWebServicesservice"),
                             QStringLiteral("IZelDatabaseWebServicesPort"), address),
                   kXml);
        return true;
    }
    if (url.path() != mServicePath) return false;
    QHttpServerResponder responder = makeResponder(request, socket);
    if (request.method() != QHttpServerRequest::Method::Post) {
        responder.write(TStatus::MethodNotAllowed);
        return true;
    }
    try {
        const TZelSoapMessage message = ReadSoapEnvelope(request.body());
        if (message.IsFault) throw EZelSoapError(EZelSoapError::TKind::Fault, QStringLiteral("En fråga är inget fel"),
                                                 QStringLiteral("soap:Client"), QStringLiteral("En fråga är inget fel"));
        const TZelSoapValue answer = mService.Handle(message.Body, header(request, ZelSessionKeyHeader),
                                                     header(request, ZelRequestNumberHeader).toULongLong());
        responder.write(WriteSoapEnvelope(ZelDatabaseWebServicesNamespace(), answer), kXml);
    } catch (const EZelSoapError& e) {
        const bool fault = e.Kind() == EZelSoapError::TKind::Fault;
        responder.write(WriteSoapFault({fault ? e.FaultCode() : QStringLiteral("soap:Client"),
                                        fault ? e.FaultString() : e.Message(), QString()}),
                        kXml, TStatus::InternalServerError);
    } catch (const std::exception& e) {
        responder.write(WriteSoapFault({QStringLiteral("soap:Server"), QString::fromUtf8(e.what()), QString()}), kXml,
                        TStatus::InternalServerError);
    }
    return true;
}

void TZelDatabaseGateway::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QByteArrayLiteral("Finns inte\n"), QByteArrayLiteral("text/plain"),
                                         TStatus::NotFound);
}
