/*
 * Builds service addresses from a host setting, and tells whether an address uses https or plain
 * http to this machine.
 */
#include "Zel/Services/ZelServiceURL.h"

#include <QHostAddress>
#include <QUrl>

QString ZelServiceURL(const QString& host, const QString& path) {
    if (host.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        host.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return host + path;
    return QStringLiteral("https://") + host + path;
}

bool ZelHttpsOrLoopbackURL(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return true;
    if (scheme != u"http") return false;
    const QHostAddress address(url.host());
    return url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
           (!address.isNull() && address.isLoopback());
}
