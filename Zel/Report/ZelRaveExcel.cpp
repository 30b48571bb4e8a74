/*
 * Writes each report cell into the current spreadsheet cell with its font, fill and a number
 * format chosen by the value's kind, then moves to the next column; EndRow steps to the next row.
 */
#include "Zel/Report/ZelRaveExcel.h"

QString TZelRaveExcel::NumberFormat(const TZelReportValue& value) {
    switch (value.Kind) {
    case TZelReportValue::TKind::Number:
        // Two decimals give "#,##0.00"; no decimals give "#,##0".
        return value.Decimals > 0 ? QStringLiteral("#,##0.") + QString(value.Decimals, u'0') : QStringLiteral("#,##0");
    case TZelReportValue::TKind::Percent: return QStringLiteral("+0%;-0%;0%");
    case TZelReportValue::TKind::Date: return QStringLiteral("yyyy-mm-dd");
    case TZelReportValue::TKind::Text: break;
    }
    return QString();
}

void TZelRaveExcel::WriteCell(const QString& text, const TZelReportValue& value, const TZelFont& font,
                              const QColor& fill) {
    mExcel.SetCurrentFont(font);
    mExcel.SetCurrentBackground(fill);
    mExcel.SetCurrentNumberFormat(NumberFormat(value));
    TZelCellNumber number;
    // An empty value becomes a formatted blank, and a date or any non-text value is written as its
    // typed value. Only a text is tried as a number through TZelCellNumberReader, and it is
    // written with the general format because NumberFormat returns an empty format for text.
    if (value.IsEmpty())
        mExcel.SetCurrentValueAsBlank();
    else if (value.Kind == TZelReportValue::TKind::Date)
        mExcel.SetCurrentValueAsDate(value.Date);
    else if (value.Kind != TZelReportValue::TKind::Text)
        mExcel.SetCurrentValueAsDouble(value.Number);
    else if (mNumbers.Read(text, number))
        mExcel.SetCurrentValueAsDouble(number.Value);
    else
        mExcel.SetCurrentValueAsString(text);
    mExcel.NextColumn();
}
