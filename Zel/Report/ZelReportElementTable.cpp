/*
 * Collects table cells row by row and prints them as boxed cells. AddColumn copies the pending
 * column style into each cell of mRow, and AddRow moves a finished row into mRows. RavePrint sets
 * the table font, computes the column widths once from every row, then prints each row. Row 0 is
 * the title row: it is filled with the title colour and printed again after each page break inside
 * the table, following the new-page header callback.
 */
#include "Zel/Report/ZelReportElementTable.h"

#include "Zel/Report/ZelReportPrinter.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr double kCellPadding = 0.07;  // inches, each side of a cell's text

// Sets the cell's style on the report and puts the previous one back at the end.
class TCellStyle {
public:
    // An indication cell prints in italic. The same style is used to measure and to print, so
    // widths fit the style a cell is printed in.
    TCellStyle(TZelReportPrinter& report, const TZelReportElementTableCell& cell)
        : mReport(report), mBold(report.Bold()), mItalic(report.Italic()) {
        report.SetItalic(cell.Italic || cell.Indication);
        report.SetBold(cell.Bold);
    }
    ~TCellStyle() {
        mReport.SetItalic(mItalic);
        mReport.SetBold(mBold);
    }
    TCellStyle(const TCellStyle&) = delete;
    TCellStyle& operator=(const TCellStyle&) = delete;

private:
    TZelReportPrinter& mReport;
    bool mBold;
    bool mItalic;
};

// An empty cell counts as one space, both when measured and when printed.
QString printedText(const TZelReportElementTableCell& cell) {
    return cell.Text.isEmpty() ? QStringLiteral(" ") : cell.Text;
}
}  // namespace

void TZelReportElementTable::SetFont(const QString& fontName, int fontSize) {
    mFontName = fontName;
    mFontSize = fontSize;
}

void TZelReportElementTable::AddColumn(const QString& value) {
    TZelReportElementTableCell cell = mNextColumn;
    cell.Text = value;
    mRow.push_back(std::move(cell));
}

void TZelReportElementTable::AddRow() {
    if (mRow.empty()) return;
    mRows.push_back(std::move(mRow));
    mRow.clear();
}

void TZelReportElementTable::setFonts(TZelReportPrinter& report) const { report.SetFont(mFontName, mFontSize); }

// n is the length of the longest row; shorter rows leave their missing columns at the default
// width.
std::vector<double> TZelReportElementTable::ColumnWidths(TZelReportPrinter& report) const {
    std::size_t n = 0;
    for (const auto& row : mRows)
        n = std::max(n, row.size());
    std::vector<double> widths(n, mDefaultMinWidthAllButFirstColumn);
    if (n == 0) return widths;
    widths[0] = mDefaultMinWidthFirstColumn;
    for (const auto& row : mRows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            const TCellStyle style(report, row[c]);
            // Widest text plus padding on both sides, never below the default minimum. Example:
            // text 1.0 inch wide gives 1.14.
            widths[c] = std::max(widths[c], report.TextWidth(printedText(row[c])) + 2 * kCellPadding);
        }
    }
    if (mAllButFirstColumnSameWidth && n > 1) {
        const double widest = *std::max_element(widths.begin() + 1, widths.end());
        std::fill(widths.begin() + 1, widths.end(), widest);
    }
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    const double available = report.PageWidth() - report.LeftMargin() - report.RightMargin();
    // The first column keeps its width; the others give up the excess between
    // them, so that the table ends at the right margin.
    if (mFitInPageWidth && n > 1 && total > available) {
        // Example: a total of 8.0 inches, 7.0 available and three columns cuts 0.5 inch from each
        // of columns 1 and 2.
        const double cut = (total - available) / double(n - 1);
        for (std::size_t c = 1; c < n; ++c)
            widths[c] -= cut;
    }
    return widths;
}

void TZelReportElementTable::printRow(TZelReportPrinter& report, const std::vector<double>& widths,
                                      std::size_t rowIndex) const {
    const TZelReportElementTableRow& row = mRows[rowIndex];
    // The title row is one line tall; body rows are mRowLines tall.
    const int lines = rowIndex == 0 ? 1 : mRowLines;
    // A table that begins below the body starts on the next page, box and text together.
    if (report.LinesLeft() < lines) report.NewPage();
    double x = report.LineStart();
    const double line = report.LineHeight();
    const double height = line * lines;
    const double top = report.YPos() - line + 0.025;
    // The texts' baseline in the middle of a taller row; the row's last line afterwards.
    const double last = report.YPos() + line * (lines - 1);
    // Example: three lines of 0.2 inch move the baseline down 0.2, and last lies 0.4 below the
    // first line.
    report.SetYPos(report.YPos() + line * (lines - 1) / 2);
    for (std::size_t c = 0; c < row.size(); ++c) {
        const TZelReportElementTableCell& cell = row[c];
        const QString text = printedText(cell);
        const TCellStyle style(report, cell);
        const QRectF box(x, top, widths[c], height);
        if (rowIndex == 0) report.FillRect(box, ZelReportTitleColor());
        // Each cell draws all four of its sides, so the side two neighbours share is drawn twice.
        report.DrawLine(box.topLeft(), box.bottomLeft());
        report.DrawLine(box.bottomLeft(), box.bottomRight());
        report.DrawLine(box.bottomRight(), box.topRight());
        report.DrawLine(box.topRight(), box.topLeft());
        const TZelAlignment alignment = mForceLeftAlignment ? TZelAlignment::Left : cell.Alignment;
        switch (alignment) {
        case TZelAlignment::Left: report.PrintLeft(text, box.left() + kCellPadding); break;
        case TZelAlignment::Right: report.PrintRight(text, box.right() - kCellPadding); break;
        case TZelAlignment::Center: report.PrintCenter(text, box.center().x()); break;
        }
        x += widths[c];
    }
    // Going back to the row's last line before NewLine puts the next row directly below this one.
    report.SetYPos(last);
    report.NewLine();
}

void TZelReportElementTable::RavePrint(TZelReportPrinter& report) const {
    setFonts(report);
    if (mRows.empty()) return;
    const std::vector<double> widths = ColumnWidths(report);
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        printRow(report, widths, i);
        // No page after the last row: it would hold nothing but the title row.
        if (i + 1 == mRows.size() || report.LinesLeft() > mRowLines) continue;
        // Reached when no more than mRowLines lines are left.
        report.NewPage();
        if (mPrintNewPageHeader) {
            // The callback prints through a direct-print device on this same report, so its output
            // lands at the top of the new page; the table font is set again afterwards in case the
            // callback changed it.
            TZelReportDeviceRavePrinting device(report);
            mPrintNewPageHeader(device);
        }
        setFonts(report);
        printRow(report, widths, 0);
    }
}
