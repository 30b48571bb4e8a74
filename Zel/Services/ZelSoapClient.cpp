/*
 * Sends each SOAP call as an HTTP POST through the client's own QNetworkAccessManager. It waits in
 * a local event loop until the reply finishes, a deadline passes, the answer grows too large, or
 * the thread's watcher cancels. The request body goes through a read-once device, so a resend
 * fails instead of repeating the call. The outcome is sorted in a fixed order: cancel, size,
 * timeout, resend, transport, SOAP fault, HTTP status, then a response of the wrong name. Each
 * message starts with a prefix naming the operation and the endpoint without user info.
 */
#include "Zel/Services/ZelSoapClient.h"

#include "Zel/Core/ZelFormat.h"
#include "Zel/Services/ZelSoapCallWatch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

// Operation, endpoint, status and time of every call; never a message body,
// which may carry credentials.
Q_LOGGING_CATEGORY(lcSoap, "lokra.soap", QtWarningMsg)

namespace {
using TKind = EZelSoapError::TKind;

// Up to four significant digits: 30000 ms gives "30", and 1500 gives "1.5".
QString secondsText(std::chrono::milliseconds timeout) {
    return QString::number(double(timeout.count()) / 1000.0, 'g', 4);
}

// The request body as a device that can be read once. QNetworkAccessManager
// sends a request again when the connection closes before any answer arrives;
// the service may have carried out the call by then (a reading delivered
// twice), so such a call must fail instead: this device refuses the reset the
// resend needs, and the reply ends with ContentReSendError.
class TZelSoapRequestBody : public QIODevice {
public:
    explicit TZelSoapRequestBody(QByteArray data) : mData(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // Adds the base class's count so that bytes already buffered by QIODevice are included.
    qint64 bytesAvailable() const override { return mData.size() - mPosition + QIODevice::bytesAvailable(); }

protected:
    // Copies at most what is left, so a 10-byte body read with a maxSize of 16384 returns 10, then
    // 0.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = std::min(maxSize, qint64(mData.size()) - mPosition);
        std::memcpy(data, mData.constData() + mPosition, size_t(count));
        mPosition += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray mData;
    qint64 mPosition = 0;
};

bool isTransportError(QNetworkReply::NetworkError error) {
    // Errors below 200 come from the connection or a proxy, not from an HTTP status.
    return error != QNetworkReply::NoError && int(error) < 200;
}

// No connection could be made: nothing of the request reached the service.
bool notDelivered(QNetworkReply::NetworkError error) {
    // Any other transport error may have come after the request reached the service, so it gives
    // false.
    return error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError;
}

// The body is a SOAP fault when it parses as one; anything else is not.
bool readFault(const QByteArray& body, qint64 maxSize, TZelSoapFault& fault) {
    // ReadSoapEnvelope throws on a malformed or oversized body. Catching that lets an error page
    // that is not SOAP fall through to the status checks.
    try {
        const TZelSoapMessage message = ReadSoapEnvelope(body, maxSize);
        if (!message.IsFault) return false;
        fault = message.Fault;
        return true;
    } catch (const EZelSoapError&) {
        return false;
    }
}
}  // namespace

TZelSoapClient::TZelSoapClient(const QString& endpoint, const QString& namespaceUri)
    : mEndpoint(endpoint, QUrl::StrictMode),
      mNamespaceUri(namespaceUri),
      mNetwork(std::make_unique<QNetworkAccessManager>()) {
    const QString scheme = mEndpoint.scheme().toLower();
    if (!mEndpoint.isValid() || mEndpoint.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        // Shown as typed, except for any user name and password.
        static const QRegularExpression userInfo(QStringLiteral("//[^/@]*@"));
        throw EZelSoapError(TKind::Address, Format("Ogiltig adress till webbtjänsten: \"%s\"",
                                                   QString(endpoint).replace(userInfo, QStringLiteral("//"))));
    }
    // A redirect would turn the POST into something else; it is reported instead.
    mNetwork->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

TZelSoapClient::~TZelSoapClient() = default;

void TZelSoapClient::SetRequestHeader(const QByteArray& name, const QByteArray& value) {
    // Any earlier header of the same name is removed first, so an empty value simply deletes the
    // header.
    std::erase_if(mRequestHeaders, [&](const auto& header) { return header.first == name; });
    if (!value.isEmpty()) mRequestHeaders.emplace_back(name, value);
}

void TZelSoapClient::AddCaCertificates(const QList<QSslCertificate>& certificates) {
    // The first call starts from the default configuration, so the system's CAs stay and these are
    // added; later calls add more.
    if (!mSslConfiguration) mSslConfiguration = QSslConfiguration::defaultConfiguration();
    mSslConfiguration->addCaCertificates(certificates);
}

QString TZelSoapClient::EndpointText() const { return mEndpoint.toString(QUrl::RemoveUserInfo); }

QString TZelSoapClient::callPrefix(const QString& operation) const {
    return Format("Anropet %s till %s misslyckades: ", operation, EndpointText());
}

TZelSoapValue TZelSoapClient::Call(const QString& operation, const std::vector<TZelSoapValue>& parameters) {
    // The network manager belongs to the thread that made the client, and its replies can only be
    // waited for there.
    if (QThread::currentThread() != mNetwork->thread())
        throw EZelInternalError(QStringLiteral("Internt fel: TZelSoapClient anropas från en annan tråd"));
    const QString prefix = callPrefix(operation);
    QByteArray body;
    try {
        body = WriteSoapEnvelope(mNamespaceUri, TZelSoapValue::Struct(operation, parameters));
    } catch (const EZelSoapError& e) {
        throw e.WithPrefix(prefix);
    }

    IZelSoapCallWatcher* watcher = CurrentSoapCallWatcher();
    const QString cancelledText = prefix + QStringLiteral("avbröts av användaren");
    // A watcher that was already cancelled fails the call before anything is sent, with the same
    // true final flag that notDelivered gives a refused connection.
    if (watcher && watcher->Cancelled())
        throw EZelSoapError(TKind::Cancelled, cancelledText, QString(), QString(), 0, true);

    QNetworkRequest request(mEndpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // Set explicitly because the body is a sequential device that QNetworkAccessManager cannot
    // measure.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setRawHeader(QByteArrayLiteral("SOAPAction"), '"' + (mNamespaceUri + operation).toUtf8() + '"');
    // Unbuffered, QNetworkAccessManager needs the device's reset to send again, and the device
    // refuses it. A buffered copy would let the call go out twice.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    // Set after the standard headers, so a custom header of the same name replaces them.
    for (const auto& [name, value] : mRequestHeaders)
        request.setRawHeader(name, value);
    if (mSslConfiguration) request.setSslConfiguration(*mSslConfiguration);

    QElapsedTimer elapsed;
    elapsed.start();
    // Declared before reply, so the reply is destroyed first and never reads a destroyed device.
    // Its slots also go with it, before loop and answer.
    TZelSoapRequestBody requestBody(body);
    QEventLoop loop;
    // The answer is taken as it arrives, so that one larger than the SOAP
    // layer reads is refused by its Content-Length or at the limit, before
    // it fills the memory.
    QByteArray answer;
    bool tooLarge = false;
    const std::unique_ptr<QNetworkReply> reply(mNetwork->post(request, &requestBody));
    const auto refuseWhenTooLarge = [&](qint64 size) {
        // With a limit of 1000000, a Content-Length of 2000000 stops the wait at once. A missing
        // Content-Length converts to 0 and never trips the check.
        if (size <= mMaxAnswerSize || tooLarge) return;
        tooLarge = true;
        loop.quit();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(),
                     [&] { refuseWhenTooLarge(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()); });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        if (tooLarge) return;
        // Reads at most one byte past the limit: with a limit of 100 and 90 bytes held, it takes
        // up to 11, and 101 is refused.
        answer += reply->read(mMaxAnswerSize + 1 - answer.size());
        refuseWhenTooLarge(answer.size());
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The deadline covers the whole call, upload included.
    deadline.start(mTimeout);
    bool cancelled = false;
    // exec runs only if neither has happened yet, since a quit issued before exec has no effect.
    if (!reply->isFinished() && !tooLarge) {
        if (watcher) {
            // The watcher's window takes the input meanwhile; its cancel ends the wait.
            watcher->CallStarted(operation, [&] {
                cancelled = true;
                loop.quit();
            });
            // The guard pairs CallEnded with CallStarted on every exit from this block, so the
            // cancel closure is not used after its stack frame ends.
            const auto ended = qScopeGuard([watcher] { watcher->CallEnded(); });
            loop.exec(QEventLoop::AllEvents);
        } else {
            // Without a watcher, user input waits, so no click runs other code during the call.
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // A cancel that comes after the reply finished is ignored, and the answer is used.
    if (cancelled && !reply->isFinished()) {
        reply->abort();
        qCInfo(lcSoap) << operation << EndpointText() << "cancelled after" << elapsed.elapsed() << "ms";
        throw EZelSoapError(TKind::Cancelled, cancelledText);
    }
    // Checked before the finished test, so a reply that finished with an oversized answer is still
    // refused.
    if (tooLarge) {
        reply->abort();
        qCInfo(lcSoap) << operation << EndpointText() << "answer larger than" << mMaxAnswerSize << "bytes";
        throw SoapTooLargeError(mMaxAnswerSize).WithPrefix(prefix);
    }
    // With neither cancel nor size as the cause, only the deadline can have ended the wait.
    if (!reply->isFinished()) {
        reply->abort();
        qCInfo(lcSoap) << operation << EndpointText() << "timed out after" << elapsed.elapsed() << "ms";
        throw EZelSoapError(TKind::Timeout, prefix + Format("inget svar inom %s sekunder", secondsText(mTimeout)));
    }

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status attribute means no HTTP answer came; the 0 is then reported as a transport error.
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    qCDebug(lcSoap) << operation << EndpointText() << "status" << status << "error" << reply->error() << "in"
                    << elapsed.elapsed() << "ms";
    // Checked before the general transport test, which would otherwise report this case with only
    // the generic connection message.
    if (reply->error() == QNetworkReply::ContentReSendError)
        throw EZelSoapError(TKind::Transport,
                            prefix + QStringLiteral("förbindelsen bröts innan svaret kom. Anropet skickas inte om, "
                                                    "eftersom tjänsten kan ha utfört det"));
    if (status == 0 || isTransportError(reply->error()))
        throw EZelSoapError(TKind::Transport,
                            prefix + Format("ingen förbindelse med servern (%s)", reply->errorString()), QString(),
                            QString(), 0, notDelivered(reply->error()));

    answer += reply->readAll();
    TZelSoapFault fault;
    // A fault is read before the status, so a 500 carrying a SOAP fault reports its code and
    // string.
    if (readFault(answer, mMaxAnswerSize, fault))
        throw EZelSoapError(TKind::Fault,
                            prefix + Format("tjänsten svarade med felet \"%s\" (%s)", fault.String, fault.Code),
                            fault.Code, fault.String, status);
    if (status != 200) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // trimmed drops the trailing space when the reason is empty: "HTTP-status 404 " becomes
        // "HTTP-status 404".
        throw EZelSoapError(TKind::Http,
                            prefix + Format("servern svarade med HTTP-status %d %s", status, reason).trimmed(),
                            QString(), QString(), status);
    }
    try {
        TZelSoapMessage message = ReadSoapEnvelope(answer, mMaxAnswerSize);
        const QString responseName = SoapResponseName(operation);
        // A well-formed envelope whose body element is not SoapResponseName(operation) is refused
        // as a protocol error.
        if (message.Body.Name() != responseName)
            throw EZelSoapError(TKind::Protocol, Format("svaret är %s, inte %s", message.Body.Name(), responseName));
        return std::move(message.Body);
    } catch (const EZelSoapError& e) {
        throw e.WithPrefix(prefix);
    }
}
