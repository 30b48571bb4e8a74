#pragma once
// The device of the spreadsheet and CSV outputs: what a report prints becomes
// rows of cells, as texts printed on one line of paper become one row. A text
// is a cell of the current row and a new line ends the row (a row without
// cells is never written); each table row is a row, its cells in the table's
// font, the title row filled with the title colour. There are no pages: the
// report runs as one long page. Numbers, per cents and dates reach the output
// as values (AddTableColumnValue), texts without the blanks around them that
// only align them on paper.
#include "Zel/Report/ZelFont.h"
#include "Zel/Report/ZelReportDevice.h"

class TZelReportDeviceCells : public TZelReportDevice {
public:
    ~TZelReportDeviceCells() override;

    // The font of texts outside tables (the print engine's current font on paper).
    void SetTextFont(const TZelFont& font) { mTextFont = font; }

    void AddHeader(const QString& header, const QString& fontName, int size, bool italic, bool bold,
                   int level) override;
    void StartTable(const QString& tableName, bool forceLeftAlignment) override;
    void SetTableFont(const QString& fontName, int fontSize) override;
    void AddTableColumn(const QString& value) override;
    void AddTableColumnValue(const QString& text, const TZelReportValue& value) override;
    void AddTableRow() override;
    void EndTable() override;
    void NewLine() override { endRow(); }
    void NewPage() override { endRow(); }
    void AddText(const QString& text) override;
    void AddTextValue(const QString& text, const TZelReportValue& value) override;

protected:
    TZelReportDeviceCells() : TZelReportDevice(false) {}
    // One cell of the current row: its text as printed and, for a number, per
    // cent or date, its value; fill is invalid for none.
    virtual void WriteCell(const QString& text, const TZelReportValue& value, const TZelFont& font,
                           const QColor& fill) = 0;
    virtual void EndRow() = 0;

private:
    void endRow();

    TZelFont mTextFont;
    TZelFont mTableFont;
    int mTableRow = -1;  // the row of the open table being built, -1 outside tables
    bool mRowHasCells = false;
};
