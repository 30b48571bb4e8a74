// A report on paper and in cells: page header and footer with the total,
// the table's title row on every page, column widths, and the run's ends.
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Report/ZelReportDeviceRave.h"
#include "Zel/Report/ZelReportExecutor.h"
#include "tests/Zel/Report/NumberedRowsKind.h"
#include "tests/Zel/Report/ReportFiles.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <numeric>

namespace {
class ZelReportExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mFolder.isValid());
        // LOKRA_KEEP_REPORT_FILES=1 keeps the files to look at.
        if (qEnvironmentVariableIntValue("LOKRA_KEEP_REPORT_FILES") == 1) {
            mFolder.setAutoRemove(false);
            std::cout << "files in " << mFolder.path().toStdString() << std::endl;
        }
        InstallationParameters().CustomerName = QStringLiteral("Kunden AB");
    }
    QString file(const QString& name) const { return mFolder.filePath(name); }
    static std::unique_ptr<TNumberedRows> kind(int rows) { return TNumberedRows::Make(rows); }
    static TZelReportExecutor executor(TZelReportKind& k) {
        TZelReportExecutor e(k);
        e.SetReportDate(QDate(2024, 5, 17));
        return e;
    }

    QTemporaryDir mFolder;
};

const QString kGolden = QStringLiteral(LOKRA_GOLDEN_DIR);
}  // namespace

// Three pages: each with the header box (title, customer, date, subtitle),
// the table's title row at the top of the table and "Sida n av 3"; no page
// after the last row.
TEST_F(ZelReportExecutorTest, PagesWithHeaderFooterAndRepeatedTitles) {
    auto k = kind(150);
    ASSERT_TRUE(executor(*k).SavePDF(file("rows.pdf")));
    EXPECT_EQ(PdfPages(file("rows.pdf")), 3);
    ExpectGolden(kGolden, QStringLiteral("NumberedRows.txt"), PdfText(file("rows.pdf")).toUtf8());
}

TEST_F(ZelReportExecutorTest, CellsHoldTheHeaderOnceAndTheWholeTable) {
    auto k = kind(3);
    ASSERT_TRUE(executor(*k).SaveCSV(file("rows.csv")));
    QFile csv(file("rows.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    ExpectGolden(kGolden, QStringLiteral("NumberedRows.csv"), csv.readAll());
}

TEST_F(ZelReportExecutorTest, AnInvalidOrCancelledRunWritesNothing) {
    auto k = kind(150);
    k->Valid = false;
    EXPECT_FALSE(executor(*k).SavePDF(file("invalid.pdf")));
    EXPECT_FALSE(executor(*k).SaveSpreadsheet(file("invalid.xlsx")));
    k->Valid = true;
    TZelReportExecutor cancelled = executor(*k);
    QStringList seen;
    cancelled.SetProgress([&](const QString& status) {
        seen << status;
        return status != QStringLiteral("Genererar sida 2");
    });
    EXPECT_FALSE(cancelled.SavePDF(file("cancelled.pdf")));
    EXPECT_EQ(seen, QStringList({"Genererar sida 1", "Genererar sida 2"}));
    EXPECT_FALSE(QFile::exists(file("invalid.pdf")) || QFile::exists(file("invalid.xlsx")) ||
                 QFile::exists(file("cancelled.pdf")));
    EXPECT_EQ(k->ZelReportDevice(), nullptr);
    EXPECT_THROW(executor(*k).SaveCSV(file("missing/rows.csv")), EZelError);
}

// Each column as wide as its widest text and the padding; the others as the
// widest of them unless told otherwise; shrunk to end at the right margin.
TEST_F(ZelReportExecutorTest, ColumnWidths) {
    TZelReportPrinter printer;
    const QString wide = QStringLiteral("Ett ganska långt namn på en fastighet i staden");
    for (const bool sameWidth : {true, false}) {
        TZelReportElementTable table;
        table.SetAllButFirstColumnSameWidth(sameWidth);
        for (const QString& text : {QStringLiteral("a"), wide, QStringLiteral("b")})
            table.AddColumn(text);
        table.AddRow();
        printer.SetFont(table.FontName(), table.FontSize());
        const double widest = printer.TextWidth(wide) + 0.14;
        const std::vector<double> widths = table.ColumnWidths(printer);
        EXPECT_DOUBLE_EQ(widths[0], 0.5);
        EXPECT_DOUBLE_EQ(widths[1], widest);
        EXPECT_DOUBLE_EQ(widths[2], sameWidth ? widest : 0.9);
    }
    TZelReportElementTable table;
    table.SetFitInPageWidth(true);
    for (int c = 0; c < 4; ++c)
        table.AddColumn(wide + wide);
    table.AddRow();
    const std::vector<double> widths = table.ColumnWidths(printer);
    EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), printer.PageWidth() - 1.0, 1e-9);
    printer.SetFont(table.FontName(), table.FontSize());
    EXPECT_DOUBLE_EQ(widths[0], printer.TextWidth(wide + wide) + 0.14);
}

// Rows of two lines (room to write in by hand): body texts two lines apart,
// each in the middle of its box, no box below the page's body, and the title
// row of one line again at the top of the next page.
TEST_F(ZelReportExecutorTest, RowsOfTwoLines) {
    TZelReportPrinter printer;
    TZelReportElementTable table;
    table.SetRowLines(2);
    for (int row = 0; row <= 40; ++row) {
        table.AddColumn(row == 0 ? QStringLiteral("Nr") : QString::number(row));
        table.AddColumn(QString());
        table.AddRow();
    }
    printer.Start();
    printer.SetFont(table.FontName(), table.FontSize());
    const double line = printer.LineHeight();
    table.RavePrint(printer);
    const std::unique_ptr<TZelReportDocument> document = printer.Finish();
    ASSERT_EQ(document->PageCount(), 2);
    const double bodyBottom = printer.PageHeight() - printer.BottomMargin();
    int numbers = 0;
    for (const TZelReportPage& page : document->Pages) {
        std::vector<TZelReportText> texts;  // the first column's (the empty boxes print a blank)
        for (const TZelReportText& text : page.Texts)
            if (!text.Text.trimmed().isEmpty()) texts.push_back(text);
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0].Text, "Nr");
        EXPECT_NEAR(texts[1].Position.y() - texts[0].Position.y(), 1.5 * line, 1e-9);
        for (std::size_t i = 2; i < texts.size(); ++i)
            EXPECT_NEAR(texts[i].Position.y() - texts[i - 1].Position.y(), 2 * line, 1e-9);
        for (const QLineF& side : page.Lines)
            EXPECT_LE(std::max(side.y1(), side.y2()), bodyBottom + 1e-9);
        numbers += int(texts.size()) - 1;
    }
    EXPECT_EQ(numbers, 40);
}

TEST_F(ZelReportExecutorTest, ElementDocumentErrors) {
    TZelReportDeviceRave device;
    device.StartTable(QString(), false);
    EXPECT_THROW(device.StartTable(QString(), false), EZelInternalError);
    device.AddTableRow();  // no columns since the last row: no row
    device.AddTableColumn(QStringLiteral("x"));
    device.AddTableRow();
    device.EndTable();
    EXPECT_THROW(device.FlushStringBuffer(QString(), 10, false, false), EZelInternalError);
    EXPECT_THROW(device.FlushStringBuffer(QStringLiteral("Arial"), 0, false, false), EZelInternalError);
    ASSERT_EQ(device.Document().Elements().size(), 1u);
    const auto* table = dynamic_cast<const TZelReportElementTable*>(device.Document().Elements().front().get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Rows().size(), 1u);
}
