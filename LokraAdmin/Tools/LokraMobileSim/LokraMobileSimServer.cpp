/*
 * Serves the simulator over HTTP. handleRequest sends the service path to handleSoap and /admin/
 * paths to handleAdmin; anything else falls through to missingHandler's 404. handleSoap reads the
 * envelope, counts the call overall and per operation, checks SOAPAction and namespace, asks the
 * fault rules whether to fail, and otherwise lets the service answer. Every SOAP request that gets
 * past the method check leaves exactly one request log entry with its outcome. The admin side
 * reads the log and the store's state, and ApplyConfig changes fault rules, service data and
 * routes while the server runs.
 */
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimServer.h"

#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Services/ZelAdminRequest.h"
#include "Zel/Services/ZelHttpRequestLimit.h"
#include "Zel/Services/ZelSoapError.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTcpSocket>

#include <memory>

namespace {
using TStatus = QHttpServerResponder::StatusCode;

// Header names are compared without regard to case and the first match wins. A missing header
// gives an empty value, which never equals an expected SOAPAction.
QByteArray header(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return QByteArray();
}

// A value as the request log shows it: its text, or its members in order.
QJsonValue valueJson(const TZelSoapValue& value) {
    // A leaf gives its text, or null when nil. A struct gives an array of name and value pairs,
    // built recursively, so member order survives in the JSON.
    if (value.Members().empty()) return value.IsNil() ? QJsonValue() : QJsonValue(value.Text());
    QJsonArray members;
    for (const TZelSoapValue& member : value.Members())
        members.append(QJsonObject{{"name", member.Name()}, {"value", valueJson(member)}});
    return members;
}

void writeFault(QHttpServerResponder& responder, const TZelSoapFault& fault) {
    // Faults go out with status 500, as SOAP 1.1 clients expect.
    responder.write(WriteSoapFault(fault), QByteArrayLiteral("text/xml; charset=utf-8"), TStatus::InternalServerError);
}

// An envelope nested far beyond what any reader should follow (1.4 MB).
QByteArray deepAnswer() {
    constexpr int depth = 200000;
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + "</soap:Body></soap:Envelope>";
}

// The status line and header of a 200 answer; without a length the body ends with the connection.
QByteArray answerHeader(qint64 contentLength) {
    // With contentLength -1, no length is sent, and Connection: close tells the client that the
    // body runs until the connection ends.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n" +
           (contentLength >= 0 ? "Content-Length: " + QByteArray::number(contentLength) + "\r\n"
                               : QByteArrayLiteral("Connection: close\r\n")) +
           "\r\n";
}

// Sends a text as fast as the client takes it, up to a bound, and then keeps still.
void feedEndlessly(QTcpSocket* socket) {
    // Sends 1 MiB chunks and tops up on each bytesWritten signal while less than one chunk waits
    // in the socket, so under two chunks are ever queued. The shared counter stops sending after 8
    // times SoapMaxMessageSize, overshooting by less than one chunk.
    static const QByteArray chunk(1024 * 1024, 'x');
    auto sent = std::make_shared<qint64>(0);
    const auto more = [socket, sent] {
        while (socket->bytesToWrite() < chunk.size() && *sent < 8 * SoapMaxMessageSize) {
            socket->write(chunk);
            *sent += chunk.size();
        }
    };
    // The socket is also the connection's context, so the connection goes away with the socket.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

void writeJson(QHttpServerResponder& responder, const QJsonValue& value, TStatus status = TStatus::Ok) {
    // Arrays and objects are written as they are; any other value is sent as an empty object.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    responder.write(document.toJson(QJsonDocument::Compact), QByteArrayLiteral("application/json"), status);
}
}  // namespace

TLokraMobileSimServer::TLokraMobileSimServer(TLokraMobileSimService& service, TLokraMobileSimFaults& faults,
                                             TLokraMobileSimRequestLog& log, const QString& servicePath)
    : mService(service), mFaults(faults), mLog(log), mServicePath(servicePath) {}

quint16 TLokraMobileSimServer::Listen(quint16 port) {
    // The listener is parented to the server. If it cannot listen, it is deleted at once and 0 is
    // returned; otherwise bind hands its connections to this server.
    auto* listener = new TZelHttpListener(this);
    if (!listener->listen(QHostAddress::LocalHost, port)) {
        delete listener;
        return 0;
    }
    bind(listener);
    return listener->serverPort();
}

bool TLokraMobileSimServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    TZelHttpRequestLimit::RequestRead(socket);
    const QString path = request.url().path();
    if (path == mServicePath) {
        handleSoap(request, socket);
        return true;
    }
    if (path.startsWith(QStringLiteral("/admin/"))) {
        handleAdmin(request, socket);
        return true;
    }
    // Returning false makes QAbstractHttpServer call missingHandler.
    return false;
}

void TLokraMobileSimServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket)
        .write(QByteArrayLiteral("Finns inte\n"), QByteArrayLiteral("text/plain"), TStatus::NotFound);
}

void TLokraMobileSimServer::handleSoap(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    // Only POST is accepted. Other methods get 405, leave no log entry and add nothing to the call
    // count.
    if (request.method() != QHttpServerRequest::Method::Post) {
        responder.write(TStatus::MethodNotAllowed);
        return;
    }
    // The overall count includes calls that fail to parse or fail the action check, so rule
    // numbers for "*" count those calls too.
    const int call = ++mCalls;
    const QByteArray soapAction = header(request, QByteArrayLiteral("SOAPAction"));
    QJsonObject entry{{"call", call}, {"soapAction", QString::fromUtf8(soapAction)}};
    const auto answerFault = [&](const TZelSoapFault& fault) {
        entry.insert("outcome", "fault");
        entry.insert("fault", fault.String);
        mLog.Append(entry);
        writeFault(responder, fault);
    };

    TZelSoapMessage message;
    try {
        message = ReadSoapEnvelope(request.body());
    } catch (const EZelSoapError& e) {
        answerFault({QStringLiteral("soap:Client"), e.Message(), QString()});
        return;
    }
    const TZelSoapValue& body = message.Body;
    const QString operation = body.Name();
    // Counted per operation name before the action check, so a call rejected there still uses up
    // its number.
    const int operationCall = ++mOperationCalls[operation];
    entry.insert("operation", operation);
    entry.insert("parameters", valueJson(body));

    // The expected SOAPAction is the service namespace followed by the operation name, in double
    // quotes, and the body element must use that same namespace.
    const QString expectedAction = u'"' + LokraWebServiceNamespace() + operation + u'"';
    if (QString::fromUtf8(soapAction) != expectedAction || body.NamespaceUri() != LokraWebServiceNamespace()) {
        answerFault({QStringLiteral("soap:Client"),
                     QStringLiteral("SOAPAction %1 eller namnrymden %2 stämmer inte med %3")
                         .arg(QString::fromUtf8(soapAction), body.NamespaceUri(), expectedAction),
                     QString()});
        return;
    }

    const std::optional<TLokraSimFailMode> failure = mFaults.Match(operation, call, operationCall);
    // Fault rules answer through answerFault and log the outcome "fault", like any other fault.
    if (failure == TLokraSimFailMode::Fault) {
        answerFault({QStringLiteral("soap:Server"), QStringLiteral("Simulerat fel i %1").arg(operation), QString()});
        return;
    }
    // Every mode except DropAfter answers at once and skips the service, so the store is
    // untouched. DropAfter waits until the call has been carried out.
    if (failure && failure != TLokraSimFailMode::DropAfter) {  // answered without carrying the call out
        entry.insert("outcome", TLokraMobileSimFaults::ModeName(*failure));
        mLog.Append(entry);
        const QByteArray xml = QByteArrayLiteral("text/xml; charset=utf-8");
        // The start of a real response envelope, used by the two huge modes so that the client
        // begins parsing SOAP before the body runs past its limit.
        const QByteArray envelopeStart = "<soap:Envelope xmlns:soap=\"" + SoapEnvelopeNamespace().toUtf8() +
                                         "\"><soap:Body><" + SoapResponseName(operation).toUtf8() + '>';
        switch (*failure) {
        case TLokraSimFailMode::Drop: socket->abort(); break;
        case TLokraSimFailMode::Garbage:
            responder.write(QByteArrayLiteral("<html><body>Proxy: tjänsten är inte tillgänglig</body></html>"),
                            QByteArrayLiteral("text/html; charset=utf-8"));
            break;
        case TLokraSimFailMode::Deep: responder.write(deepAnswer(), xml); break;
        // Writes straight to the socket, bypassing the responder, and announces one byte more than
        // SoapMaxMessageSize while sending only this short start.
        case TLokraSimFailMode::Huge: socket->write(answerHeader(SoapMaxMessageSize + 1) + envelopeStart); break;
        case TLokraSimFailMode::HugeStream:
            socket->write(answerHeader(-1) + envelopeStart);
            feedEndlessly(socket);
            break;
        default: break;  // a stalled call is never answered
        }
        return;
    }

    TZelSoapValue response;
    try {
        // Faults the service raises, such as one for a closed synchronisation log, are logged and
        // answered like the others.
        response = mService.Handle(body);
    } catch (const ELokraSimFault& e) {
        answerFault(e.Fault);
        return;
    }
    // Only the response's first member, its result, goes into the log.
    if (!response.Members().empty()) entry.insert("result", valueJson(response.Members().front()));
    if (failure == TLokraSimFailMode::DropAfter) {
        entry.insert("outcome", TLokraMobileSimFaults::ModeName(*failure));
        mLog.Append(entry);
        // The service has already stored what the call carried, but the client gets no answer.
        socket->abort();
        return;
    }
    entry.insert("outcome", "ok");
    mLog.Append(entry);
    responder.write(WriteSoapEnvelope(LokraWebServiceNamespace(), response),
                    QByteArrayLiteral("text/xml; charset=utf-8"));
}

