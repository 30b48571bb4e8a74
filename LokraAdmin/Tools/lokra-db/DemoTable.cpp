/*
 * Serializes rows into PostgreSQL COPY text format: each append overload writes one field, Add
 * puts tabs between fields and a newline after them, and CopyStatement names the columns in the
 * same order.
 */
#include "LokraAdmin/Tools/lokra-db/DemoTable.h"

#include "Zel/Core/ZelErrors.h"

#include <charconv>

TLokraDemoTable::TLokraDemoTable(const QString& name, const QStringList& columns) : mName(name), mColumns(columns) {}

QString TLokraDemoTable::CopyStatement() const {
    return QStringLiteral("copy %1 (%2) from stdin").arg(mName, mColumns.join(u','));
}

void TLokraDemoTable::checkWidth(int width) const {
    if (width != mColumns.size())
        throw EZelInternalError(QStringLiteral("Internt fel: %1 värden till %2 kolumner i %3")
                                    .arg(width)
                                    .arg(mColumns.size())
                                    .arg(mName));
}

// COPY reads a bare backslash-N field as NULL; a text holding backslash-N is written with its
// backslash doubled, so it stays text.
void TLokraDemoTable::append(TLokraDemoNull) { mText.append("\\N"); }

void TLokraDemoTable::append(int value) {
    // 16 bytes hold any int, which takes at most 11 characters with the sign.
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    mText.append(buffer, end - buffer);
}

void TLokraDemoTable::append(double value) {
    // The shortest text that reads back as the same double.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    mText.append(buffer, end - buffer);
}

void TLokraDemoTable::append(const QString& value) {
    if (value.isEmpty()) return append(Null);
    // Escaping works on UTF-8 bytes; multibyte sequences pass unchanged, since none of their bytes
    // is a backslash, tab or line break.
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '\\': mText.append("\\\\"); break;
        case '\t': mText.append("\\t"); break;
        case '\n': mText.append("\\n"); break;
        case '\r': mText.append("\\r"); break;
        default: mText.append(c);
        }
    }
}

void TLokraDemoTable::append(const QDateTime& value) {
    if (!value.isValid()) return append(Null);
    // Milliseconds are kept, and the digits-only text fits Latin-1.
    mText.append(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1());
}

void TLokraDemoTable::append(const QDate& value) {
    if (!value.isValid()) return append(Null);
    mText.append(value.toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
}
