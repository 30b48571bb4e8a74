/*
 * Fills a format text in one pass: plain characters and a lone "%" at the end are copied, "%%"
 * gives one "%", and each specifier is parsed as an optional "index:", an optional ".precision"
 * and a kind letter, then replaced by its argument as formatted by formatOne.
 */
#include "Zel/Core/ZelFormat.h"

#include <cmath>

namespace {
// Kind "f" defaults to two decimals and "g" writes up to 15 significant digits; "s" and anything
// else take the variant's own text. QString::number ignores the locale, so the separator stays
// ".".
QString formatOne(const QVariant& value, QChar kind, int precision) {
    switch (kind.toLatin1()) {
    case 'd': return QString::number(value.toLongLong());
    case 'f': return QString::number(value.toDouble(), 'f', precision < 0 ? 2 : precision);
    case 'g': return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}
}  // namespace

QString ZelFormat(const QString& format, const QVariantList& args) {
    QString out;
    out.reserve(format.size() + 16 * args.size());
    int next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != u'%' || i + 1 >= n) {
            out += c;
            continue;
        }
        if (format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // %[index:][.precision]kind
        qsizetype j = i + 1;
        int index = -1;
        qsizetype digitsStart = j;
        while (j < n && format[j].isDigit()) ++j;
        // An index needs digits followed by ":". Otherwise the scan goes back to the digits, so in
        // "%12d" the "1" is no kind, the "%" is copied as text and "12d" follows unchanged.
        if (j < n && j > digitsStart && format[j] == u':') {
            index = format.mid(digitsStart, j - digitsStart).toInt();
            ++j;
        } else {
            j = digitsStart;
        }
        int precision = -1;
        if (j < n && format[j] == u'.') {
            qsizetype p = j + 1;
            while (p < n && format[p].isDigit()) ++p;
            precision = format.mid(j + 1, p - j - 1).toInt();
            j = p;
        }
        // A "%" not followed by a complete specifier is copied alone, and scanning resumes at the
        // next character.
        if (j >= n || QStringLiteral("sdfg").indexOf(format[j]) < 0) {
            out += c;
            continue;
        }
        // Indexed specifiers leave the running counter alone: in "%1:s %s" the plain "%s" takes
        // argument 0.
        const int argIndex = index >= 0 ? index : next++;
        if (argIndex >= args.size()) {
            // With too few arguments the whole specifier, kind letter included, stays in the
            // output.
            out += format.mid(i, j - i + 1);
        } else {
            out += formatOne(args[argIndex], format[j], precision);
        }
        i = j;
    }
    return out;
}
