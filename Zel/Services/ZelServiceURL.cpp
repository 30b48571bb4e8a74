#include "Zel/Services/ZelServiceURL.h"

QString ZelServiceURL(const QString& host, const QString& path) {
    if (host.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        host.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return host + path;
    return QStringLiteral("https://") + host + path;
}
