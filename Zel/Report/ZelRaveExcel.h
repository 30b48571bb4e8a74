#pragma once
// The spreadsheet output ("Zel Excel (XLS)"), an .xlsx file: every row of
// the report is a row of the sheet, every cell a cell in the font it is
// printed in; the title rows of tables keep their fill. Numbers are number
// cells with their decimals ("#,##0.0"), per cents number cells shown as
// per cents with their sign ("+25%"), dates date cells ("yyyy-mm-dd"); the
// spreadsheet shows each in its user's language. A text that reads as a
// number (ZelCellNumber.h) becomes a number cell, any other a text cell.
#include "Zel/Report/ZelCellNumber.h"
#include "Zel/Report/ZelExcel.h"
#include "Zel/Report/ZelReportDeviceCells.h"

class TZelRaveExcel : public TZelReportDeviceCells {
public:
    // Writes into excel, whose document is open.
    explicit TZelRaveExcel(TZelExcel& excel) : mExcel(excel) {}

    void EndDocument() override { NewLine(); }

    // The number format of a value: "#,##0" with its decimals, "+0%;-0%;0%", "yyyy-mm-dd"; empty for a text.
    static QString NumberFormat(const TZelReportValue& value);

protected:
    void WriteCell(const QString& text, const TZelReportValue& value, const TZelFont& font,
                   const QColor& fill) override;
    void EndRow() override { mExcel.NextRow(); }

private:
    TZelExcel& mExcel;
    TZelCellNumberReader mNumbers;
};
