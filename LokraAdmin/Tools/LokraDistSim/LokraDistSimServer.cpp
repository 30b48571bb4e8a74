/*
 * Simulates the distribution service from a JSON catalog and a folder of files. handleRequest
 * records every request path, then routes on it: the service path goes to the SOAP handler,
 * /files/ to the file handler and /admin/ to the admin handler. Any other path makes it return
 * false, and QAbstractHttpServer then calls missingHandler. The fault set, given at start or
 * replaced through /admin/config, changes how SOAP calls and downloads answer. mPort is set by
 * Listen and is written into download URLs and redirects.
 */
#include "LokraAdmin/Tools/LokraDistSim/LokraDistSimServer.h"

#include "Zel/Services/WebServiceZelDist.h"
#include "Zel/Services/ZelAdminRequest.h"
#include "Zel/Services/ZelSignature.h"
#include "Zel/Services/ZelSoapEnvelope.h"
#include "Zel/Services/ZelSoapError.h"

#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {
using TStatus = QHttpServerResponder::StatusCode;
using V = TZelSoapValue;

// Returns the named child of the operation element as text, or an empty string when the request
// lacks it.
QString argument(const TZelSoapValue& body, const char* name) {
    const TZelSoapValue* member = body.FindMember(QString::fromLatin1(name));
    return member ? member->ToString() : QString();
}

// A name that stays inside the files folder.
bool plainName(const QString& name) {
    // Rejects the empty name, "." and "..", and any name with a separator, so joining it into a
    // path stays inside one folder level: "../x" and "a/b" both fail.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

// Builds the raw status line and headers, because the file handler writes to the socket directly.
// Connection: close lets the client take the end of the body from the socket closing.
QByteArray header(qint64 contentLength, const QByteArray& type = QByteArrayLiteral("application/octet-stream")) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(contentLength) +
           "\r\nConnection: close\r\n\r\n";
}
}  // namespace

TLokraDistSimServer::TLokraDistSimServer(const QJsonObject& catalog, const QString& filesFolder,
                                         const QString& servicePath, const QByteArray& signingKey)
    : mCatalog(catalog), mFilesFolder(filesFolder), mServicePath(servicePath), mSigningKey(signingKey) {}

quint16 TLokraDistSimServer::Listen(quint16 port) {
    // listen returns the bound port, or 0 on failure. With port 0 the system picks a free port, so
    // the returned value is kept for the URLs the server hands out.
    mPort = listen(QHostAddress::LocalHost, port);
    return mPort;
}

// Replaces the whole set. Duplicates collapse, and a name that no handler checks is kept but has
// no effect.
void TLokraDistSimServer::SetFaults(const QStringList& faults) {
    mFaults = QSet<QString>(faults.begin(), faults.end());
}

bool TLokraDistSimServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    // The path is logged before routing, so /admin/requests also lists not-found requests and its
    // own calls.
    mRequests.append(QJsonObject{{"path", path}});
    if (path == mServicePath) {
        handleSoap(request, socket);
    } else if (path.startsWith(QStringLiteral("/files/"))) {
        handleFile(request, socket);
    } else if (path.startsWith(QStringLiteral("/admin/"))) {
        handleAdmin(request, socket);
    } else {
        return false;
    }
    return true;
}

void TLokraDistSimServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket)
        .write(QByteArrayLiteral("<html><body>Finns inte</body></html>\n"), QByteArrayLiteral("text/html"),
               TStatus::NotFound);
}