void TLokraMobileSimServer::handleAdmin(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    // Non-GET requests are checked with the second argument set. Any non-empty refusal text ends
    // the request with 403 before the path is looked at.
    const QString refused = ZelAdminRequestRefusal(request.headers(), !get);
    if (!refused.isEmpty()) {
        writeJson(responder, QJsonObject{{"error", refused}}, TStatus::Forbidden);
        return;
    }
    if (get && path == u"/admin/requests") {
        writeJson(responder, mLog.Entries());
    } else if (get && path == u"/admin/state") {
        QJsonObject state = mService.Store().State();
        // The store's object is extended with the server's overall SOAP call count.
        state.insert("calls", mCalls);
        writeJson(responder, state);
    } else if (request.method() == QHttpServerRequest::Method::Post && path == u"/admin/config") {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parseError);
        QString error = parseError.error == QJsonParseError::NoError && document.isObject()
                            ? QString()
                            : QStringLiteral("the body is not a JSON object");
        // A body that is not a JSON object never reaches ApplyConfig. Otherwise, when ApplyConfig
        // refuses the configuration, its error text is returned with 400.
        if (error.isEmpty() && ApplyConfig(document.object(), error)) writeJson(responder, QJsonObject{{"ok", true}});
        else writeJson(responder, QJsonObject{{"error", error}}, TStatus::BadRequest);
    } else {
        responder.write(TStatus::NotFound);
    }
}

bool TLokraMobileSimServer::ApplyConfig(const QJsonObject& config, QString& error) {
    TLokraSimServiceData& data = mService.Data();
    // Keys are handled in QJsonObject's order, which is sorted. A bad rule or unknown key stops
    // processing there, and keys handled before it stay applied.
    for (auto it = config.begin(); it != config.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        if (key == u"fail") {
            QList<TLokraSimFailRule> rules;
            for (const QJsonValue& text : value.toArray()) {
                const std::optional<TLokraSimFailRule> rule = TLokraMobileSimFaults::ParseRule(text.toString(), error);
                if (!rule) return false;
                rules.append(*rule);
            }
            // The new list replaces every earlier rule, so an empty array removes all of them.
            mFaults.SetRules(rules);
        } else if (key == u"refuseCounters") {
            QSet<int> counters;
            for (const QJsonValue& code : value.toArray())
                counters.insert(code.toInt());
            mFaults.SetRefusedCounters(counters);
        } else if (key == u"interfaceVersion") {
            data.InterfaceVersion = value.toInt();
        } else if (key == u"versionName") {
            data.VersionName = value.toString();
        } else if (key == u"webServiceVersionName") {
            data.WebServiceVersionName = value.toString();
        } else if (key == u"errorLog") {
            data.ErrorLog = value.toString();
        } else if (key == u"routes") {
            const QJsonObject routes = value.toObject();
            for (auto route = routes.begin(); route != routes.end(); ++route) {
                QStringList names;
                for (const QJsonValue& name : route.value().toArray())
                    names << name.toString();
                // Each organisation's list replaces its earlier one, and non-numeric keys become
                // organisation 0. The database store ignores these names altogether.
                mService.Store().SetRoutes(route.key().toInt(), names);
            }
        } else {
            error = QStringLiteral("unknown configuration key: ") + key;
            return false;
        }
    }
    return true;
}
