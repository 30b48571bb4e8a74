#pragma once
// How the spreadsheet and CSV outputs tell numbers from texts: a text printed
// into a report is a number when, without its blanks and no-break spaces, it
// reads as one in the user's number format (an optional sign, digits in
// groups of three or not, and at most one decimal separator). A text that stands for a code stays a text:
// one with a leading zero ("0012") or with more than 15 significant digits (an
// 18-digit consumption-point number), which a number cell would change.
#include <QLocale>
#include <QStringView>

struct TZelCellNumber {
    double Value = 0;
    // The number as the CSV file writes it: a "-" for a negative one, the
    // digits, and "." where the decimal separator stands.
    char Text[48];  // not cleared: Read fills what Length says
    int Length = 0;
};

class TZelCellNumberReader {
public:
    explicit TZelCellNumberReader(const QLocale& locale = QLocale());

    bool Read(QStringView text, TZelCellNumber& number) const;
    QChar DecimalPoint() const { return mDecimalPoint; }

private:
    QChar mDecimalPoint;
    QChar mMinus;
    QChar mGroupSeparator;  // null when blank (blanks are left out anyway)
};
