// How texts printed into a report reach a CSV file and a spreadsheet: which
// become numbers, which stay texts, and how the CSV file protects its fields.
#include "Zel/Report/ZelExcel.h"
#include "Zel/Report/ZelRaveExcel.h"
#include "Zel/Report/ZelRaveTextCSV.h"
#include "Zel/Report/ZelReportTable.h"
#include "tests/Zel/Report/XlsxSheet.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct TCellCase {
    QString Text;
    QByteArray CSV;  // the field in the file
    QString Sheet;   // the spreadsheet cell: "n:<value>" or "s:<text>"
};

const TCellCase kCases[] = {
    {u"1\u00a0234,5"_qs, "1234,5", "n:1234.5"},
    {u"1 234,5"_qs, "1234,5", "n:1234.5"},
    {u"Storgatan 12"_qs, "Storgatan 12", "s:Storgatan 12"},
    {u"12"_qs, "12", "n:12"},
    {u"\u221212,5"_qs, "-12,5", "n:-12.5"},
    {u"-3"_qs, "-3", "n:-3"},
    {u"0,5"_qs, "0,5", "n:0.5"},
    {u"123456789012345"_qs, "123456789012345", "n:123456789012345"},
    // Codes keep their zeros and digits.
    {u"0012"_qs, "0012", "s:0012"},
    {u"735999123456789012"_qs, "735999123456789012", "s:735999123456789012"},
    {u"1234567890123,456"_qs, "1234567890123,456", "s:1234567890123,456"},
    // Not the user's decimal separator: a text.
    {u"12.5"_qs, "12.5", "s:12.5"},
    // A separator, a quote or a line break inside a text stays inside its field.
    {u"Storgatan 1; lgh 1102"_qs, "\"Storgatan 1; lgh 1102\"", "s:Storgatan 1; lgh 1102"},
    {u"Kallad \"Skolan\""_qs, "\"Kallad \"\"Skolan\"\"\"", "s:Kallad \"Skolan\""},
    {u"rad 1\r\nrad 2"_qs, "\"rad 1\r\nrad 2\"", "s:rad 1\r\nrad 2"},
    // Never a formula.
    {u"=HYPERLINK(\"http://x\")"_qs, "\"'=HYPERLINK(\"\"http://x\"\")\"", "s:=HYPERLINK(\"http://x\")"},
    {u"+46 70 123"_qs, "4670123", "n:4670123"},
    {u"+25%"_qs, "'+25%", "s:+25%"},
    {u"-"_qs, "'-", "s:-"},
    {u"@SUM(A1)"_qs, "'@SUM(A1)", "s:@SUM(A1)"},
    {u"Åsa Öberg"_qs, "\xC3\x85sa \xC3\x96" "berg", "s:Åsa Öberg"},
};

class ZelCellCasesTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); }
};
}  // namespace

TEST_F(ZelCellCasesTest, CSVFields) {
    for (const TCellCase& c : kCases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(TZelRaveTextCSV::Field(c.Text), c.CSV);
    }
}

// Another locale's separators: "," between groups of three, "." before the decimals.
TEST_F(ZelCellCasesTest, NumbersInTheUsersFormat) {
    const TZelCellNumberReader english(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {{"5,526.0", true, 5526}, {"1,234,567", true, 1234567}, {"12.5", true, 12.5},
                 {"1,2,3", false, 0},     {"12,34", false, 0},          {"1,234.5,6", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TZelCellNumber number;
        EXPECT_EQ(english.Read(QString::fromLatin1(c.text), number), c.number);
        if (c.number) {
            EXPECT_EQ(number.Value, c.value);
        }
    }
}

TEST_F(ZelCellCasesTest, SpreadsheetCells) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cells.xlsx"));
    {
        TZelExcel excel;
        ASSERT_TRUE(excel.NewDocument(file));
        TZelRaveExcel device(excel);
        for (const TCellCase& c : kCases) {
            device.AddText(c.Text);
            device.NewLine();
        }
        device.EndDocument();
        ASSERT_TRUE(excel.SaveDocument());
    }
    const QMap<QString, TXlsxCell> sheet = ReadXlsxSheet(file);
    int row = 1;
    for (const TCellCase& c : kCases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(sheet.value(QStringLiteral("A%1").arg(row++)).Value, c.Sheet);
    }
}

// A table as both files hold it: one line per row, the title row once and
// filled, empty places as empty cells, texts before it on a row of their own.
TEST_F(ZelCellCasesTest, ATableInBothFiles) {
    TZelReportTable table;
    table.SetCompactTable(true);
    table.SetIndexStringValues(0, 0, 3, QStringLiteral("Adress"));
    table.SetIndexStringValues(0, 1, 3, QStringLiteral("Förbrukning"));
    table.SetIndexStringValues(0, 0, 0, QStringLiteral("Storgatan 1; lgh 1102"));
    table.SetIndexDoubleValues(0, 1, 0, 1234.5).SetNumberOfDecimals(1);
    table.SetIndexStringValues(1, 0, 0, QStringLiteral("Torget 2"));

    TZelRaveTextCSV csv;
    csv.AddText(QStringLiteral("Avläsningar"));
    csv.NewLine();
    table.SetReportDevice(&csv);
    table.RefreshOutput();
    csv.EndDocument();
    EXPECT_EQ(csv.Data(), QByteArray("\xEF\xBB\xBF"
                                     "Avl\xC3\xA4sningar\r\n"
                                     "Adress;F\xC3\xB6rbrukning\r\n"
                                     "\"Storgatan 1; lgh 1102\";1234,5\r\n"
                                     "Torget 2;\r\n"));

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("table.xlsx"));
    {
        TZelExcel excel;
        ASSERT_TRUE(excel.NewDocument(file));
        TZelRaveExcel device(excel);
        TZelFont heading;
        heading.Name = QStringLiteral("Arial");
        heading.Size = 12;
        heading.Bold = true;
        device.SetTextFont(heading);
        device.AddText(QStringLiteral("Avläsningar"));
        device.NewLine();
        table.SetReportDevice(&device);
        table.RefreshOutput();
        device.EndDocument();
        ASSERT_TRUE(excel.SaveDocument());
    }
    const QMap<QString, TXlsxCell> sheet = ReadXlsxSheet(file);
    EXPECT_EQ(sheet.value("A1").Value, "s:Avläsningar");
    EXPECT_EQ(sheet.value("A2").Value, "s:Adress");
    EXPECT_EQ(sheet.value("B2").Value, "s:Förbrukning");
    EXPECT_EQ(sheet.value("A3").Value, "s:Storgatan 1; lgh 1102");
    EXPECT_EQ(sheet.value("B3").Value, "n:1234.5");
    EXPECT_EQ(sheet.value("A4").Value, "s:Torget 2");
    EXPECT_EQ(sheet.value("B4").Value, QString());
    EXPECT_FALSE(sheet.contains("A5"));
    // Four looks: the bold heading, the filled bold titles, the body in Arial
    // 8, and its number in Arial 8 with its decimals.
    const int heading = sheet.value("A1").Style, title = sheet.value("A2").Style, body = sheet.value("A3").Style;
    EXPECT_EQ(title, sheet.value("B2").Style);
    EXPECT_EQ(QSet<int>({heading, title, body, sheet.value("B3").Style}).size(), 4);
    const QByteArray styles = ReadXlsxPart(file, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.0\"")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("FFDBE9F9")) << styles.toStdString();  // the title fill (219, 233, 249)
    EXPECT_TRUE(styles.contains("<name val=\"Arial\"/>")) << styles.toStdString();
}
