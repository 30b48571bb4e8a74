// The route report and the reading list from their own statements, on paper
// (the text of the PDF), as CSV and as a spreadsheet, and lokra-report
// writing the same files without a window.
#include "LokraAdmin/Reports/ReadingList.h"
#include "LokraAdmin/Reports/ZelReportKindPenForm.h"
#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"
#include "LokraAdmin/Reports/ZelReportKindRoute.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "Zel/Report/ZelReportExecutor.h"
#include "tests/LokraAdmin/Reports/ReportsTestData.h"
#include "tests/Zel/Report/ReportFiles.h"
#include "tests/Zel/Report/XlsxSheet.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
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

    // Runs lokra-report on the test databases with the installation's logins;
    // its exit code, -1 when it did not end normally. environment adds
    // variables ("LC_ALL=C"); mErrors holds what the run wrote to stderr.
    int lokraReport(const QStringList& arguments, const QStringList& environment = {}) {
        const QString ini = file("installation.ini");
        if (!QFile::exists(ini)) {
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
        QProcess process;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QStringLiteral("LOKRA_INSTALLATION_INI"), ini);
        for (const QString& variable : environment)
            variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        process.setProcessEnvironment(variables);
        process.start(QStringLiteral(LOKRA_REPORT_PROGRAM),
                      arguments + QStringList{"--dsn", sDatabases->Product().DSN(), "--alternatedsn",
                                              sDatabases->Kvarn().DSN()});
        EXPECT_TRUE(process.waitForFinished(120000));
        mErrors = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The files as Python's csv module and openpyxl read them (ReadBack.py), by file name.
    static QJsonObject readBack(const QStringList& files) {
        QProcess python;
        python.start(QStringLiteral(LOKRA_PYTHON3), QStringList{QStringLiteral(LOKRA_READ_BACK)} + files);
        EXPECT_TRUE(python.waitForFinished(60000));
        const QByteArray errors = python.readAllStandardError();
        EXPECT_EQ(python.exitCode(), 0) << errors.toStdString();
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    static inline std::unique_ptr<TReviewTestDatabases> sDatabases;
    QTemporaryDir mFolder;
    QString mErrors;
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
    std::vector<TReadingListRow> rows = LoadReadingList(selection);
    ASSERT_EQ(rows.size(), 12u);
    for (const TReadingListRow& row : rows) EXPECT_EQ(row.ReadingCode % 5, 4);
    selection.SortColumn = rlcConsumption;
    selection.SortDescending = true;
    rows = LoadReadingList(selection);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].CurrentConsumption, rows[i].CurrentConsumption);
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
    EXPECT_EQ(lokraReport({"route", QString::number(kRouteCentrum), "--output", file("cli-route.pdf")}), 0)
        << mErrors.toStdString();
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
        {{"pen-form", "nobody", "--output", file("refused.csv")}, 1},
        {{"pen-form", "handdator1", "--output", file("refused.csv")}, 1},  // a machine, no pen
        {{"counter-change-form", "--output", file("refused.csv")}, 2},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments.join(u' ').toStdString());
        EXPECT_EQ(lokraReport(r.arguments), r.exitCode);
    }
    EXPECT_FALSE(QFile::exists(file("refused.pdf")) || QFile::exists(file("refused.csv")) ||
                 QFile::exists(file("refused.txt")));
}

