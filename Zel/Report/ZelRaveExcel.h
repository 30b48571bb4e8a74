#pragma once
// The spreadsheet output ("Zel Excel (XLS)"), an .xlsx file: every row of
// the report is a row of the sheet, every cell a cell in the font it is
// printed in; the title rows of tables keep their fill. A text that reads as
// a number (ZelCellNumber.h) becomes a number cell, any other a text cell.
#include "Zel/Report/ZelCellNumber.h"
#include "Zel/Report/ZelExcel.h"
#include "Zel/Report/ZelReportDeviceCells.h"

class TZelRaveExcel : public TZelReportDeviceCells {
public:
    // Writes into excel, whose document is open.
    explicit TZelRaveExcel(TZelExcel& excel) : mExcel(excel) {}

    void EndDocument() override { NewLine(); }

protected:
    void WriteCell(const QString& text, const TZelFont& font, const QColor& fill) override;
    void EndRow() override { mExcel.NextRow(); }

private:
    TZelExcel& mExcel;
    TZelCellNumberReader mNumbers;
};
