/*
 * Converts between edit texts and values in the current default locale, showing the NULL markers
 * as empty text. Integer parsing strips blanks and uses plain Qt integer parsing, not the locale.
 * Float parsing strips blanks and the locale's group separator before the locale parses the rest.
 * Float formatting forces group separators on and turns the locale's minus sign into a plain '-'.
 */
#include "Zel/Component/ZelEditConversions.h"

#include "Zel/Core/ZelValues.h"

#include <QLocale>

namespace {
const QChar kNoBreakSpace(0x00A0);
const QChar kNarrowNoBreakSpace(0x202F);

// Removes the blanks that locales print as group separators, so e.g. "1 234" reads as 1234.
QString withoutBlanks(QString text) {
    text.remove(u' ');
    text.remove(kNoBreakSpace);
    text.remove(kNarrowNoBreakSpace);
    return text;
}

// A lone minus, as left while a negative number is being typed, counts as no value; e.g. "-" reads
// as -1.
bool isNoValueText(const QString& text) { return text.isEmpty() || text == QStringLiteral("-"); }

QLocale numberLocale() {
    QLocale locale;
    // Clearing OmitGroupSeparator makes toString print group separators between thousands.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}
}  // namespace

QString ZelIntegerToText(int value) { return value == noValue ? QString() : QString::number(value); }

int ZelTextToInteger(const QString& text) {
    const QString digits = withoutBlanks(text);
    if (isNoValueText(digits)) return noValue;
    bool ok = false;
    // toInt fails on any text that is not a whole number within int range, e.g. "1,5".
    const int value = digits.toInt(&ok);
    if (!ok) throw EZelConvertError(QStringLiteral("'%1' är inte ett giltigt heltal").arg(text));
    return value;
}

QString ZelFloatToText(double value, int decimals, bool forced) {
    // The value is compared exactly with the marker; when forced, the marker prints as a number.
    if (value == noValueDouble && !forced) return QString();
    const QLocale locale = numberLocale();
    // The minus a number edit lets one type, whatever sign the locale prints.
    return locale.toString(value, 'f', decimals).replace(locale.negativeSign(), QStringLiteral("-"));
}

double ZelTextToFloat(const QString& text) {
    const QLocale locale = numberLocale();
    QString number = withoutBlanks(text);
    // A blank separator is gone already.
    const QString group = locale.groupSeparator();
    // e.g. in a locale whose group separator is '.', "1.234,5" becomes "1234,5" before parsing.
    if (!group.trimmed().isEmpty()) number.remove(group);
    if (isNoValueText(number)) return noValueDouble;
    bool ok = false;
    const double value = locale.toDouble(number, &ok);
    if (!ok) throw EZelConvertError(QStringLiteral("'%1' är inte ett giltigt tal").arg(text));
    return value;
}

QString ZelDateTimeToText(const QDateTime& value) {
    if (IsNullDate(value)) return QString();
    // The value is rebuilt from its date and time alone, so it is formatted as local time whatever
    // zone or offset it carried.
    return QLocale().toString(QDateTime(value.date(), value.time()), QLocale::ShortFormat);
}

QDateTime ZelTextToDateTime(const QString& text) {
    // A text of only blanks also gives the null date.
    if (text.trimmed().isEmpty()) return NullDate();
    const QDateTime parsed = QLocale().toDateTime(text.trimmed(), QLocale::ShortFormat);
    if (!parsed.isValid()) throw EZelConvertError(QStringLiteral("'%1' är inte ett giltigt datum").arg(text));
    return ZelDateTime(parsed.date(), parsed.time());
}