// What a spreadsheet user's tools read: in .xlsx dates are date cells, the
// figures numbers with one decimal and the deviation a per cent, texts without
// padding; in CSV ISO dates, the decimal comma and per cents as shown. The
// print dialog's files and lokra-report's are the same, whatever the shell's
// language.
TEST_F(LokraReportsTest, ExportsReadBackAsTheUserSeesThem) {
    const auto kind = readingListKind(TReadingListSelection::Default());
    ASSERT_TRUE(executor(*kind).SaveCSV(file("dialog.csv")));
    ASSERT_TRUE(executor(*kind).SaveSpreadsheet(file("dialog.xlsx")));
    for (const char* format : {"csv", "xlsx"}) {
        const QString name = QStringLiteral("cli.") + QLatin1String(format);
        EXPECT_EQ(lokraReport({"reading-list", "--output", file(name)}, {"LC_ALL=C", "LANG=C", "LANGUAGE=en"}), 0)
            << mErrors.toStdString();
    }
    const QJsonObject files = readBack({file("dialog.csv"), file("dialog.xlsx"), file("cli.csv"), file("cli.xlsx")});
    const QJsonArray csv = files.value(file("dialog.csv")).toArray();
    const QJsonArray xlsx = files.value(file("dialog.xlsx")).toArray();
    // The same rows from both, but for the day in the page header (the test's run has its own).
    const auto withoutHeader = [](QJsonArray rows) {
        rows.removeFirst();
        return rows;
    };
    EXPECT_EQ(withoutHeader(files.value(file("cli.csv")).toArray()), withoutHeader(csv));
    EXPECT_EQ(withoutHeader(files.value(file("cli.xlsx")).toArray()), withoutHeader(xlsx));

    // Rows: page header, "Avläsningar", titles, then one per reading (48).
    ASSERT_EQ(csv.size(), 51);
    ASSERT_EQ(xlsx.size(), 51);
    EXPECT_EQ(csv[0].toArray()[2].toString(), "2024-05-17");
    EXPECT_EQ(xlsx[0].toArray()[2].toObject(), (QJsonObject{{"t", "d"}, {"v", "2024-05-17T00:00:00"}, {"f", "yyyy-mm-dd"}}));
    const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$"));
    const QRegularExpression decimalComma(QStringLiteral("^(-?\\d+,\\d)?$"));
    const QRegularExpression percent(QStringLiteral("^[+-]?\\d+%$"));
    for (int line = 3; line < 51; ++line) {
        SCOPED_TRACE(line);
        const QJsonArray fields = csv[line].toArray();
        const QJsonArray cells = xlsx[line].toArray();
        ASSERT_EQ(fields.size(), 10);
        for (int c = 0; c < 10; ++c) {
            const QString field = fields[c].toString();
            EXPECT_EQ(field, field.trimmed()) << "column " << c;
            const QJsonObject cell = cells[c].toObject();
            if (cell.value("t") == "s") {
                EXPECT_EQ(cell.value("v").toString(), cell.value("v").toString().trimmed()) << "column " << c;
            }
        }
        EXPECT_TRUE(isoDate.match(fields[4].toString()).hasMatch()) << fields[4].toString().toStdString();
        EXPECT_TRUE(isoDate.match(fields[5].toString()).hasMatch());
        EXPECT_TRUE(decimalComma.match(fields[6].toString()).hasMatch()) << fields[6].toString().toStdString();
        EXPECT_TRUE(decimalComma.match(fields[7].toString()).hasMatch()) << fields[7].toString().toStdString();
        EXPECT_TRUE(percent.match(fields[8].toString()).hasMatch()) << fields[8].toString().toStdString();

        EXPECT_EQ(cells[4].toObject().value("t"), "d");
        EXPECT_EQ(cells[4].toObject().value("f"), "yyyy-mm-dd");
        EXPECT_EQ(cells[4].toObject().value("v").toString().left(10), fields[4].toString());
        EXPECT_EQ(cells[5].toObject().value("t"), "d");
        for (int c : {6, 7}) {
            if (fields[c].toString().isEmpty()) {
                EXPECT_TRUE(cells[c].isNull()) << "column " << c;
                continue;
            }
            EXPECT_EQ(cells[c].toObject().value("t"), "n") << "column " << c;
            EXPECT_EQ(cells[c].toObject().value("f"), "#,##0.0");
            EXPECT_NEAR(cells[c].toObject().value("v").toDouble(),
                        QString(fields[c].toString()).replace(u',', u'.').toDouble(), 0.05);
        }
        EXPECT_EQ(cells[8].toObject().value("t"), "n");
        EXPECT_EQ(cells[8].toObject().value("f"), "+0%;-0%;0%");
        EXPECT_EQ(qRound(cells[8].toObject().value("v").toDouble() * 100),
                  QString(fields[8].toString()).remove(u'%').toInt());
    }
    // Reading 1: no padding, the counter's text without its trailing blank, the deviation "0%".
    const QJsonArray first = csv[3].toArray();
    EXPECT_EQ(first[3].toString(), "M1 Mätare");
    EXPECT_EQ(first[8].toString(), "0%");
    EXPECT_EQ(xlsx[3].toArray()[3].toObject().value("v").toString(), "M1 Mätare");
}

// The pen's forms: every point of its counter reader's routes in walking
// order, one line per counter the counter reader reads, the last reading,
// and empty boxes; on paper and in cells, from the dialog's kinds and from
// lokra-report (by the pen's id or login name).
TEST_F(LokraReportsTest, PenForms) {
    TZelUser pen;
    pen.ZelUserID = kPen;
    pen.Fetch();
    const struct {
        const TZelReportKindClass& Kind;
        const char* Command;
        const char* Golden;
    } forms[] = {
        {TZelReportKindPenForm::Class(), "pen-form", "PenForm.csv"},
        {TZelReportKindPenFormNewCounter::Class(), "counter-change-form", "PenFormNewCounter.csv"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.Command);
        const auto kind = form.Kind.Create();
        kind->SetSubject({&pen, {}, ZelReportSubtitle({pen.GetDisplayName()})});
        static_cast<TZelReportKindPenFormBase&>(*kind).SetPeriodStart(QDate(2024, 6, 1));
        ASSERT_TRUE(executor(*kind).SaveCSV(file("form.csv")));
        ExpectGolden(kGolden, QLatin1String(form.Golden), contents(file("form.csv")));
        ASSERT_TRUE(executor(*kind).SavePDF(file("form.pdf")));
        EXPECT_GE(PdfPages(file("form.pdf")), 2);

        // lokra-report writes the same, for the period from next month.
        static_cast<TZelReportKindPenFormBase&>(*kind).SetPeriodStart(QDate());
        ASSERT_TRUE(TZelReportExecutor(*kind).SaveCSV(file("dialog.csv")));
        for (const QString& which : {QStringLiteral("penna1"), QString::number(kPen)}) {
            EXPECT_EQ(lokraReport({QLatin1String(form.Command), which, "--output", file("cli.csv")}), 0)
                << mErrors.toStdString();
            EXPECT_EQ(contents(file("cli.csv")), contents(file("dialog.csv"))) << which.toStdString();
        }
    }
    // A user who is not a pen has no form.
    TZelUser machine;
    machine.ZelUserID = 901;
    machine.Fetch();
    const auto kind = TZelReportKindPenForm::Class().Create();
    kind->SetSubject({&machine, {}, QString()});
    EXPECT_FALSE(executor(*kind).SaveCSV(file("machine.csv")));
}
