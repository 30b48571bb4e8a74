#pragma once
// The CSV output ("Zel Text (CSV)"): one line per row, fields separated by
// ";" (what spreadsheets in Swedish expect), UTF-8 with a byte-order mark so
// that "åäö" read right, lines ended by CR LF.
//
// Numbers are written with their decimals, a "-" for their sign and the
// decimal comma that goes with ";" (no thousands separators), per cents as
// shown ("+25%"), dates in ISO 8601 ("2024-04-20"); an empty one leaves the
// field empty. A text that reads as a number (ZelCellNumber.h) is written as
// such a number. Any other text is written as it is, except that a field
// holding ";", a quote, CR or LF is quoted (inner quotes doubled), and a text
// beginning with "=", "+", "-", "@", a tab or CR gets an apostrophe in front,
// so that a spreadsheet never runs it as a formula.
#include "Zel/Report/ZelCellNumber.h"
#include "Zel/Report/ZelReportDeviceCells.h"

#include <QByteArray>
#include <QStringEncoder>

class TZelRaveTextCSV : public TZelReportDeviceCells {
public:
    TZelRaveTextCSV();

    // The file as written so far (the last row ends with EndDocument).
    const QByteArray& Data() const { return mData; }
    void EndDocument() override { NewLine(); }
    // Writes the file at once or not at all; false when it cannot be written.
    bool SaveToFile(const QString& fileName) const;

    // One field as the file holds it.
    static QByteArray Field(const QString& text);

protected:
    void WriteCell(const QString& text, const TZelReportValue& value, const TZelFont& font,
                   const QColor& fill) override;
    void EndRow() override;

private:
    void appendField(QStringView text, bool separator);
    void appendValue(const TZelReportValue& value, bool separator);
    // Digits as ZelCellNumber writes them, the decimal comma for their ".".
    void appendNumber(const char* digits, int length, bool separator);

    TZelCellNumberReader mNumbers;
    QByteArray mData;
    QStringEncoder mUtf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    bool mFirstField = true;
};
