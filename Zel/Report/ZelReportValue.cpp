/*
 * Builds report cell values and turns them into printed text. The Of* factories set Kind and fill
 * the one field that goes with it, and IsEmpty and Text switch on Kind to read that field back.
 * Numbers use ZelReportNumberText, where -1 means no value; for dates a null date means no value.
 */
#include "Zel/Report/ZelReportValue.h"

#include <QLocale>

#include <cmath>

QString ZelReportNumberText(double value, int decimals) {
    // The -1 marker is compared exactly, so a value such as -1.0000001 still prints as a number.
    if (value == -1) return QString();
    return QLocale().toString(value, 'f', decimals);
}

TZelReportValue TZelReportValue::OfNumber(double value, int decimals) {
    TZelReportValue v;
    v.Kind = TKind::Number;
    v.Number = value;
    v.Decimals = decimals;
    return v;
}

TZelReportValue TZelReportValue::OfPercent(double fraction) {
    TZelReportValue v;
    v.Kind = TKind::Percent;
    // Rounds to whole per cents here, so the stored fraction equals what Text prints: 0.2549 gives
    // llround(25.49) = 25 and is stored as 0.25.
    v.Number = double(std::llround(fraction * 100)) / 100;
    return v;
}

TZelReportValue TZelReportValue::OfDate(const QDate& date) {
    TZelReportValue v;
    v.Kind = TKind::Date;
    v.Date = date;
    return v;
}

bool TZelReportValue::IsEmpty() const {
    switch (Kind) {
    case TKind::Number: return Number == -1;
    case TKind::Date: return Date.isNull();
    default: return false;
    }
}

QString TZelReportValue::Text() const {
    switch (Kind) {
    case TKind::Number: return ZelReportNumberText(Number, Decimals);
    case TKind::Date: return Date.isNull() ? QString() : QLocale().toString(Date, QLocale::ShortFormat);
    case TKind::Percent: {
        const long long percent = std::llround(Number * 100);
        // Only a positive whole per cent gets a sign: 0.004 rounds to 0 and prints "0%", and -0.2
        // prints "-20%" from the number's own minus.
        return (percent > 0 ? QStringLiteral("+") : QString()) + QString::number(percent) + u'%';
    }
    case TKind::Text: break;
    }
    return QString();
}
