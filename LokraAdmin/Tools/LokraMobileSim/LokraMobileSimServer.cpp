#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimServer.h"

#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Services/ZelSoapError.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTcpSocket>

namespace {
using TStatus = QHttpServerResponder::StatusCode;

QByteArray header(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return QByteArray();
}

// A value as the request log shows it: its text, or its members in order.
QJsonValue valueJson(const TZelSoapValue& value) {
    if (value.Members().empty()) return value.IsNil() ? QJsonValue() : QJsonValue(value.Text());
    QJsonArray members;
    for (const TZelSoapValue& member : value.Members())
        members.append(QJsonObject{{"name", member.Name()}, {"value", valueJson(member)}});
    return members;
}

void writeFault(QHttpServerResponder& responder, const TZelSoapFault& fault) {
    responder.write(WriteSoapFault(fault), QByteArrayLiteral("text/xml; charset=utf-8"), TStatus::InternalServerError);
}

void writeJson(QHttpServerResponder& responder, const QJsonValue& value, TStatus status = TStatus::Ok) {
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    responder.write(document.toJson(QJsonDocument::Compact), QByteArrayLiteral("application/json"), status);
}
}  // namespace

TLokraMobileSimServer::TLokraMobileSimServer(TLokraMobileSimService& service, TLokraMobileSimFaults& faults,
                                             TLokraMobileSimRequestLog& log, const QString& servicePath)
    : mService(service), mFaults(faults), mLog(log), mServicePath(servicePath) {}

bool TLokraMobileSimServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    if (path == mServicePath) {
        handleSoap(request, socket);
        return true;
    }
    if (path.startsWith(QStringLiteral("/admin/"))) {
        handleAdmin(request, socket);
        return true;
    }
    return false;
}

void TLokraMobileSimServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QByteArrayLiteral("Finns inte\n"), QByteArrayLiteral("text/plain"),
                                         TStatus::NotFound);
}

void TLokraMobileSimServer::handleSoap(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    if (request.method() != QHttpServerRequest::Method::Post) {
        responder.write(TStatus::MethodNotAllowed);
        return;
    }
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
    const int operationCall = ++mOperationCalls[operation];
    entry.insert("operation", operation);
    entry.insert("parameters", valueJson(body));

    const QString expectedAction = u'"' + LokraWebServiceNamespace() + operation + u'"';
    if (QString::fromUtf8(soapAction) != expectedAction || body.NamespaceUri() != LokraWebServiceNamespace()) {
        answerFault({QStringLiteral("soap:Client"),
                     QStringLiteral("SOAPAction %1 eller namnrymden %2 stämmer inte med %3")
                         .arg(QString::fromUtf8(soapAction), body.NamespaceUri(), expectedAction),
                     QString()});
        return;
    }

    const std::optional<TLokraSimFailMode> failure = mFaults.Match(operation, call, operationCall);
    if (failure == TLokraSimFailMode::Fault) {
        answerFault({QStringLiteral("soap:Server"), QStringLiteral("Simulerat fel i %1").arg(operation), QString()});
        return;
    }
    if (failure == TLokraSimFailMode::Drop || failure == TLokraSimFailMode::Stall ||
        failure == TLokraSimFailMode::Garbage) {
        entry.insert("outcome", TLokraMobileSimFaults::ModeName(*failure));
        mLog.Append(entry);
        if (failure == TLokraSimFailMode::Drop) socket->abort();
        if (failure == TLokraSimFailMode::Garbage)
            responder.write(QByteArrayLiteral("<html><body>Proxy: tjänsten är inte tillgänglig</body></html>"),
                            QByteArrayLiteral("text/html; charset=utf-8"));
        return;  // a stalled call is never answered
    }

    TZelSoapValue response;
    try {
        response = mService.Handle(body);
    } catch (const ELokraSimFault& e) {
        answerFault(e.Fault);
        return;
    }
    if (!response.Members().empty()) entry.insert("result", valueJson(response.Members().front()));
    if (failure == TLokraSimFailMode::DropAfter) {
        entry.insert("outcome", TLokraMobileSimFaults::ModeName(*failure));
        mLog.Append(entry);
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
    if (get && path == u"/admin/requests") {
        writeJson(responder, mLog.Entries());
    } else if (get && path == u"/admin/state") {
        QJsonObject state = mService.Store().State();
        state.insert("calls", mCalls);
        writeJson(responder, state);
    } else if (request.method() == QHttpServerRequest::Method::Post && path == u"/admin/config") {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parseError);
        QString error = parseError.error == QJsonParseError::NoError && document.isObject()
                            ? QString()
                            : QStringLiteral("the body is not a JSON object");
        if (error.isEmpty() && ApplyConfig(document.object(), error))
            writeJson(responder, QJsonObject{{"ok", true}});
        else
            writeJson(responder, QJsonObject{{"error", error}}, TStatus::BadRequest);
    } else {
        responder.write(TStatus::NotFound);
    }
}

bool TLokraMobileSimServer::ApplyConfig(const QJsonObject& config, QString& error) {
    TLokraSimServiceData& data = mService.Data();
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
            mFaults.SetRules(rules);
        } else if (key == u"refuseCounters") {
            QSet<int> counters;
            for (const QJsonValue& code : value.toArray()) counters.insert(code.toInt());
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
                for (const QJsonValue& name : route.value().toArray()) names << name.toString();
                mService.Store().SetRoutes(route.key().toInt(), names);
            }
        } else {
            error = QStringLiteral("unknown configuration key: ") + key;
            return false;
        }
    }
    return true;
}
