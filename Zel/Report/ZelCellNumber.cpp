/*
 * Reads a cell text as a number using the locale's decimal point, minus sign and group separator.
 * It copies a plain ASCII form into TZelCellNumber::Text and parses it with std::from_chars. Read
 * turns down leading zeros, more than 15 significant digits and misplaced group separators, so
 * code-like texts stay texts.
 */
#include "Zel/Report/ZelCellNumber.h"

#include <charconv>

namespace {
constexpr int kMaxSignificantDigits = 15;

bool isBlank(char16_t c) { return c == u' ' || c == u'\u00a0' || c == u'\u202f'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

TZelCellNumberReader::TZelCellNumberReader(const QLocale& locale) {
    const QString decimal = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    const QString group = locale.groupSeparator();
    // A locale sign longer than one character falls back to "." or "-". The group separator is
    // dropped when it is blank or equal to the decimal point, so no character has two meanings.
    mDecimalPoint = decimal.size() == 1 ? decimal.front() : QChar(u'.');
    mMinus = minus.size() == 1 ? minus.front() : QChar(u'-');
    // A blank group separator goes with the other blanks.
    mGroupSeparator = group.size() == 1 && !isBlank(group.front().unicode()) && group.front() != mDecimalPoint
                          ? group.front()
                          : QChar();
}

bool TZelCellNumberReader::Read(QStringView text, TZelCellNumber& number) const {
    int length = 0;
    int digits = 0;
    int significant = 0;
    bool decimal = false;
    bool signAllowed = true;
    bool leadingZero = false;  // the first digit is a 0 and no separator followed yet
    // Group separators stand only between groups of three digits of the integer part.
    bool grouped = false;
    int groupDigits = 0;
    char* out = number.Text;
    // One byte of Text is kept back for the terminating zero.
    constexpr int room = int(sizeof number.Text) - 1;
    // Most texts begin with a letter: no number.
    if (!text.isEmpty() && text.front().isLetter()) return false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isBlank(c)) continue;
        // Only one sign, and only before any digit or separator; blanks before it are skipped.
        // ASCII minus, the Unicode minus and the locale's minus all become "-", while a plus
        // writes nothing.
        if (signAllowed && (c == u'-' || c == u'+' || c == u'\u2212' || qc == mMinus)) {
            signAllowed = false;
            if (c != u'+') out[length++] = '-';
            continue;
        }
        signAllowed = false;
        if (isDigit(c)) {
            // A 0 as the first integer digit may be followed only by the decimal point: "0,5"
            // reads with a comma decimal, but "012" and "00" fail.
            if (leadingZero) return false;
            if (digits == 0 && c == u'0' && !decimal) leadingZero = true;
            // Zeros before the first non-zero digit are not significant, so "0,000123" counts
            // three significant digits.
            if (significant > 0 || c != u'0') ++significant;
            ++digits;
            ++groupDigits;
        } else if (qc == mDecimalPoint && !decimal) {
            // With "," grouping and "." decimal, "1,234.5" reads, but "1,23.5" fails here because
            // its last group has two digits.
            if (grouped && groupDigits != 3) return false;
            decimal = true;
            leadingZero = false;
        } else if (!mGroupSeparator.isNull() && qc == mGroupSeparator && !decimal) {
            // The first group takes one to three digits and each later one exactly three:
            // "12,345,678" passes, while "1234,567" fails at the comma with four digits.
            if (groupDigits < 1 || groupDigits > 3 || (grouped && groupDigits != 3)) return false;
            grouped = true;
            groupDigits = 0;
            continue;
        } else {
            return false;
        }
        // Checked after counting, so the sixteenth significant digit, or a character that would
        // fill the last byte of Text, fails the read.
        if (length >= room || significant > kMaxSignificantDigits) return false;
        out[length++] = qc == mDecimalPoint ? '.' : char(c);
    }
    // A text with no digit, such as "-" or ".", fails, as does an integer part ending in a short
    // group such as "1,23".
    if (digits == 0 || (grouped && !decimal && groupDigits != 3)) return false;
    number.Length = length;
    out[length] = 0;
    // The whole copied text must parse: from_chars has to succeed and consume every byte.
    const auto result = std::from_chars(out, out + length, number.Value);
    return result.ec == std::errc() && result.ptr == out + length;
}
