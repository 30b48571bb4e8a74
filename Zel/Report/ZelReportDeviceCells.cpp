/*
 * Turns report calls into cells and rows for a subclass's WriteCell and EndRow. mRowHasCells
 * records whether the current row holds a cell, and endRow calls EndRow only then, so repeated
 * line breaks, page breaks and table boundaries never write an empty row. Inside a table,
 * mTableRow counts rows from 0, and only row 0 gets the title fill.
 */
#include "Zel/Report/ZelReportDeviceCells.h"

TZelReportDeviceCells::~TZelReportDeviceCells() = default;

void TZelReportDeviceCells::endRow() {
    if (!mRowHasCells) return;
    EndRow();
    mRowHasCells = false;
}

void TZelReportDeviceCells::AddHeader(const QString& header, const QString&, int, bool, bool, int) {
    AddText(header);
}

void TZelReportDeviceCells::AddText(const QString& text) { AddTextValue(text, TZelReportValue()); }

void TZelReportDeviceCells::AddTextValue(const QString& text, const TZelReportValue& value) {
    WriteCell(text.trimmed(), value, mTextFont, QColor());
    mRowHasCells = true;
}

// Ends any pending row of texts so the table starts on a row of its own, and resets the font so a
// table's name or size never carries over from an earlier table.
void TZelReportDeviceCells::StartTable(const QString&, bool) {
    endRow();
    mTableFont = TZelFont{};
    mTableRow = 0;
}

void TZelReportDeviceCells::SetTableFont(const QString& fontName, int fontSize) {
    mTableFont.Name = fontName;
    mTableFont.Size = fontSize;
}

void TZelReportDeviceCells::AddTableColumn(const QString& value) { AddTableColumnValue(value, TZelReportValue()); }

void TZelReportDeviceCells::AddTableColumnValue(const QString& text, const TZelReportValue& value) {
    static const QColor title = ZelReportTitleColor();
    mTableFont.Bold = mNextTableColumnBold;
    mTableFont.Italic = mNextTableColumnItalic;
    mTableFont.Indication = mNextTableColumnIndication;
    WriteCell(text.trimmed(), value, mTableFont, mTableRow == 0 ? title : QColor());
    mRowHasCells = true;
}

// An empty row neither ends a row nor advances mTableRow, so the title stays on the first row with
// cells.
void TZelReportDeviceCells::AddTableRow() {
    if (!mRowHasCells) return;
    endRow();
    ++mTableRow;
}

void TZelReportDeviceCells::EndTable() {
    endRow();
    mTableRow = -1;
}
