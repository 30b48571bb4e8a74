// The route report and the reading list from their own statements, on paper
// (the text of the PDF), as CSV and as a spreadsheet, and lokra-report
// writing the same files without a window.
#include "LokraAdmin/Reports/ReadingList.h"
#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"
#include "LokraAdmin/Reports/ZelReportKindRoute.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "Zel/Report/ZelReportExecutor.h"
#include "tests/LokraAdmin/Reports/ReportsTestData.h"
#include "tests/Zel/Report/ReportFiles.h"
#include "tests/Zel/Report/XlsxSheet.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {
const QString kGolden = QStringLiteral(LOKRA_GOLDEN_DIR);
const QString kCustomer = QStringLiteral("Kvarnby Energi AB");

class LokraReportsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sDatabases = std::make_unique<TReviewTestDatabases>();
        WriteReportsTestData(*sDatabases);
        LoadConsumptionLists();
    }
    static void TearDownTestSuite() {
        FreeConsumptionLists();
        sDatabases.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(mFolder.isValid());
        // LOKRA_KEEP_REPORT_FILES=1 keeps the files to look at.
        if (qEnvironmentVariableIntValue("LOKRA_KEEP_REPORT_FILES") == 1) {
            mFolder.setAutoRemove(false);
            std::cout << "files in " << mFolder.path().toStdString() << std::endl;
        }
        InstallationParameters().CustomerName = kCustomer;
        mRoute.ZelRouteCode = kRouteCentrum;
        mRoute.Fetch();
    }

    QString file(const QString& name) const { return mFolder.filePath(name); }

    std::unique_ptr<TZelReportKind> routeKind() {
        auto kind = TZelReportKindRoute::Class().Create();
        kind->SetSubject({&mRoute, {}, ZelReportSubtitle({mRoute.Name, QStringLiteral("Avläsarna AB")})});
        return kind;
    }
    static std::unique_ptr<TZelReportKind> readingListKind(const TReadingListSelection& selection) {
        auto kind = TZelReportKindReadingInfo::Class().Create();
        kind->SetSubject({nullptr, selection, QString()});
        return kind;
    }
    static TZelReportExecutor executor(TZelReportKind& kind) {
        TZelReportExecutor e(kind);
        e.SetReportDate(QDate(2024, 5, 17));
        return e;
    }
    static QByteArray contents(const QString& fileName) {
        QFile f(fileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static inline std::unique_ptr<TReviewTestDatabases> sDatabases;
    QTemporaryDir mFolder;
    TZelRoute mRoute;
};
}  // namespace

// 90 points in walking order over two pages, the title row again on the
// second; points the back office does not know, or whose estate it does not
// know, read "<Saknas>".
TEST_F(LokraReportsTest, RouteReportOnPaper) {
    const auto kind = routeKind();
    ASSERT_TRUE(executor(*kind).SavePDF(file("route.pdf")));
    EXPECT_EQ(PdfPages(file("route.pdf")), 2);
    ExpectGolden(kGolden, QStringLiteral("RouteCentrum.txt"), PdfText(file("route.pdf")).toUtf8());
}

TEST_F(LokraReportsTest, ARouteWithoutPointsPrintsNoTable) {
    TZelRoute empty;
    empty.ZelRouteCode = kEmptyRoute;
    empty.Fetch();
    const auto kind = TZelReportKindRoute::Class().Create();
    kind->SetSubject({&empty, {}, QString()});
    ASSERT_TRUE(executor(*kind).SaveCSV(file("empty.csv")));
    EXPECT_EQ(contents(file("empty.csv")),
              "\xEF\xBB\xBFRutt;" + kCustomer.toUtf8() + ";2024-05-17\r\nTom rutt\r\nInga punkter\r\n");
    // Without a route there is nothing to print.
    const auto noRoute = TZelReportKindRoute::Class().Create();
    EXPECT_FALSE(executor(*noRoute).SavePDF(file("none.pdf")));
}

// The default filter's 48 readings in landscape over two pages, texts cut to
// 20 characters, consumption with one decimal, the title row on both pages.
TEST_F(LokraReportsTest, ReadingListOnPaper) {
    const auto kind = readingListKind(TReadingListSelection::Default());
    ASSERT_TRUE(executor(*kind).SavePDF(file("readings.pdf")));
    EXPECT_EQ(PdfPages(file("readings.pdf")), 2);
    ExpectGolden(kGolden, QStringLiteral("ReadingList.txt"), PdfText(file("readings.pdf")).toUtf8());
}

