#pragma once
// A table of the element document. Its first row is the title row: shaded,
// and printed again at the top of every page the table continues on. Every
// cell has a border; column widths come from the widest text of each column.
#include "Zel/Report/ZelReportElement.h"

#include <QColor>

#include <algorithm>

struct TZelReportElementTableCell {
    QString Text;
    TZelAlignment Alignment = TZelAlignment::Left;
    bool Bold = false;
    bool Italic = false;
    bool Indication = false;  // printed in italics
};

using TZelReportElementTableRow = std::vector<TZelReportElementTableCell>;

class TZelReportElementTable : public TZelReportElement {
public:
    void SetForceLeftAlignment(bool force) { mForceLeftAlignment = force; }
    void SetDefaultMinWidthFirstColumn(double inches) { mDefaultMinWidthFirstColumn = inches; }
    void SetDefaultMinWidthAllButFirstColumn(double inches) { mDefaultMinWidthAllButFirstColumn = inches; }
    void SetAllButFirstColumnSameWidth(bool same) { mAllButFirstColumnSameWidth = same; }
    void SetFont(const QString& fontName, int fontSize);
    void SetFitInPageWidth(bool fit) { mFitInPageWidth = fit; }
    // Rows after the title row as tall as this many lines, their texts in the middle.
    void SetRowLines(int lines) { mRowLines = std::max(lines, 1); }
    void SetPrintNewPageHeader(TPrintNewPageHeader callback) { mPrintNewPageHeader = std::move(callback); }

    void SetNextColumnAlignment(TZelAlignment alignment) { mNextColumn.Alignment = alignment; }
    void SetNextColumnIndication(bool indication) { mNextColumn.Indication = indication; }
    void SetNextColumnBold(bool bold) { mNextColumn.Bold = bold; }
    void SetNextColumnItalic(bool italic) { mNextColumn.Italic = italic; }
    // Adds a cell with the next-column style to the row being built.
    void AddColumn(const QString& value);
    // Ends the row being built; a row without cells is never added.
    void AddRow();

    const std::vector<TZelReportElementTableRow>& Rows() const { return mRows; }
    const QString& FontName() const { return mFontName; }
    int FontSize() const { return mFontSize; }

    // Column widths in inches in the report's measure (the table's font set).
    std::vector<double> ColumnWidths(TZelReportPrinter& report) const;
    void RavePrint(TZelReportPrinter& report) const override;

private:
    void setFonts(TZelReportPrinter& report) const;
    void printRow(TZelReportPrinter& report, const std::vector<double>& widths, std::size_t row) const;

    std::vector<TZelReportElementTableRow> mRows;
    TZelReportElementTableRow mRow;
    TZelReportElementTableCell mNextColumn;
    double mDefaultMinWidthFirstColumn = 0.5;
    double mDefaultMinWidthAllButFirstColumn = 0.9;
    bool mAllButFirstColumnSameWidth = true;
    QString mFontName = QStringLiteral("Times New Roman");
    int mFontSize = 10;
    bool mForceLeftAlignment = false;
    bool mFitInPageWidth = false;
    int mRowLines = 1;
    TPrintNewPageHeader mPrintNewPageHeader;
};
