#pragma once
// The one fixed number and date format used for values exchanged with the
// database as text: ISO dates ("2024-05-17 13:45:00"), "." as decimal
// separator, never the user's locale.
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelValues.h"
#include "Zel/Database/ZelDatabaseRows.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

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

// Date-times read typed: microseconds since 1970-01-01 00:00 of the wall clock.
std::int64_t DatabaseMicroseconds(int year, int month, int day, int hour, int minute, int second, int microsecond);
QDateTime DatabaseMicrosecondsToDateTime(std::int64_t microseconds);  // to the millisecond, as the text is read
// A typed value as the server writes it as text: integers in decimal,
// doubles in their shortest exact form, date-times "yyyy-MM-dd HH:mm:ss"
// with the fraction of a second without trailing zeros.
QByteArray DatabaseValueText(const TZelFieldValue& value);
QByteArray DatabaseDoubleText(double value);

// A currency value (in units of 1/10000) as a decimal number with four
// decimals, and back; exact at every size. Empty for a text that is no such number.
QByteArray DatabaseCurrencyText(TZelCurrency value);
std::optional<TZelCurrency> DatabaseTextToCurrency(QByteArrayView text);
