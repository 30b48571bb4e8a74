/*
 * Reads a field's value lazily through LoadValue once per row, converts the cached bytes for each
 * As* accessor and maps NULL to the shared NULL values.
 */
#include "Zel/Database/ZelDatabaseTextField.h"

#include "Zel/Database/DatabaseFormatSettings.h"

QByteArrayView TZelDatabaseTextField::value() {
    // The value is loaded once and reused until Reset clears mLoaded.
    if (!mLoaded) {
        mValue = LoadValue(mIsNull);
        mLoaded = true;
    }
    return mValue;
}

bool TZelDatabaseTextField::IsNull() {
    // Called for its side effect: loading sets mIsNull.
    value();
    return mIsNull;
}

int TZelDatabaseTextField::AsInteger() {
    const QByteArrayView text = value();
    if (mIsNull) return noValue;
    bool ok = false;
    // Plain integer text converts directly; anything else, such as " 12", goes to
    // DatabaseStrToInt.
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
    // As in AsInteger, plain number text converts directly and any other text goes to
    // DatabaseStrToFloat.
    const double result = text.toDouble(&ok);
    return ok ? result : DatabaseStrToFloat(QString::fromUtf8(text));
}

QDateTime TZelDatabaseTextField::AsDate() {
    const QByteArrayView text = value();
    if (mIsNull) return NullDate();
    return DatabaseUtf8ToDateTime(text);
}

QUuid TZelDatabaseTextField::AsGUID() {
    const QByteArrayView text = value();
    // The text is read without braces and wrapped in them for QUuid::fromString.
    return mIsNull ? NullGUID() : QUuid::fromString(QString(u'{' + QString::fromUtf8(text) + u'}'));
}
