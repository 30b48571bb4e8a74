#pragma once
// The conversions between values and the texts of edit controls, in the
// user's locale (QLocale()). The NULL markers show as empty texts: integer
// -1, float -1 and the null date; an empty text or a lone "-" reads back as
// -1. A text that is no number (or date) throws EZelConvertError with the
// message the control shows.
#include "Zel/Database/DatabaseFormatSettings.h"

#include <QDateTime>
#include <QString>

QString ZelIntegerToText(int value);
// Blanks and no-break spaces are removed first.
int ZelTextToInteger(const QString& text);
// With thousand separators and `decimals` decimals; -1 gives an empty text
// unless forced.
QString ZelFloatToText(double value, int decimals, bool forced = false);
// Blanks, no-break spaces and the locale's thousand separator are removed;
// the locale's decimal separator is the decimal point.
double ZelTextToFloat(const QString& text);
// The locale's short date and time; empty for the null date.
QString ZelDateTimeToText(const QDateTime& value);
// Empty gives the null date.
QDateTime ZelTextToDateTime(const QString& text);
