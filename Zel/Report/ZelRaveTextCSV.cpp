#include "Zel/Report/ZelRaveTextCSV.h"

#include <QSaveFile>

namespace {
bool needsQuotes(QStringView text) {
    for (const QChar c : text)
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n') return true;
    return false;
}

bool looksLikeFormula(QStringView text) {
    if (text.isEmpty()) return false;
    const char16_t c = text.front().unicode();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// UTF-8 straight into the file's bytes (a per-field QByteArray would cost an allocation each).
void appendUtf8(QByteArray& out, QStringView text, bool doubleQuotes) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out += char(c);
            if (doubleQuotes && c == u'"') out += '"';
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            const char32_t u = QChar::surrogateToUcs4(c, text[++i].unicode());
            out += char(0xF0 | (u >> 18));
            out += char(0x80 | ((u >> 12) & 0x3F));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        } else {
            // A lone surrogate has no character: the replacement character stands for it.
            const char16_t v = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
            out += char(0xE0 | (v >> 12));
            out += char(0x80 | ((v >> 6) & 0x3F));
            out += char(0x80 | (v & 0x3F));
        }
    }
}
}  // namespace

TZelRaveTextCSV::TZelRaveTextCSV() { mData = QByteArray("\xEF\xBB\xBF"); }

void TZelRaveTextCSV::appendField(QStringView text) {
    TZelCellNumber number;
    if (mNumbers.Read(text, number)) {
        const QChar decimalPoint = mNumbers.DecimalPoint();
        for (int i = 0; i < number.Length; ++i) {
            if (number.Text[i] == '.') appendUtf8(mData, QStringView(&decimalPoint, 1), false);
            else mData += number.Text[i];
        }
        return;
    }
    const bool quoted = needsQuotes(text);
    if (quoted) mData += '"';
    if (looksLikeFormula(text)) mData += '\'';
    appendUtf8(mData, text, quoted);
    if (quoted) mData += '"';
}

void TZelRaveTextCSV::WriteCell(const QString& text, const TZelFont&, const QColor&) {
    if (!mFirstField) mData += ';';
    mFirstField = false;
    appendField(text);
}

void TZelRaveTextCSV::EndRow() {
    mData += "\r\n";
    mFirstField = true;
}

QByteArray TZelRaveTextCSV::Field(const QString& text) {
    TZelRaveTextCSV csv;
    csv.appendField(text);
    return csv.mData.mid(3);
}

bool TZelRaveTextCSV::SaveToFile(const QString& fileName) const {
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(mData) == mData.size() && file.commit();
}
