#include "Zel/Database/DatabaseFormatSettings.h"

#include "Zel/Database/ZelDatabaseTypes.h"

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
    if (year < 0 || month < 0 || day < 0 || text[4] != '-' || text[7] != '-') return QDateTime();
    if (!QDate::isValid(year, month, day)) return QDateTime();
    if (text.size() == 10) return ZelDateTime(year, month, day);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2);
    if (text[10] != ' ' || hour < 0 || minute < 0 || text[13] != ':') return QDateTime();
    int second = 0, msec = 0;
    qsizetype end = 16;
    if (end < text.size() && text[end] == ':') {
        second = digits(text, 17, 2);
        end = 19;
        if (second < 0) return QDateTime();
        if (end < text.size() && text[end] == '.') {
            int scale = 100;
            for (++end; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end, scale /= 10)
                msec += (text[end] - '0') * scale;
        }
    }
    if (end != text.size() || !QTime::isValid(hour, minute, second, msec)) return QDateTime();
    return ZelDateTime(year, month, day, hour, minute, second, msec);
}

QDateTime DatabaseStrToDateTime(const QString& text) { return DatabaseUtf8ToDateTime(QByteArrayView(text.toUtf8())); }

QString DatabaseIntToStr(long long value) { return QString::number(value); }

QString DatabaseFloatToStr(double value) { return QString::number(value, 'g', 17); }

QString DatabaseDateTimeToStr(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
