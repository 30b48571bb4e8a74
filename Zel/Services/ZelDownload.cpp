#include "Zel/Services/ZelDownload.h"

#include "Zel/Core/ZelFileVersion.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelSecretStore.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Core/ZelSettingsAccess.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {
QString gLastDownloadError;

QNetworkProxy proxyFromSettings(const QString& prefix) {
    const QString server = TZelSettingKey<QString>{prefix + QStringLiteral("ProxyServer"), QString()}.Read();
    if (prefix.isEmpty() || server.isEmpty()) return QNetworkProxy(QNetworkProxy::NoProxy);
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, server);
    const int port = TZelSettingKey<int>{prefix + QStringLiteral("ProxyPort"), -1}.Read();
    if (port != -1) proxy.setPort(quint16(port));
    proxy.setUser(TZelSettingKey<QString>{prefix + QStringLiteral("ProxyUserName"), QString()}.Read());
    proxy.setPassword(ReadSecretSetting(GlobalSettings(), prefix + QStringLiteral("ProxyPassword")));
    return proxy;
}
}  // namespace

bool TZelDownload::AllowedURL(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return true;
    if (scheme != u"http") return false;
    const QHostAddress address(url.host());
    return url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
           (!address.isNull() && address.isLoopback());
}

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
    if (!cancelled && !writeFailed) part.write(reply->readAll());

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).isValid()
                                 ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                                 : -1;
    if (cancelled) return fail(QStringLiteral("Hämtningen avbröts"));
    if (writeFailed)
        return fail(Format("DownloadFile misslyckades från URL: %s med felmeddelandet %s", shown, part.errorString()));
    if (reply->error() != QNetworkReply::NoError && (status == 0 || reply->error() < QNetworkReply::ContentAccessDenied))
        return fail(Format("DownloadFile misslyckades från URL: %s med felmeddelandet %s", shown, reply->errorString()));
    part.flush();
    const qint64 size = part.size();
    part.seek(0);
    const QByteArray head = part.read(14);
    if (status < 200 || status > 299 || head == QByteArrayLiteral("<H1>Error</H1>"))
        return fail(Format("Svar från %s returnerade ett felmeddelande", shown));
    if (size < 14) return fail(QStringLiteral("DownloadFile fick inget svar från ") + shown);
    if (announced >= 0 && size != announced)
        return fail(Format("Filen från %s är %d byte men servern angav %d byte; den används inte", shown, size, announced));
    if (!ExpectedVersion.isEmpty()) {
        const QString version = GetFileVersionText(part.fileName());
        if (version != ExpectedVersion)
            return fail(Format("Filen från %s har version \"%s\", inte %s; den används inte", shown, version,
                               ExpectedVersion));
    }
    // A program keeps the permissions of the file it replaces; a new one may be run by its owner's group and others.
    const QFile::Permissions permissions =
        target.exists() ? QFile(fileName).permissions()
                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    part.setPermissions(permissions);
    part.close();
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        return fail(Format("DownloadFile misslyckades från URL: %s med felmeddelandet %s", shown,
                           qt_error_string(errno)));
    part.setAutoRemove(false);
    return true;
}

bool DownloadFile(const QString& url, const QString& fileName, const QString& settingPrefix,
                  const QString& expectedVersion) {
    TZelDownload download;
    download.SettingPrefix = settingPrefix;
    download.ExpectedVersion = expectedVersion;
    if (download.Run(url, fileName)) return true;
    gLastDownloadError = download.LastError();
    return false;
}

QString LastDownloadError() { return gLastDownloadError; }
