/*
 * Downloads a file into a hidden temporary file beside the target, checks it, and only then
 * renames it over the target. TZelDownload::Run drives a local event loop on a
 * QNetworkAccessManager. It then checks the status, the size, the expected version, and a detached
 * signature that fetchSmall fetches through the same manager. mCancel points at whichever loop is
 * running, so Cancel can abort either fetch. DownloadFile is the one-shot form and keeps the last
 * failure in a process-wide string.
 */
#include "Zel/Services/ZelDownload.h"

#include "Zel/Core/ZelFileVersion.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelSecretStore.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Services/ZelServiceURL.h"
#include "Zel/Services/ZelSignature.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
// Set only when DownloadFile fails; a later success leaves the previous text in place.
QString gLastDownloadError;

// Fetches what a small file of the server holds, whole; false with the reason.
bool fetchSmall(QNetworkAccessManager& network, const QUrl& url, qint64 maxSize, std::chrono::milliseconds timeout,
                std::function<void()>& cancel, QByteArray& bytes, QString& reason) {
    QNetworkRequest request(url);
    // Redirects are followed only within the same scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(int(timeout.count()));
    const std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    bool cancelled = false;
    // The closure refers to locals of this call, so it is cleared before the function returns.
    cancel = [&] {
        cancelled = true;
        reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        // At most one byte beyond maxSize is kept: with maxSize 1024, a 1025th byte proves the
        // file too large and aborts the transfer.
        bytes += reply->read(maxSize + 1 - bytes.size());
        if (bytes.size() > maxSize) reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    cancel = nullptr;
    // Takes whatever arrived between the last readyRead and finished, under the same cap.
    bytes += reply->read(maxSize + 1 - bytes.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Cancellation is reported first, then 404, then excess size, then any other network error or
    // a status outside 200–299.
    if (cancelled) reason = QStringLiteral("Hämtningen avbröts");
    else if (status == 404) reason = QStringLiteral("den saknas");
    else if (bytes.size() > maxSize) reason = QStringLiteral("den är för stor");
    else if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) reason = reply->errorString();
    return reason.isEmpty();
}

QNetworkProxy proxyFromSettings(const QString& prefix) {
    const QString server = TZelSettingKey<QString>{prefix + QStringLiteral("ProxyServer"), QString()}.Read();
    // Without a prefix or a configured server, the manager is told to use no proxy at all rather
    // than the application default.
    if (prefix.isEmpty() || server.isEmpty()) return QNetworkProxy(QNetworkProxy::NoProxy);
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, server);
    const int port = TZelSettingKey<int>{prefix + QStringLiteral("ProxyPort"), -1}.Read();
    // -1 marks an unset port, which leaves the proxy's own default port.
    if (port != -1) proxy.setPort(quint16(port));
    proxy.setUser(TZelSettingKey<QString>{prefix + QStringLiteral("ProxyUserName"), QString()}.Read());
    // The password is read from the secret store, not from the plain settings.
    proxy.setPassword(ReadSecretSetting(GlobalSettings(), prefix + QStringLiteral("ProxyPassword")));
    return proxy;
}
}  // namespace

bool TZelDownload::AllowedURL(const QUrl& url) { return ZelHttpsOrLoopbackURL(url); }

void TZelDownload::Cancel() {
    if (mCancel) mCancel();
}

