/*
 * Reads and writes the one part of a WSDL document the program uses: the soap:address location of
 * a named port in a named service. WsdlServiceAddress scans the markup for it.
 * FetchWsdlServiceAddress downloads the document through Qt's network classes, bounded in size and
 * time, then hands the bytes to WsdlServiceAddress; every failure becomes an EZelSoapError that
 * names the URL. WriteWsdl produces the smallest document that WsdlServiceAddress reads back to
 * the given address.
 */
#include "Zel/Services/ZelWsdl.h"

#include "Zel/Core/ZelFormat.h"
#include "Zel/Services/ZelSoapEnvelope.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {
const QString kWsdl = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString kWsdlSoap = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

// Wraps a reason as a Protocol error that names the document's URL. It is used for an oversized
// download and for any error raised while reading the fetched document.
EZelSoapError wsdlError(const QString& url, const QString& reason) {
    return EZelSoapError(EZelSoapError::TKind::Protocol,
                         Format("Tjänstebeskrivningen %s kan inte användas: %s", url, reason));
}
}  // namespace

QString WsdlServiceAddress(const QByteArray& wsdl, const QString& service, const QString& port) {
    CheckSoapMarkup(wsdl);
    QXmlStreamReader reader(wsdl);
    QString currentService, currentPort;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Nesting deeper than SoapMaxDepth stops the scan, which then ends in the not-found
            // error below.
            if (++depth > SoapMaxDepth) break;
            const QStringView name = reader.name();
            // Elements match by local name only, so any namespace prefix is accepted. The most
            // recently opened service and port names are remembered, so an address counts only
            // when both match the arguments, and the first such address wins.
            if (name == u"service") currentService = reader.attributes().value(QStringLiteral("name")).toString();
            if (name == u"port") currentPort = reader.attributes().value(QStringLiteral("name")).toString();
            if (name == u"address" && currentService == service && currentPort == port)
                return reader.attributes().value(QStringLiteral("location")).toString();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    throw EZelSoapError(EZelSoapError::TKind::Protocol, Format("den anger ingen adress för %s i %s", port, service));
}

QString FetchWsdlServiceAddress(const QString& wsdlUrl, const QString& service, const QString& port,
                                std::chrono::milliseconds timeout, const QList<QSslCertificate>& authorities) {
    QNetworkAccessManager network;
    // Redirects are not followed automatically.
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request{QUrl(wsdlUrl)};
    if (!authorities.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(authorities);
        request.setSslConfiguration(ssl);
    }
    // Declared after network, so the reply is deleted before the manager that created it.
    const std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    QByteArray document;
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        // Reads no more than one byte past the limit. With a limit of 1000 and 990 bytes held, at
        // most 11 more are taken, so crossing the limit is seen without buffering the rest.
        document += reply->read(SoapMaxMessageSize + 1 - document.size());
        if (document.size() > SoapMaxMessageSize) {
            tooLarge = true;
            loop.quit();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The timer only ends the wait; a reply still unfinished afterwards is treated as a timeout
    // below.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Checked before the timeout, because quitting on size also leaves the reply unfinished.
    if (tooLarge) throw wsdlError(wsdlUrl, SoapTooLargeError().Message());
    if (!reply->isFinished()) {
        reply->abort();
        throw EZelSoapError(EZelSoapError::TKind::Timeout, Format("Tjänstebeskrivningen %s kom inte i tid", wsdlUrl));
    }
    // The last argument is set only for a refused connection or an unknown host.
    if (reply->error() != QNetworkReply::NoError)
        throw EZelSoapError(EZelSoapError::TKind::Transport,
                            Format("Tjänstebeskrivningen %s kan inte hämtas (%s)", wsdlUrl, reply->errorString()),
                            QString(), QString(), 0,
                            reply->error() == QNetworkReply::ConnectionRefusedError ||
                                reply->error() == QNetworkReply::HostNotFoundError);
    // Collects any bytes that arrived after the last readyRead.
    document += reply->readAll();
    try {
        return WsdlServiceAddress(document, service, port);
    } catch (const EZelSoapError& e) {
        // Re-raised with the URL so the caller sees which document was unusable.
        throw wsdlError(wsdlUrl, e.Message());
    }
}

QByteArray WriteWsdl(const QString& targetNamespace, const QString& service, const QString& port,
                     const QString& address) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    // Writes definitions, service, port and an empty soap:address whose location is address. The
    // three end calls close port, service and definitions in that order.
    writer.writeStartDocument();
    writer.writeNamespace(kWsdl, QStringLiteral("wsdl"));
    writer.writeNamespace(kWsdlSoap, QStringLiteral("soap"));
    writer.writeStartElement(kWsdl, QStringLiteral("definitions"));
    writer.writeAttribute(QStringLiteral("targetNamespace"), targetNamespace);
    writer.writeStartElement(kWsdl, QStringLiteral("service"));
    writer.writeAttribute(QStringLiteral("name"), service);
    writer.writeStartElement(kWsdl, QStringLiteral("port"));
    writer.writeAttribute(QStringLiteral("name"), port);
    writer.writeEmptyElement(kWsdlSoap, QStringLiteral("address"));
    writer.writeAttribute(QStringLiteral("location"), address);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}
