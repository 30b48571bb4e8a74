// bench-reports [pdf|xlsx|csv]: the reading list of 10,000 rows to PDF, .xlsx and CSV
// through the report (table, devices, layout, renderers), each against
// writing the same cells directly with the same library in the same run:
// QPdfWriter and QPainter text at fixed columns, libxlsxwriter cells, and a
// plain file write of the fields. Prints the three ratios (ours / direct).
// The rows are made in memory: the statements that read them are measured
// by bench-review. Times are the thread's processor time (system time
// included), the best of several runs taken in turn.
#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"
#include "Zel/Report/ZelReportExecutor.h"
#include "Zel/Report/ZelReportTable.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {
constexpr int kRows = 10000;

// The reading list with rows already read, as its statements hand them over.
class TBenchReadingList : public TZelReportKindReadingInfo {
    ZEL_REPORT_KIND_CLASS(TBenchReadingList)
public:
    std::vector<TReadingListRow> Rows;
    void PrintReport() override { PrintRows(std::move(Rows)); }
};

std::vector<TReadingListRow> makeRows() {
    const char* estates[] = {"Räven 16:34", "Klostret 4:26", "Rönnen 29:24 (Biblioteket)", "Svanen 6:22"};
    const char* streets[] = {"Torggatan", "Prästgårdsvägen", "Trädgårdsgatan", "Lärkvägen"};
    const int statuses[] = {2, 4, 6, 7};
    std::vector<TReadingListRow> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        TReadingListRow& r = rows[std::size_t(i)];
        r.ReadingCode = i + 1;
        r.EstateName = QString::fromUtf8(estates[i % 4]);
        r.EstateAddressName = QStringLiteral("%1 %2").arg(QString::fromUtf8(streets[i % 4])).arg(i % 97 + 1);
        r.ConsumptionPointName = QStringLiteral("El (kWh) Hushållsel/7359998%1").arg(i, 11, 10, QChar(u'0'));
        r.CounterName = QStringLiteral("E%1 Huvudmätare ").arg(92800000 + i);
        r.ReadingDate = QDate(2024, 4, i % 28 + 1);
        r.SyncDate = QDate(2024, 4, i % 28 + 1);
        r.CurrentConsumption = i % 11 == 0 ? -1 : 12.46 * (i % 300);
        r.LastConsumption = i % 7 == 0 ? -1 : 11.9 * (i % 290);
        r.Diff = 1 + (i % 41 - 20) / 100.0;
        r.StatusCode = statuses[i % 4];
    }
    return rows;
}

// The cell of a row as the report prints it.
QString cellText(const TReadingListRow& row, int column, bool cut) {
    const auto text = [cut](const QString& t) { return cut ? t.left(20) : t; };
    switch (column) {
    case rlcEstate: return text(row.EstateName);
    case rlcAddress: return text(row.EstateAddressName);
    case rlcConsumptionPoint: return text(row.ConsumptionPointName);
    case rlcCounter: return text(row.CounterName);
    case rlcReadingDate: return TZelReportValue::OfDate(row.ReadingDate).Text();
    case rlcSyncDate: return TZelReportValue::OfDate(row.SyncDate).Text();
    case rlcConsumption: return ZelReportNumberText(row.CurrentConsumption, 1);
    case rlcLastConsumption: return ZelReportNumberText(row.LastConsumption, 1);
    case rlcDeviation: return TZelReportValue::OfPercent(row.Diff - 1).Text();
    default: return text(ReadingStatusName(row.StatusCode));
    }
}

void directPDF(const std::vector<TReadingListRow>& rows, const QString& fileName) {
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    const double dpi = writer.resolution();
    const double lineHeight = painter.fontMetrics().lineSpacing();
    const double widths[] = {1.2, 1.2, 1.3, 1.2, 0.7, 0.7, 0.8, 0.8, 0.6, 1.3};
    double y = 0.5 * dpi + lineHeight;
    for (const TReadingListRow& row : rows) {
        if (y > (8.27 - 0.5) * dpi) {
            writer.newPage();
            y = 0.5 * dpi + lineHeight;
        }
        double x = 0.5 * dpi;
        for (int c = 0; c < rlcColumnCount; ++c) {
            painter.drawText(QPointF(x, y), cellText(row, c, true));
            x += widths[c] * dpi;
        }
        y += lineHeight;
    }
}

