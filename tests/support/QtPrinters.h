/*
 * Overloads GoogleTest uses to show Qt strings, lists and times as readable text in failure
 * messages.
 */
#pragma once
// Readable Qt values in GoogleTest failure messages.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }
inline void PrintTo(const QDateTime& d, std::ostream* os) {
    *os << d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}
// Byte arrays print only their size, not their contents.
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << "bytes(" << b.size() << ')'; }