void TLokraDistSimServer::handleSoap(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    // Every SOAP failure answers HTTP 500 with a soap:Server fault.
    const auto fault = [&](const QString& text) {
        responder.write(WriteSoapFault({QStringLiteral("soap:Server"), text, QString()}),
                        QByteArrayLiteral("text/xml; charset=utf-8"), TStatus::InternalServerError);
    };
    TZelSoapMessage message;
    try {
        // An unreadable envelope is answered with the parser's message before any fault mode is
        // looked at.
        message = ReadSoapEnvelope(request.body());
    } catch (const EZelSoapError& e) {
        fault(e.Message());
        return;
    }
    const TZelSoapValue& body = message.Body;
    const QString operation = body.Name();
    // The request is taken and nothing is ever written, so the client waits for its own timeout.
    // Because this check comes after parsing, a broken envelope still gets a fault.
    if (mFaults.contains(QStringLiteral("stall"))) return;  // taken, never answered
    if (mFaults.contains(QStringLiteral("soap-fault"))) {
        fault(QStringLiteral("Distributionstjänsten är tillfälligt ur funktion"));
        return;
    }
    const QString project = argument(body, "projectName");
    // The default result is an empty structure named after the operation's result. An unknown
    // project or a rejected name therefore yields an empty list, not a fault.
    V result = V::Struct(SoapResultName(operation));
    if (operation == u"GetZelDistProjectVersions") {
        // Versions are listed only when projectName equals the catalog's project. Each catalog
        // entry becomes one TZelDistProject with an empty Description, Visible true and Status 0.
        if (project == mCatalog.value("project").toString())
            for (const QJsonValue& version : mCatalog.value("versions").toArray()) {
                const QJsonObject v = version.toObject();
                result.Add(
                    V::Struct(QStringLiteral("TZelDistProject"),
                              {V::String(QStringLiteral("ProjectName"), project),
                               V::String(QStringLiteral("ProjectVersionName"), v.value("name").toString()),
                               V::String(QStringLiteral("Description"), QString()),
                               V::String(QStringLiteral("VersionDescription"), v.value("description").toString()),
                               V::String(QStringLiteral("ReleaseDate"), v.value("releaseDate").toString()),
                               V::Bool(QStringLiteral("Visible"), true), V::Int(QStringLiteral("Status"), 0)}));
            }
    } else if (operation == u"GetZelDistFiles") {
        const QString program = argument(body, "programName");
        const QString version = argument(body, "versionName");
        // Program and version are joined into a folder path, so both must be plain names. A
        // missing folder lists nothing, and files come sorted by name.
        if (plainName(program) && plainName(version))
            for (const QString& file :
                 QDir(mFilesFolder + u'/' + program + u'/' + version).entryList(QDir::Files, QDir::Name))
                result.Add(V::Struct(
                    QStringLiteral("TZelDistFile"),
                    {V::String(QStringLiteral("ProjectName"), project),
                     V::String(QStringLiteral("ProgramName"), program), V::String(QStringLiteral("FileName"), file),
                     V::String(QStringLiteral("FileVersionName"), version),
                     V::String(QStringLiteral("Description"), QString()), V::Bool(QStringLiteral("Visible"), true),
                     V::Int(QStringLiteral("Status"), 0)}));
    } else if (operation == u"GetZelDistFileVersionURL") {
        result = V::String(
            SoapResultName(operation),
            QStringLiteral("http://127.0.0.1:%1/files/%2/%3/%4")
                .arg(mPort)
                .arg(argument(body, "programName"), argument(body, "versionName"), argument(body, "fileName")));
    } else {
        fault(QStringLiteral("Okänd operation: ") + operation);
        return;
    }
    const V response = V::Struct(SoapResponseName(operation), {result});
    responder.write(WriteSoapEnvelope(ZelDistWebServiceNamespace(), response),
                    QByteArrayLiteral("text/xml; charset=utf-8"), TStatus::Ok);
}

