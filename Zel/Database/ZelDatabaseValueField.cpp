/*
 * Converts the current row's value, on request, into each form the field interface offers. Every
 * reader goes through value(), which loads the value once per Reset. A typed value (integer,
 * double, date-time) answers from its typed member when the asked form matches. Otherwise it goes
 * through text(), which renders it once and keeps the result in mText until the next load.
 */
#include "Zel/Database/ZelDatabaseValueField.h"

#include "Zel/Database/DatabaseFormatSettings.h"

#include <limits>

QByteArrayView TZelDatabaseValueField::text() {
    const TZelFieldValue& v = value();
    // NULL and text values need no rendering, because the view points into the loaded value
    // itself.
    if (v.IsNull || v.Kind == TZelColumnKind::Text) return v.Text;
    if (!mRendered) {
        mText = DatabaseValueText(v);
        mRendered = true;
    }
    return mText;
}

int TZelDatabaseValueField::AsInteger() {
    const TZelFieldValue& v = value();
    if (v.IsNull) return noValue;
    // Only an integer within int's range is returned directly. A wider one, such as 3000000000,
    // falls through to its text, where toInt fails and DatabaseStrToInt decides.
    if (v.Kind == TZelColumnKind::Integer && v.Integer >= std::numeric_limits<int>::min() &&
        v.Integer <= std::numeric_limits<int>::max())
        return int(v.Integer);
    const QByteArrayView digits = text();
    bool ok = false;
    const int result = digits.toInt(&ok);
    return ok ? result : DatabaseStrToInt(QString::fromUtf8(digits));  // trims, or throws
}

QString TZelDatabaseValueField::AsString() { return value().IsNull ? QString() : QString::fromUtf8(text()); }

QString TZelDatabaseValueField::AsBlobString() { return QString::fromUtf8(text()); }

QByteArray TZelDatabaseValueField::AsBlobAnsiString() {
    return value().IsNull ? QByteArray() : text().toByteArray();
}

bool TZelDatabaseValueField::AsBoolean() {
    const int number = AsInteger();
    // Besides 0, the NULL result noValue also counts as false, so a stored integer equal to
    // noValue reads false just as NULL does.
    return number != 0 && number != noValue;
}

QString TZelDatabaseValueField::AsBooleanString() {
    return AsBoolean() ? QStringLiteral("Ja") : QStringLiteral("Nej");
}

double TZelDatabaseValueField::AsFloat() {
    const TZelFieldValue& v = value();
    if (v.IsNull) return noValueDouble;
    if (v.Kind == TZelColumnKind::Double) return v.Double;
    if (v.Kind == TZelColumnKind::Integer) return double(v.Integer);
    const QByteArrayView number = text();
    bool ok = false;
    const double result = number.toDouble(&ok);
    return ok ? result : DatabaseStrToFloat(QString::fromUtf8(number));
}

QDateTime TZelDatabaseValueField::AsDate() {
    const TZelFieldValue& v = value();
    if (v.IsNull) return NullDate();
    if (v.Kind == TZelColumnKind::DateTime) return DatabaseMicrosecondsToDateTime(v.Integer);
    return DatabaseUtf8ToDateTime(text());
}

QUuid TZelDatabaseValueField::AsGUID() {
    if (value().IsNull) return NullGUID();
    // The text is wrapped as {text} before parsing; text that QUuid cannot parse gives a null
    // QUuid.
    return QUuid::fromString(QString(u'{' + QString::fromUtf8(text()) + u'}'));
}
