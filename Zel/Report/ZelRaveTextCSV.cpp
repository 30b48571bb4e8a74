#include "Zel/Report/ZelRaveTextCSV.h"

#include <QSaveFile>

#include <algorithm>
#include <charconv>

namespace {
bool looksLikeFormula(QStringView text) {
    if (text.isEmpty()) return false;
    const char16_t c = text.front().unicode();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// Room for n more bytes at the end of out, which grows by doubling; the
// caller writes through the pointer and cuts out back to what it wrote.
char* room(QByteArray& out, qsizetype n) {
    const qsizetype start = out.size();
    if (out.capacity() < start + n) out.reserve(std::max(start + n, 2 * out.capacity()));
    out.resize(start + n);
    return out.data() + start;
}

// ";", a quote, CR or LF: all at or below ";", where few letters are.
bool special(char16_t c) { return c <= u';' && (c == u';' || c == u'"' || c == u'\r' || c == u'\n'); }

// A text field in UTF-8 straight into the file's bytes after its separator
// (a QByteArray per field would cost an allocation each). A field with ";",
// a quote, CR or LF is quoted, its quotes doubled.
void appendTextField(QByteArray& out, QStringEncoder& utf8, bool separator, QStringView text, bool formula) {
    bool quoted = false;
    qsizetype quotes = 0;
    for (const QChar c : text) {
        if (!special(c.unicode())) continue;
        quoted = true;
        if (c == u'"') ++quotes;
    }
    // The separator, two quotes, the apostrophe, the text and its doubled quotes.
    char* p = room(out, 4 + utf8.requiredSpace(text.size()) + quotes);
    if (separator) *p++ = ';';
    if (quoted) *p++ = '"';
    if (formula) *p++ = '\'';
    if (quotes == 0) {
        p = utf8.appendToBuffer(p, text);
    } else {
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'"') continue;
            p = utf8.appendToBuffer(p, text.sliced(from, i + 1 - from));
            *p++ = '"';
            from = i + 1;
        }
        p = utf8.appendToBuffer(p, text.sliced(from));
    }
    if (quoted) *p++ = '"';
    out.resize(p - out.constData());
}

void appendByte(QByteArray& out, char c) {
    *room(out, 1) = c;
}
}  // namespace

TZelRaveTextCSV::TZelRaveTextCSV() : mData("\xEF\xBB\xBF") { mData.reserve(1 << 16); }

void TZelRaveTextCSV::appendNumber(const char* digits, int length, bool separator) {
    char* p = room(mData, length + 1);
    if (separator) *p++ = ';';
    for (int i = 0; i < length; ++i) *p++ = digits[i] == '.' ? ',' : digits[i];
    mData.resize(p - mData.constData());
}

void TZelRaveTextCSV::appendField(QStringView text, bool separator) {
    TZelCellNumber number;
    if (mNumbers.Read(text, number)) appendNumber(number.Text, number.Length, separator);
    else appendTextField(mData, mUtf8, separator, text, looksLikeFormula(text));
}

void TZelRaveTextCSV::appendValue(const TZelReportValue& value, bool separator) {
    if (value.IsEmpty()) {
        if (separator) appendByte(mData, ';');
        return;
    }
    switch (value.Kind) {
    case TZelReportValue::TKind::Number: {
        // The digits of the text on paper, so that the file rounds as the page does.
        TZelCellNumber number;
        if (mNumbers.Read(value.Text(), number)) {
            appendNumber(number.Text, number.Length, separator);
        } else {
            char digits[352];  // the longest a double in fixed notation takes
            const auto end = std::to_chars(digits, digits + sizeof digits, value.Number, std::chars_format::fixed,
                                           std::clamp(value.Decimals, 0, 15));
            appendNumber(digits, int(end.ptr - digits), separator);
        }
        return;
    }
    case TZelReportValue::TKind::Date:
        appendTextField(mData, mUtf8, separator, value.Date.toString(Qt::ISODate), false);
        return;
    case TZelReportValue::TKind::Percent:
        // Written by the program, not typed by anyone: a sign in front is no formula.
        appendTextField(mData, mUtf8, separator, value.Text(), false);
        return;
    case TZelReportValue::TKind::Text: break;
    }
}

void TZelRaveTextCSV::WriteCell(const QString& text, const TZelReportValue& value, const TZelFont&, const QColor&) {
    if (value.Kind == TZelReportValue::TKind::Text) appendField(text, !mFirstField);
    else appendValue(value, !mFirstField);
    mFirstField = false;
}

void TZelRaveTextCSV::EndRow() {
    appendByte(mData, '\r');
    appendByte(mData, '\n');
    mFirstField = true;
}

QByteArray TZelRaveTextCSV::Field(const QString& text) {
    TZelRaveTextCSV csv;
    csv.appendField(text, false);
    return csv.mData.mid(3);
}

bool TZelRaveTextCSV::SaveToFile(const QString& fileName) const {
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(mData) == mData.size() && file.commit();
}
