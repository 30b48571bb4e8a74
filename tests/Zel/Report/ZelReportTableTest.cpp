// The report table written to a device: regions in their places, padded
// lines, bold titles and totals, decimals chosen from the data.
#include "Zel/Report/ZelReportTable.h"
#include "Zel/Core/ZelErrors.h"
#include "tests/Zel/Report/RecordingDevice.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
// Every test runs under a Swedish default locale, so printed decimals use a comma.
class ZelReportTableTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); }

    // Attaches the one recording device and redraws the table. The device's Rows build up across
    // calls, so loops that call this again clear them first.
    std::vector<QStringList> written(TZelReportTable& table) {
        table.SetReportDevice(&mDevice);
        table.RefreshOutput();
        return mDevice.Rows;
    }

    TRecordingDevice mDevice;
};
}  // namespace

TEST_F(ZelReportTableTest, TitlesBodyAndTotalsInTheirPlaces) {
    TZelReportTable table;
    table.SetIndexStringValues(0, 0, 3, QStringLiteral("Namn"));
    table.SetIndexStringValues(0, 1, 3, QStringLiteral("Summa"));
    // As the expected rows show, index 3 rows come first, index 0 rows next and index 4 rows last;
    // titles and totals carry "|b".
    table.SetIndexStringValues(0, 0, 0, QStringLiteral("a")).Alignment = TZelAlignment::Left;
    table.SetIndexDoubleValues(0, 1, 0, 1.5);
    table.SetIndexIndicationValues(0, 1, 0, true);
    // Line 1 has no text in column 0: an empty, right-aligned, not bold column.
    table.SetIndexDoubleValues(1, 1, 0, 2);
    table.SetIndexDoubleValues(0, 1, 4, 3.5);
    // Decimals follow the default in force when a value is set. 1.5 and 3.5 were set before this
    // call and print with none, as "2" and "4", while 4 set after it prints "4,0".
    table.SetDefaultNumberOfDecimals(1);
    table.SetIndexDoubleValues(0, 0, 4, 4);

    const std::vector<QStringList> expected = {
        {"Namn|b", "Summa|b"},
        {"a|<", "2|i"},
        {"", "2"},
        {"4,0|b", "4|b"},
    };
    EXPECT_EQ(written(table), expected);
}

TEST_F(ZelReportTableTest, AnEmptyBodyPrintsNoTitlesEither) {
    TZelReportTable table;
    table.SetIndexStringValues(0, 0, 3, QStringLiteral("Namn"));
    // Titles with no body print no row, yet the device still counts one table.
    EXPECT_TRUE(written(table).empty());
    EXPECT_EQ(mDevice.Tables, 1);
}

TEST_F(ZelReportTableTest, SkippedEmptyColumnsAndTheTitlesAboveThem) {
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        TZelReportTable table;
        table.SetSkipEmtpyValueColumns(skip);
        for (int c = 2; c <= 4; ++c) {
            table.SetIndexStringValues(0, c, 3, QStringLiteral("T%1").arg(c));
            table.SetIndexStringValues(0, c, 0, QStringLiteral("v%1").arg(c));
        }
        mDevice.Rows.clear();
        const auto rows = written(table);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], QStringList({"T2|b", "T3|b", "T4|b"}));
        // Skipping drops the empty columns 0 and 1 from the body row, five cells down to three;
        // the title row has three entries either way.
        EXPECT_EQ(rows[1].size(), skip ? 3 : 5);
        EXPECT_EQ(rows[1].back(), QStringLiteral("v4"));
    }
}

TEST_F(ZelReportTableTest, AutomaticDecimalsFollowTheLargestBodyValue) {
    const struct {
        double largest;
        QString body;
        QString total;
    } cases[] = {
        {7.5, "7,50", "1,25"},
        {75, "75,0", "1,3"},
        {750, "750", "1"},
        {999.4, "999", "1"},
        {0.05, "0,050", "1,250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        TZelReportTable table;
        table.SetAutomaticNumberOfDecimals(true);
        table.SetIndexDoubleValues(0, 0, 0, c.largest);
        table.SetIndexDoubleValues(1, 0, 0, -1);  // no value: neither counted nor printed
        table.SetIndexDoubleValues(0, 0, 4, 1.25);
        mDevice.Rows.clear();
        const auto rows = written(table);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].front(), c.body);
        // The row holding -1 is still written, with an empty cell.
        EXPECT_EQ(rows[1].front(), QString());
        EXPECT_EQ(rows[2].front(), c.total + QStringLiteral("|b"));
    }
}

TEST_F(ZelReportTableTest, ACellKeepsItsKind) {
    TZelReportTable table;
    table.SetIndexStringValues(0, 0, 0, QStringLiteral("a"));
    table.SetIndexStringValues(0, 0, 0, QStringLiteral("b"));
    EXPECT_EQ(table.GetIndexStringValues(0, 0, 0), QStringLiteral("b"));
    // A cell first set as a string refuses double reads and writes, though a new string may
    // replace the old one.
    EXPECT_THROW(table.SetIndexDoubleValues(0, 0, 0, 1), EZelInternalError);
    EXPECT_THROW(table.GetIndexDoubleValues(0, 0, 0), EZelInternalError);
    table.SetIndexIndicationValues(1, 0, 0, true);
    // Setting only the indication makes a double cell that reads -1, so that cell then refuses a
    // string.
    EXPECT_EQ(table.GetIndexDoubleValues(1, 0, 0), -1);
    EXPECT_THROW(table.SetIndexStringValues(1, 0, 0, QStringLiteral("c")), EZelInternalError);
    // Cells that were never set read as -1 and as empty text without throwing.
    EXPECT_EQ(table.GetIndexDoubleValues(5, 5, 0), -1);
    EXPECT_EQ(table.GetIndexStringValues(5, 5, 0), QString());
}