bool TZelDownload::Run(const QString& url, const QString& fileName) {
    const QUrl address(url, QUrl::StrictMode);
    const QString shown = address.toString(QUrl::RemoveUserInfo);
    const auto fail = [&](const QString& reason) {
        mLastError = reason;
        return false;
    };
    if (!AllowedURL(address))
        return fail(Format("DownloadFile vägrar hämta från %s: endast https (eller http till den egna datorn)", shown));

    const QFileInfo target(fileName);
    // The temporary file sits in the target's directory, so the final rename stays on one file
    // system. The leading dot hides it, and QTemporaryFile fills in XXXXXX.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return fail(Format("DownloadFile misslyckades från URL: %s med felmeddelandet %s", shown, part.errorString()));

    QNetworkAccessManager network;
    network.setProxy(proxyFromSettings(SettingPrefix));
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(int(TransferTimeout.count()));
    const std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    bool cancelled = false;
    bool writeFailed = false;
    mCancel = [&] {
        cancelled = true;
        reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        // Data is written to disk as it arrives; a failed write aborts the transfer and is
        // reported after the loop.
        if (part.write(reply->readAll()) < 0) {
            writeFailed = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [this](qint64 received, qint64 total) {
        if (OnProgress) OnProgress(received, total);
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    mCancel = nullptr;
    // The last bytes are saved only when the transfer was not cut short on purpose.
    if (!cancelled && !writeFailed) part.write(reply->readAll());

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).isValid()
                                 ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                                 : -1;
    if (cancelled) return fail(QStringLiteral("Hämtningen avbröts"));
    if (writeFailed)
        return fail(Format("DownloadFile misslyckades från URL: %s med felmeddelandet %s", shown, part.errorString()));
    // With an HTTP status, only errors below ContentAccessDenied (connection and proxy failures)
    // end here. HTTP errors such as 404 go on to the status check below and report the server's
    // error message instead.
    if (reply->error() != QNetworkReply::NoError &&
        (status == 0 || reply->error() < QNetworkReply::ContentAccessDenied))
        return fail(
            Format("DownloadFile misslyckades från URL: %s med felmeddelandet %s", shown, reply->errorString()));
    part.flush();
    const qint64 size = part.size();
    part.seek(0);
    // The first 14 bytes are compared with the server's error page; a body shorter than 14 bytes
    // is treated as no answer.
    const QByteArray head = part.read(14);
    if (status < 200 || status > 299 || head == QByteArrayLiteral("<H1>Error</H1>"))
        return fail(Format("Svar från %s returnerade ett felmeddelande", shown));
    if (size < 14) return fail(QStringLiteral("DownloadFile fick inget svar från ") + shown);
    // When the server sends a Content-Length, a file of any other size is rejected as truncated or
    // padded.
    if (announced >= 0 && size != announced)
        return fail(
            Format("Filen från %s är %d byte men servern angav %d byte; den används inte", shown, size, announced));
    if (!ExpectedVersion.isEmpty()) {
        // The version is read from the temporary file, before it replaces anything.
        const QString version = GetFileVersionText(part.fileName());
        if (version != ExpectedVersion)
            return fail(
                Format("Filen från %s har version \"%s\", inte %s; den används inte", shown, version, ExpectedVersion));
    }
    // Nothing is kept that the maker did not sign: its signature lies beside it, with ".sig" added.
    QUrl signatureAddress = address;
    signatureAddress.setPath(address.path() + QStringLiteral(".sig"));
    QByteArray signature;
    QString reason;
    // PublicKeyFile overrides the key installed with the distribution.
    QFile key(PublicKeyFile.isEmpty() ? ZelDistributionPublicKeyFile() : PublicKeyFile);
    if (!key.open(QIODevice::ReadOnly))
        return fail(
            Format("Distributionens publika nyckel %s saknas, så filen från %s kan inte kontrolleras; den används inte",
                   key.fileName(), shown));
    const QByteArray publicKey = key.readAll();
    // The signature is capped at 1024 bytes and goes through the same manager and proxy. mCancel
    // is passed in, so Cancel also reaches this second fetch.
    if (!fetchSmall(network, signatureAddress, 1024, TransferTimeout, mCancel, signature, reason))
        return fail(
            reason == u"Hämtningen avbröts"
                ? reason
                : Format("Signaturen till filen från %s kunde inte hämtas (%s); filen används inte", shown, reason));
    part.seek(0);
    // The signature is checked over the whole file, read back from the start of the temporary
    // file.
    if (!ZelVerifySignature(part.readAll(), signature, publicKey, reason))
        return fail(Format("Filen från %s är inte signerad av distributionen (%s); den används inte", shown, reason));
    // A program keeps the permissions of the file it replaces; a new one may be run by its owner's group and others.
    const QFile::Permissions permissions = target.exists() ? QFile(fileName).permissions()
                                                           : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                                 QFile::ExeOther;
    // Permissions are set on the temporary file, so the target has them the moment it appears
    // under its name.
    part.setPermissions(permissions);
    part.close();
    // On POSIX systems rename replaces an existing target in one step, so readers see either the
    // old file or the new one.
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        return fail(
            Format("DownloadFile misslyckades från URL: %s med felmeddelandet %s", shown, qt_error_string(errno)));
    // Turned off only after a successful rename; on every earlier return the temporary file is
    // deleted when part goes out of scope.
    part.setAutoRemove(false);
    return true;
}

bool DownloadFile(const QString& url, const QString& fileName, const QString& settingPrefix,
                  const QString& expectedVersion) {
    TZelDownload download;
    download.SettingPrefix = settingPrefix;
    download.ExpectedVersion = expectedVersion;
    if (download.Run(url, fileName)) return true;
    // Only a failure is stored; the TZelDownload object and its own error text end with this call.
    gLastDownloadError = download.LastError();
    return false;
}

QString LastDownloadError() { return gLastDownloadError; }