// In cells the texts are whole and the figures numbers.
TEST_F(LokraReportsTest, ReadingListInCells) {
    const auto kind = readingListKind(TReadingListSelection::Default());
    ASSERT_TRUE(executor(*kind).SaveCSV(file("readings.csv")));
    ExpectGolden(kGolden, QStringLiteral("ReadingList.csv"), contents(file("readings.csv")));

    ASSERT_TRUE(executor(*kind).SaveSpreadsheet(file("readings.xlsx")));
    const QMap<QString, TXlsxCell> sheet = ReadXlsxSheet(file("readings.xlsx"));
    // Rows: header, "Avläsningar", titles, then reading 1 (status 4).
    EXPECT_EQ(sheet.value("A1").Value, "s:Avläsningar");
    EXPECT_EQ(sheet.value("B1").Value, "s:" + kCustomer);
    EXPECT_EQ(sheet.value("A3").Value, "s:Fastighet");
    EXPECT_EQ(sheet.value("B4").Value, "s:Långa gatan vid den gamla kvarnen 12");
    EXPECT_EQ(sheet.value("C4").Value, "s:El (kWh) Punkt1/P1");
    EXPECT_TRUE(sheet.value("G4").Value.startsWith("n:")) << sheet.value("G4").Value.toStdString();
    EXPECT_EQ(sheet.value("J4").Value, "s:Behöver allmän information");
    EXPECT_EQ(sheet.value("A51").Value, "s:Trakt 1:5 (Skolan)");  // the 48th reading
    EXPECT_FALSE(sheet.contains("A52"));
}

// The filter and order the dashboard shows.
TEST_F(LokraReportsTest, ReadingListSelection) {
    TReadingListSelection selection;
    selection.StatusCodes = {8};
    std::vector<TReadingReportRow> rows = LoadReadingList(selection);
    ASSERT_EQ(rows.size(), 12u);
    for (const TReadingReportRow& row : rows) EXPECT_EQ(row.ReadingCode % 5, 4);
    selection.SortColumn = TReadingReportRow::ColumnConsumption;
    selection.SortDescending = true;
    rows = LoadReadingList(selection);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].Consumption, rows[i].Consumption);
    // "Endast mina användare": reading 9 has status 8, outside the filter.
    selection = TReadingListSelection::Default();
    selection.OnlyUsersOfHomeNode = 77;
    rows = LoadReadingList(selection);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ReadingCode, 1);
    EXPECT_EQ(rows[1].ReadingCode, 6);
    selection.StatusCodes.clear();
    EXPECT_TRUE(LoadReadingList(selection).empty());
}

// lokra-report writes what the dialog's run writes; a wrong command line
// or an unknown route writes nothing.
TEST_F(LokraReportsTest, LokraReportProgram) {
    const QString ini = file("installation.ini");
    {
        QSettings settings(ini, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Installation"));
        // The installation's own logins, as the test roles have them.
        const TInstallationParameters& logins = InstallationParameters();
        settings.setValue(QStringLiteral("DatabaseLogin"), logins.DatabaseLogin);
        settings.setValue(QStringLiteral("DatabasePassword"), logins.DatabasePassword);
        settings.setValue(QStringLiteral("KvarnLogin"), logins.KvarnLogin);
        settings.setValue(QStringLiteral("KvarnPassword"), logins.KvarnPassword);
        settings.setValue(QStringLiteral("CustomerName"), kCustomer);
    }
    QString errors;  // of the last run
    const auto lokraReport = [&](const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LOKRA_INSTALLATION_INI"), ini);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LOKRA_REPORT_PROGRAM),
                      arguments + QStringList{"--dsn", sDatabases->Product().DSN(), "--alternatedsn",
                                              sDatabases->Kvarn().DSN()});
        EXPECT_TRUE(process.waitForFinished(120000));
        errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };

    EXPECT_EQ(lokraReport({"reading-list", "--statuses", "2,4,6,7", "--format", "csv", "--output",
                           file("cli.csv")}),
              0)
        << errors.toStdString();
    {
        // The program formats in the user's locale, as this process does for the comparison.
        const QLocale tests;
        QLocale::setDefault(QLocale::system());
        const auto kind = readingListKind(TReadingListSelection::Default());
        const bool saved = TZelReportExecutor(*kind).SaveCSV(file("dialog.csv"));
        QLocale::setDefault(tests);
        ASSERT_TRUE(saved);
    }
    EXPECT_EQ(contents(file("cli.csv")), contents(file("dialog.csv")));

    EXPECT_EQ(lokraReport({"route", QString::number(kRouteCentrum), "--output", file("cli-route.pdf")}), 0)
        << errors.toStdString();
    EXPECT_EQ(PdfPages(file("cli-route.pdf")), 2);

    const struct {
        QStringList arguments;
        int exitCode;
    } refused[] = {
        {{"route", "999", "--output", file("refused.pdf")}, 1},
        {{"route", "--output", file("refused.pdf")}, 2},
        {{"reading-list", "--statuses", "2,x", "--output", file("refused.csv")}, 2},
        {{"reading-list", "--output", file("refused.txt")}, 2},
        {{"summary", "--output", file("refused.csv")}, 2},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments.join(u' ').toStdString());
        EXPECT_EQ(lokraReport(r.arguments), r.exitCode);
    }
    EXPECT_FALSE(QFile::exists(file("refused.pdf")) || QFile::exists(file("refused.csv")) ||
                 QFile::exists(file("refused.txt")));
}
