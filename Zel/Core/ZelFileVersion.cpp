#include "Zel/Core/ZelFileVersion.h"

#include <QFile>

namespace {
// Kept in every program that asks for its own version: the text that the
// same function finds in the file of another copy of the program.
[[gnu::used]] constexpr char kMarker[] = "ZEL_FILE_VERSION=" LOKRA_VERSION;
constexpr qsizetype kPrefixLength = sizeof("ZEL_FILE_VERSION=") - 1;
// Larger files are no program of this system.
constexpr qint64 kMaxScannedSize = qint64(512) << 20;

bool isVersionByte(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The version after the first prefix that is followed by a digit, and where it ends.
QString findVersion(const QByteArray& data, QByteArrayView prefix, qsizetype& end) {
    for (qsizetype at = data.indexOf(prefix); at >= 0; at = data.indexOf(prefix, at + 1)) {
        end = at + prefix.size();
        while (end < data.size() && isVersionByte(data[end])) ++end;
        const QByteArray version = data.mid(at + prefix.size(), end - at - prefix.size());
        if (!version.isEmpty() && version[0] != '.') return QString::fromLatin1(version);
    }
    return QString();
}
}  // namespace

QByteArray FileVersionMarker(const QString& version) {
    return QByteArray(kMarker, kPrefixLength) + version.toLatin1() + '\0';
}

QString GetFileVersionText(const QString& fileName) {
    const QByteArrayView prefix(kMarker, kPrefixLength);
    if (fileName.isEmpty()) return QString::fromLatin1(kMarker + kPrefixLength);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxScannedSize) return QString();
    // Read in pieces that overlap by the length of a marker, so that one
    // across a boundary is found too.
    constexpr qsizetype chunk = 1 << 20;
    constexpr qsizetype overlap = 128;
    QByteArray carry;
    do {
        const QByteArray data = carry + file.read(chunk);
        if (file.error() != QFile::NoError) return QString();
        qsizetype end = 0;
        const QString version = findVersion(data, prefix, end);
        // A version that reaches the end of the piece may go on in the next one.
        if (!version.isEmpty() && (end < data.size() || file.atEnd())) return version;
        carry = data.right(overlap);
    } while (!file.atEnd());
    return QString();
}
