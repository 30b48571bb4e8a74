#pragma once
// Fills a format text in the framework's notation: %s, %d, %f, %.Nf, %%,
// and the indexed forms %0:s, %1:d. Numbers are written with "." as decimal
// separator whatever the user's locale. Arguments beyond those used are ignored;
// a missing argument leaves the specifier as it stands.
#include <QString>
#include <QVariant>

QString ZelFormat(const QString& format, const QVariantList& args);

template <class... Args>
QString Format(const QString& format, const Args&... args) {
    return ZelFormat(format, QVariantList{QVariant::fromValue(args)...});
}
