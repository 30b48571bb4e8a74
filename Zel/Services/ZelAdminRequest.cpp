/*
 * Decides from a request's headers whether an admin request may be answered. It returns the reason
 * for a refusal, or an empty string when the request passes.
 */
#include "Zel/Services/ZelAdminRequest.h"

#include <QHostAddress>
#include <QUrl>

namespace {
QByteArray headerValue(const QList<QPair<QByteArray, QByteArray>>& headers, const char* name) {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return QByteArray();
}
}  // namespace

QString ZelAdminRequestRefusal(const QList<QPair<QByteArray, QByteArray>>& headers, bool hasBody) {
    const QByteArray host = headerValue(headers, "Host");
    const QByteArray contentType = headerValue(headers, "Content-Type");
    const QString name = QUrl(QStringLiteral("http://") + QString::fromLatin1(host)).host();
    const QHostAddress address(name);
    // A name other than localhost passes only when it parses as an IP address that is loopback, so
    // any other host name is refused.
    if (name.isEmpty() || (name.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0 &&
                           (address.isNull() || !address.isLoopback())))
        return QStringLiteral("admin answers only requests to this machine (Host 127.0.0.1 or localhost)");
    // Only the media type before ';' is compared, lowercased: "Application/JSON; charset=utf-8"
    // passes, "text/plain" does not. A request without a body needs no Content-Type.
    if (hasBody && contentType.split(';').first().trimmed().toLower() != "application/json")
        return QStringLiteral("admin takes only JSON bodies (Content-Type: application/json)");
    return QString();
}
