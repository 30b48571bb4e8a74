#include "Zel/Database/ZelDatabaseTextField.h"

#include "Zel/Database/DatabaseFormatSettings.h"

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

// The server's ISO form "yyyy-MM-dd[ HH:mm[:ss[.fff]]]", read without the
// time-zone lookups of the general conversion; invalid for any other form.
QDateTime isoDateTime(QByteArrayView text) {
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || text[4] != '-' || text[7] != '-') return QDateTime();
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
    if (end != text.size()) return QDateTime();
    return ZelDateTime(year, month, day, hour, minute, second, msec);
}
}  // namespace

QByteArrayView TZelDatabaseTextField::value() {
    if (!mLoaded) {
        mValue = LoadValue(mIsNull);
        mLoaded = true;
    }
    return mValue;
}

bool TZelDatabaseTextField::IsNull() {
    value();
    return mIsNull;
}

int TZelDatabaseTextField::AsInteger() {
    const QByteArrayView text = value();
    if (mIsNull) return noValue;
    bool ok = false;
    const int result = text.toInt(&ok);
    return ok ? result : DatabaseStrToInt(QString::fromUtf8(text));  // trims, or throws
}

QString TZelDatabaseTextField::AsString() {
    const QByteArrayView text = value();
    return mIsNull ? QString() : QString::fromUtf8(text);
}

QString TZelDatabaseTextField::AsBlobString() { return QString::fromUtf8(value()); }

QByteArray TZelDatabaseTextField::AsBlobAnsiString() {
    const QByteArrayView bytes = value();
    return mIsNull ? QByteArray() : bytes.toByteArray();
}

bool TZelDatabaseTextField::AsBoolean() {
    const int number = AsInteger();
    return number != 0 && number != noValue;
}

QString TZelDatabaseTextField::AsBooleanString() {
    return AsBoolean() ? QStringLiteral("Ja") : QStringLiteral("Nej");
}

double TZelDatabaseTextField::AsFloat() {
    const QByteArrayView text = value();
    if (mIsNull) return noValueDouble;
    bool ok = false;
    const double result = text.toDouble(&ok);
    return ok ? result : DatabaseStrToFloat(QString::fromUtf8(text));
}

QDateTime TZelDatabaseTextField::AsDate() {
    const QByteArrayView text = value();
    if (mIsNull) return NullDate();
    const QDateTime iso = isoDateTime(text);
    return iso.isValid() ? iso : DatabaseStrToDateTime(QString::fromUtf8(text));
}

QUuid TZelDatabaseTextField::AsGUID() {
    const QByteArrayView text = value();
    return mIsNull ? NullGUID() : QUuid::fromString(QString(u'{' + QString::fromUtf8(text) + u'}'));
}
