/*
 * Converts values between program types and the fixed text forms exchanged with the database, and
 * between timestamps and microseconds since 1970. Number parsing trims spaces and throws
 * EZelConvertError on bad input, while date parsing returns an invalid QDateTime instead. The
 * byte-level readers walk the text by hand at fixed positions. Typed date-times travel as a signed
 * count of microseconds: DatabaseMicroseconds builds it from calendar fields, and
 * DatabaseMicrosecondsToDateTime and DatabaseValueText turn it back, rounding toward earlier times
 * before 1970. Currency is an integer in 1/10000 units, formatted and parsed digit by digit
 * without floating point.
 */
#include "Zel/Database/DatabaseFormatSettings.h"

#include "Zel/Database/ZelDatabaseTypes.h"

#include <QLocale>

#include <cmath>
#include <limits>

int DatabaseStrToInt(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) throw EZelConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

double DatabaseStrToFloat(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);  // QString::toDouble is locale-independent
    if (!ok) throw EZelConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

namespace {
// Reads count digits at position; -1 when they are not all digits.
int digits(QByteArrayView text, qsizetype position, int count) {
    // The bounds check comes first, so callers may probe positions past the end and get -1 rather
    // than reading out of range.
    if (position + count > text.size()) return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[position + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace

// Read by hand: QDateTime::fromString consults the time-zone database on
// every call, which costs more than the rest of a fetched row.
QDateTime DatabaseUtf8ToDateTime(QByteArrayView text) {
    while (!text.isEmpty() && text.front() == ' ') text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ') text.chop(1);
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    // The year, month and day reads fail on texts shorter than ten characters, so the separators
    // at 4 and 7 are only indexed once the text is known to be long enough.
    if (year < 0 || month < 0 || day < 0 || text[4] != '-' || text[7] != '-') return QDateTime();
    if (!QDate::isValid(year, month, day)) return QDateTime();
    if (text.size() == 10) return ZelDateTime(year, month, day);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2);
    // This is reached only with more than ten characters, so text[10] exists. text[13] is read
    // only after the minute digits at 14 and 15 have proved the text long enough.
    if (text[10] != ' ' || hour < 0 || minute < 0 || text[13] != ':') return QDateTime();
    int second = 0, msec = 0;
    qsizetype end = 16;
    if (end < text.size() && text[end] == ':') {
        second = digits(text, 17, 2);
        end = 19;
        if (second < 0) return QDateTime();
        if (end < text.size() && text[end] == '.') {
            // Fraction digits are weighted 100, 10 and 1 milliseconds, and from the fourth digit
            // on the scale is 0. So ".5" gives 500 ms and ".123456" gives 123 ms.
            int scale = 100;
            for (++end; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end, scale /= 10)
                msec += (text[end] - '0') * scale;
        }
    }
    // Any character left over, such as a lone ':' without seconds after it, makes the whole text
    // invalid.
    if (end != text.size() || !QTime::isValid(hour, minute, second, msec)) return QDateTime();
    return ZelDateTime(year, month, day, hour, minute, second, msec);
}

QDateTime DatabaseStrToDateTime(const QString& text) { return DatabaseUtf8ToDateTime(QByteArrayView(text.toUtf8())); }

QString DatabaseIntToStr(long long value) { return QString::number(value); }

QString DatabaseFloatToStr(double value) { return QString::number(value, 'g', 17); }

QString DatabaseDateTimeToStr(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

namespace {
constexpr std::int64_t microsecondsPerDay = 86400LL * 1000000LL;
const qint64 julianDay1970 = QDate(1970, 1, 1).toJulianDay();

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    // Rounds toward minus infinity instead of toward zero: floorDivide(-1, 1000) is -1, where
    // plain division gives 0.
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

void appendDigits(QByteArray& text, std::int64_t value, int count) {
    char digits[20];
    // Writes the low count digits of a non-negative value, zero-padded on the left: value 7 with
    // count 4 gives "0007".
    for (int i = count - 1; i >= 0; --i, value /= 10) digits[i] = char('0' + value % 10);
    text.append(digits, count);
}
}  // namespace

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, worked
// out directly: a QDate per fetched timestamp costs more than the rest of it.
std::int64_t DatabaseMicroseconds(int year, int month, int day, int hour, int minute, int second, int microsecond) {
    // Years are counted from March, so February is the last month and its leap day needs no
    // special case, and 400-year eras of 146097 days keep the arithmetic exact. For example,
    // 1970-03-01 gives y 1970, era 4, yearOfEra 370, dayOfYear 0, dayOfEra 135139, and days 584388
    // + 135139 - 719468 = 59.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for years before 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const std::int64_t days = era * 146097 + dayOfEra - 719468;
    return days * microsecondsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000000LL + microsecond;
}

QDateTime DatabaseMicrosecondsToDateTime(std::int64_t microseconds) {
    // Drops the part below a millisecond, rounding down, so -1 microsecond becomes -1 ms, which is
    // 23:59:59.999 on the day before.
    return QDateTime::fromMSecsSinceEpoch(floorDivide(microseconds, 1000), Qt::UTC);
}

QByteArray DatabaseDoubleText(double value) {
    if (std::isnan(value)) return QByteArrayLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray DatabaseValueText(const TZelFieldValue& value) {
    switch (value.Kind) {
    case TZelColumnKind::Text: return value.Text.toByteArray();
    case TZelColumnKind::Integer: return QByteArray::number(qlonglong(value.Integer));
    case TZelColumnKind::Double: return DatabaseDoubleText(value.Double);
    case TZelColumnKind::DateTime: break;
    }
    // Only date-times reach this point, and their Integer holds microseconds since 1970. For
    // example, 1500000 gives days 0, ofDay 1500000 and fraction 500000, producing "1970-01-01
    // 00:00:01.5" once the trailing zeros of "500000" are chopped.
    const std::int64_t days = floorDivide(value.Integer, microsecondsPerDay);
    std::int64_t ofDay = value.Integer - days * microsecondsPerDay;
    int year = 0, month = 0, day = 0;
    QDate::fromJulianDay(julianDay1970 + days).getDate(&year, &month, &day);
    QByteArray text;
    text.reserve(26);
    appendDigits(text, year, 4);
    text += '-';
    appendDigits(text, month, 2);
    text += '-';
    appendDigits(text, day, 2);
    text += ' ';
    const std::int64_t fraction = ofDay % 1000000;
    ofDay /= 1000000;
    appendDigits(text, ofDay / 3600, 2);
    text += ':';
    appendDigits(text, ofDay / 60 % 60, 2);
    text += ':';
    appendDigits(text, ofDay % 60, 2);
    if (fraction != 0) {
        text += '.';
        appendDigits(text, fraction, 6);
        while (text.endsWith('0')) text.chop(1);
    }
    return text;
}

QByteArray DatabaseCurrencyText(TZelCurrency value) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also covers the most negative value, whose magnitude does
    // not fit the signed type. For example, -12345 gives "-1.2345" and 5 gives "0.0005".
    const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    QByteArray text = negative ? QByteArrayLiteral("-") : QByteArray();
    text += QByteArray::number(qulonglong(magnitude / 10000));
    text += '.';
    appendDigits(text, std::int64_t(magnitude % 10000), 4);
    return text;
}

std::optional<TZelCurrency> DatabaseTextToCurrency(QByteArrayView text) {
    text = text.trimmed();
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+')) text = text.sliced(1);
    std::uint64_t units = 0;
    int decimals = -1;  // digits after the point so far; -1 before it
    bool any = false;
    for (char c : text) {
        // Only the first '.' switches to decimals; a second one fails the digit test below.
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        any = true;
        if (decimals >= 4) continue;  // numeric(19,4) has four; more are cut
        if (decimals >= 0) ++decimals;
        // Rejects the digit before the multiply could wrap around 64 bits.
        if (units > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return std::nullopt;
        units = units * 10 + std::uint64_t(c - '0');
    }
    // A text with no digit, such as "", "-" or ".", is not a number.
    if (!any) return std::nullopt;
    // Pads to exactly four decimals: "12.5" reads as 125 with one decimal and becomes 125000, and
    // "7" becomes 70000.
    for (int d = std::max(decimals, 0); d < 4; ++d) units *= 10;
    // Also rejects magnitudes that fit the unsigned count but not the signed currency type.
    if (units > std::uint64_t(std::numeric_limits<TZelCurrency>::max())) return std::nullopt;
    return negative ? -TZelCurrency(units) : TZelCurrency(units);
}
