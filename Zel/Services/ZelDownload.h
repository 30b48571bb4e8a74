#pragma once
// Downloads of program files from the distribution service's addresses.
//
// Only https is used, and plain http only to a loopback address (the
// project's own simulator); a redirect to another server is not followed.
// The file is written to a private temporary file beside its target and
// moved into place only when it is complete and checked: the HTTP status,
// the size the server announced, an answer that is no file (fewer than 14
// bytes, or an "<H1>Error</H1>" page), when a version is expected the
// version the file carries (ZelFileVersion.h), and its detached signature
// (the file's address with ".sig" added) against the distribution's public
// key installed with the program (ZelSignature.h). A refused download
// leaves nothing behind. The wait runs the event loop: the caller shows a modal
// window whose "Avbryt" calls Cancel, and the transfer ends by itself when
// nothing arrives for a while (TransferTimeout).
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class TZelDownload {
public:
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{30000};

    // Bytes so far and the announced total (-1 when not announced).
    std::function<void(qint64 received, qint64 total)> OnProgress;
    // The proxy: taken from the settings settingPrefix + "ProxyServer",
    // "ProxyPort", "ProxyUserName" and the keyring's "ProxyPassword".
    QString SettingPrefix;
    // When set, the downloaded file must carry this version.
    QString ExpectedVersion;
    std::chrono::milliseconds TransferTimeout = DefaultTransferTimeout;
    // The key the file's signature is checked against; empty: ZelDistributionPublicKeyFile().
    QString PublicKeyFile;

    // True when fileName holds the complete, checked file; false with LastError set.
    bool Run(const QString& url, const QString& fileName);
    // Ends a running download as refused ("Hämtningen avbröts").
    void Cancel();
    const QString& LastError() const { return mLastError; }

    // Whether an address may be downloaded from at all.
    static bool AllowedURL(const QUrl& url);

private:
    QString mLastError;
    std::function<void()> mCancel;
};

// DownloadFile of the described upgrade protocol: one download with the
// proxy of settingPrefix; LastDownloadError tells why the last one failed.
bool DownloadFile(const QString& url, const QString& fileName, const QString& settingPrefix,
                  const QString& expectedVersion = QString());
QString LastDownloadError();