void TLokraDistSimServer::handleFile(const QHttpServerRequest& request, QTcpSocket* socket) {
    // mid(7) drops the "/files/" prefix and leaves program/version/file. A path with more or fewer
    // parts fails the size check below.
    QStringList parts = request.url().path().mid(7).split(u'/');
    // A trailing .sig asks for the signature of the same path without it, so x.exe.sig signs the
    // bytes of x.exe.
    const bool signature = parts.size() == 3 && parts[2].endsWith(QStringLiteral(".sig"));
    if (signature) parts[2].chop(4);
    QFile file(mFilesFolder + u'/' + parts.join(u'/'));
    const bool valid = parts.size() == 3 && plainName(parts[0]) && plainName(parts[1]) && plainName(parts[2]);
    // The file is opened only when the names are valid, because || stops at the first true
    // operand. Under "unsigned" only signature requests get 404, and the file itself is still
    // served.
    if (!valid || !file.open(QIODevice::ReadOnly) || (signature && mFaults.contains(QStringLiteral("unsigned")))) {
        missingHandler(request, socket);
        return;
    }
    QByteArray content = file.readAll();
    if (signature) {
        // Under "foreign-signature" a new key is made for each request, so the signature is well
        // formed but not by the configured key.
        const QByteArray key = mFaults.contains(QStringLiteral("foreign-signature")) ? ZelNewSigningKey() : mSigningKey;
        const QByteArray signatureBytes = ZelSign(content, key);
        // Signatures skip every download fault below, so under "tampered" the served file no
        // longer matches its signature.
        socket->write(header(signatureBytes.size()) + signatureBytes);
        socket->disconnectFromHost();
        return;
    }
    if (mFaults.contains(QStringLiteral("tampered")) && !content.isEmpty())
        content[content.size() - 1] = char(content.back() ^ 1);
    // The download faults below are checked in this order and only the first one set applies, so
    // with both "redirect" and "slow" only the redirect happens. "tampered" combines with any of
    // them.
    if (mFaults.contains(QStringLiteral("redirect"))) {
        // The same path on another host of the loopback network.
        socket->write("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.2:" + QByteArray::number(mPort) +
                      request.url().path().toUtf8() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    } else if (mFaults.contains(QStringLiteral("error-page"))) {
        const QByteArray page = "<H1>Error</H1><p>Filen kunde inte skickas</p>";
        socket->write(header(page.size(), "text/html") + page);
        socket->disconnectFromHost();
    } else if (mFaults.contains(QStringLiteral("wrong-size"))) {
        // The header announces 1000 bytes more than follow, then the socket closes, so the client
        // receives a short body.
        socket->write(header(content.size() + 1000) + content);
        socket->disconnectFromHost();
    } else if (mFaults.contains(QStringLiteral("slow"))) {
        // Only the header goes out now. The body follows in 1024-byte pieces every 200 ms from a
        // timer parented to the socket, so the timer is deleted with the socket.
        socket->write(header(content.size()));
        auto* timer = new QTimer(socket);
        // The offset is shared by the lambda's copies, so it carries over between ticks. Example:
        // 2500 bytes go out as 1024, 1024 and 452, and on the third tick 3072 ≥ 2500 stops the
        // timer and closes.
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, content, sent] {
            socket->write(content.mid(*sent, 1024));
            *sent += 1024;
            if (*sent >= content.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(200);
    } else {
        socket->write(header(content.size()) + content);
        socket->disconnectFromHost();
    }
}

void TLokraDistSimServer::handleAdmin(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    // The second argument is true for every method but GET. A non-empty result is the reason for
    // refusing.
    const QString refused =
        ZelAdminRequestRefusal(request.headers(), request.method() != QHttpServerRequest::Method::Get);
    if (!refused.isEmpty()) {
        responder.write(refused.toUtf8(), QByteArrayLiteral("text/plain; charset=utf-8"), TStatus::Forbidden);
        return;
    }
    if (path == u"/admin/requests") {
        // Answers with the whole request log, which grows for as long as the server runs.
        responder.write(QJsonDocument(mRequests).toJson(QJsonDocument::Compact), QByteArrayLiteral("application/json"),
                        TStatus::Ok);
    } else if (path == u"/admin/config" && request.method() == QHttpServerRequest::Method::Post) {
        QStringList faults;
        // A body that is not JSON, or has no faults array, reads as no faults and clears them all.
        // A non-string item becomes an empty name.
        for (const QJsonValue& fault : QJsonDocument::fromJson(request.body()).object().value("faults").toArray())
            faults << fault.toString();
        SetFaults(faults);
        responder.write(QByteArrayLiteral("{}"), QByteArrayLiteral("application/json"), TStatus::Ok);
    } else {
        responder.write(TStatus::NotFound);
    }
}
