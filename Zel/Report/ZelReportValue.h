#pragma once
// What a report cell holds beside the text it prints: a number with its
// decimals, a per cent or a date. On paper only the text counts; the
// spreadsheet and CSV outputs keep the value, so that a spreadsheet reads a
// number as a number and a date as a date (ZelRaveExcel.h, ZelRaveTextCSV.h).
#include <QDate>
#include <QString>

#include <cstdint>

struct TZelReportValue {
    enum class TKind : std::uint8_t { Text, Number, Percent, Date };

    TKind Kind = TKind::Text;
    // Number: the value, -1 for none. Percent: the fraction in whole per
    // cents (0.25 for +25 %).
    double Number = -1;
    int Decimals = 0;  // of a number
    QDate Date;        // null for none

    static TZelReportValue OfNumber(double value, int decimals);
    // Rounded to whole per cents, as the text shows it.
    static TZelReportValue OfPercent(double fraction);
    static TZelReportValue OfDate(const QDate& date);

    // A number or date without a value, printed as an empty cell.
    bool IsEmpty() const;
    // The text on paper and on screen: a number grouped, with its decimals,
    // in the program's format; a per cent whole with its sign ("+25%",
    // "-20%", "0%"); a date in the program's short format; empty when empty.
    QString Text() const;
};

// The shared number-to-text conversion of reports: grouped thousands and
// exactly `decimals` decimals in the program's format; empty for -1.
QString ZelReportNumberText(double value, int decimals);
