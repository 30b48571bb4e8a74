#pragma once
// A SOAP 1.1 client for one endpoint and one service namespace, over HTTP(S)
// with QNetworkAccessManager. Every failure raises EZelSoapError whose text
// names the operation and the endpoint (never its user info):
// "Anropet <operation> till <url> misslyckades: <reason>".
//
// Calls are synchronous. Call() waits in a local event loop that excludes user
// input, so a click cannot start a second command meanwhile; timers, socket
// notifications and posted events still run, and a call made from them nests
// inside the waiting one and must finish before it can. The wait ends after
// the timeout (30 s by default) whatever the server does, so a hung service
// costs the caller at most that long. Under a call watcher
// (ZelSoapCallWatch.h) the wait lets input through to the watcher's window,
// whose cancel ends it at once. An answer larger than SoapMaxMessageSize is
// refused (kind Protocol) as soon as its Content-Length or its bytes so far
// say so (or beyond the client's own limit, for a service whose answers are
// larger by nature). The client belongs to the thread that created it.
#include "Zel/Services/ZelSoapEnvelope.h"
#include "Zel/Services/ZelSoapError.h"
#include "Zel/Services/ZelSoapValue.h"

#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

class TZelSoapClient {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{30000};

    // Raises EZelSoapError (kind Address) unless endpoint is an http or https URL with a host.
    TZelSoapClient(const QString& endpoint, const QString& namespaceUri);
    ~TZelSoapClient();
    TZelSoapClient(const TZelSoapClient&) = delete;
    TZelSoapClient& operator=(const TZelSoapClient&) = delete;

    const QUrl& Endpoint() const { return mEndpoint; }
    QString EndpointText() const;  // the endpoint without user info, for messages and logs
    const QString& NamespaceUri() const { return mNamespaceUri; }
    std::chrono::milliseconds Timeout() const { return mTimeout; }
    void SetTimeout(std::chrono::milliseconds timeout) { mTimeout = timeout; }
    qint64 MaxAnswerSize() const { return mMaxAnswerSize; }
    void SetMaxAnswerSize(qint64 bytes) { mMaxAnswerSize = bytes; }
    // An HTTP header sent with every call from now on (an empty value: none).
    void SetRequestHeader(const QByteArray& name, const QByteArray& value);
    // Authorities whose certificates the server's may be signed by, beside the system's.
    void AddCaCertificates(const QList<QSslCertificate>& certificates);

    // Sends <operation> with the parameters as its members, in order, and
    // returns the <operationResponse> element.
    TZelSoapValue Call(const QString& operation, const std::vector<TZelSoapValue>& parameters);

    // Call, then read(response); a malformed answer found by read is reported
    // like any other failure of the call.
    template <class Read>
    auto Call(const QString& operation, const std::vector<TZelSoapValue>& parameters, Read read) {
        const TZelSoapValue response = Call(operation, parameters);
        try {
            return read(response);
        } catch (const EZelSoapError& e) {
            throw e.WithPrefix(callPrefix(operation));
        }
    }

    // The <operationResult> element of the answer, read by read.
    template <class Read>
    auto CallResult(const QString& operation, const std::vector<TZelSoapValue>& parameters, Read read) {
        return Call(operation, parameters,
                    [&](const TZelSoapValue& response) { return read(response.Member(SoapResultName(operation))); });
    }

private:
    QString callPrefix(const QString& operation) const;

    QUrl mEndpoint;
    QString mNamespaceUri;
    std::chrono::milliseconds mTimeout = DefaultTimeout;
    qint64 mMaxAnswerSize = SoapMaxMessageSize;
    std::vector<std::pair<QByteArray, QByteArray>> mRequestHeaders;
    std::optional<QSslConfiguration> mSslConfiguration;  // none: the default
    std::unique_ptr<QNetworkAccessManager> mNetwork;
};