// The same cells as the report's: texts, date cells, numbers and a per cent with their formats.
void directXlsx(const std::vector<TReadingListRow>& rows, const QString& fileName) {
    lxw_workbook* workbook = workbook_new(fileName.toLocal8Bit().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Blad1");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* number = workbook_add_format(workbook);
    format_set_num_format(number, "#,##0.0");
    lxw_format* percent = workbook_add_format(workbook);
    format_set_num_format(percent, "+0%;-0%;0%");
    lxw_row_t r = 0;
    const auto writeDate = [&](lxw_col_t c, const QDate& d) {
        lxw_datetime value{d.year(), d.month(), d.day(), 0, 0, 0.0};
        worksheet_write_datetime(sheet, r, c, &value, date);
    };
    for (const TReadingListRow& row : rows) {
        for (int c : {rlcEstate, rlcAddress, rlcConsumptionPoint, rlcCounter, rlcStatus})
            worksheet_write_string(sheet, r, lxw_col_t(c), cellText(row, c, false).trimmed().toUtf8().constData(),
                                   nullptr);
        writeDate(rlcReadingDate, row.ReadingDate);
        writeDate(rlcSyncDate, row.SyncDate);
        if (row.CurrentConsumption != -1) worksheet_write_number(sheet, r, rlcConsumption, row.CurrentConsumption, number);
        if (row.LastConsumption != -1) worksheet_write_number(sheet, r, rlcLastConsumption, row.LastConsumption, number);
        worksheet_write_number(sheet, r, rlcDeviation, row.Diff - 1, percent);
        ++r;
    }
    workbook_close(workbook);
}

void directCSV(const std::vector<TReadingListRow>& rows, const QString& fileName) {
    QByteArray out;
    for (const TReadingListRow& row : rows) {
        for (int c = 0; c < rlcColumnCount; ++c) {
            if (c > 0) out += ';';
            out += cellText(row, c, false).toUtf8();
        }
        out += "\r\n";
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) throw std::runtime_error("cannot write");
}

// The processor time of the calling thread, in milliseconds: on a shared
// machine the wall clock also counts the time other programs take.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double measure(const std::function<void()>& work) {
    const double start = threadMilliseconds();
    work();
    return threadMilliseconds() - start;
}

// The best time of each over runs taken in turn, so that both meet the same
// state of the machine; prepare runs untimed before each run of ours.
void compare(const char* name, int runs, const std::function<void()>& prepare, const std::function<void()>& ours,
             const std::function<void()>& direct) {
    double bestOurs = 1e300, bestDirect = 1e300;
    for (int run = 0; run < runs; ++run) {
        prepare();
        bestOurs = std::min(bestOurs, measure(ours));
        bestDirect = std::min(bestDirect, measure(direct));
    }
    std::printf("%s: report %.1f ms, direct %.1f ms, ratio %.2f\n", name, bestOurs, bestDirect, bestOurs / bestDirect);
}
}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    QTemporaryDir folder;
    const std::vector<TReadingListRow> rows = makeRows();
    std::unique_ptr<TZelReportKind> kind = TBenchReadingList::Class().Create();
    const auto prepare = [&] { static_cast<TBenchReadingList&>(*kind).Rows = rows; };
    TZelReportExecutor executor(*kind);
    const auto file = [&](const char* name) { return folder.filePath(QString::fromLatin1(name)); };

    const QString only = app.arguments().value(1);
    const auto wanted = [&](const char* format) { return only.isEmpty() || only == QLatin1String(format); };
    if (wanted("pdf"))
        compare("PDF", 5, prepare, [&] { executor.SavePDF(file("report.pdf")); }, [&] { directPDF(rows, file("direct.pdf")); });
    if (wanted("xlsx"))
        compare("xlsx", 7, prepare, [&] { executor.SaveSpreadsheet(file("report.xlsx")); },
                [&] { directXlsx(rows, file("direct.xlsx")); });
    if (wanted("csv"))
        compare("CSV", 15, prepare, [&] { executor.SaveCSV(file("report.csv")); }, [&] { directCSV(rows, file("direct.csv")); });
    return 0;
}
