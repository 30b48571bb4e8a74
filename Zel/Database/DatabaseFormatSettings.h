#pragma once
// The one fixed number and date format used for values exchanged with the
// database as text: ISO dates ("2024-05-17 13:45:00"), "." as decimal
// separator, never the user's locale.
#include "Zel/Core/ZelErrors.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// A text that is not a number where one was expected.
class EZelConvertError : public EZelError {
public:
    using EZelError::EZelError;
};

int DatabaseStrToInt(const QString& text);        // throws EZelConvertError
double DatabaseStrToFloat(const QString& text);   // throws EZelConvertError
// "yyyy-MM-dd[ HH:mm[:ss[.fff]]]"; an invalid QDateTime when not such a date.
QDateTime DatabaseStrToDateTime(const QString& text);
QDateTime DatabaseUtf8ToDateTime(QByteArrayView text);  // the same, from the server's bytes
QString DatabaseIntToStr(long long value);
QString DatabaseFloatToStr(double value);
QString DatabaseDateTimeToStr(const QDateTime& value);  // "yyyy-MM-dd HH:mm:ss.zzz"
