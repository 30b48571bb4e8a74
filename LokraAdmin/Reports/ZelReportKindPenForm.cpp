/*
 * Prints the pen forms for one pen. The output starts with a header holding the form's name, the
 * pen, its counter reader's name and the period start. It then prints one table for each run of
 * adjacent points that share a route. The base class fills the four fixed columns (number, estate,
 * address, consumption point). It leaves the counter columns to the two subclasses through
 * CounterTitles and SetCounterCells, which must fill exactly as many columns as they give titles.
 * ValidReport gates printing on a pen that has a counter reader, and PrintReport reads that pen
 * through pen().
 */
#include "LokraAdmin/Reports/ZelReportKindPenForm.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSwitches.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Report/ZelReportDevice.h"
#include "Zel/Report/ZelReportTable.h"

namespace {
// Large enough to read at arm's length; each line two lines tall, room to
// write a date or a reading by hand in a box.
constexpr int kFontSize = 10;
constexpr int kRowLines = 2;

// Returns the Name of the Organization row with the given code. The alternate connection object
// lives for the whole call, so the query runs while it exists and it goes away on return.
QString counterReaderName(int organizationCode) {
    const TZelAlternateConnection backOffice;
    return GetSQLTextFormat(QStringLiteral("select Name from Organization where OrganizationCode=%d"),
                            organizationCode);
}

// An empty box to fill in.
void box(TZelReportTable& table, int line, int column) {
    // Uses the same third argument 0 as every body cell (titles use 3) with an empty text, so the
    // cell prints blank on paper and stays empty in a file.
    table.SetIndexStringValues(line, column, 0, QString()).Alignment = TZelAlignment::Left;
}
}  // namespace

// Null when the subject has no item or its item is not a TZelUser; every caller here checks for
// that.
const TZelUser* TZelReportKindPenFormBase::pen() const { return dynamic_cast<const TZelUser*>(Subject().Item); }

// A missing pen and a pen without a counter reader both fail here, while PrintReport itself only
// checks for null.
bool TZelReportKindPenFormBase::ValidReport() { return pen() && pen()->OrganizationCode != noValue; }

QDate TZelReportKindPenFormBase::PeriodStart() const {
    // An unset member is a default, invalid QDate, so the period is worked out from today on every
    // call rather than being stored.
    return mPeriodStart.isValid() ? mPeriodStart : PenFormPeriodStart(QDate::currentDate());
}

void TZelReportKindPenFormBase::PrintReport() {
    const TZelUser* user = pen();
    TZelReportDevice* device = ZelReportDevice();
    if (!user || !device) return;
    device->NewLine();
    device->AddHeader(ReportName(), QStringLiteral("Arial"), 14, false, true, 1);
    device->NewLine();
    device->AddText(QStringLiteral("Penna: ") + user->GetDisplayName());
    device->NewLine();
    device->AddText(QStringLiteral("Avläsare: ") + counterReaderName(user->OrganizationCode));
    device->NewLine();
    const TZelReportValue period = TZelReportValue::OfDate(PeriodStart());
    device->AddText(QStringLiteral("Period från "));
    device->AddTextValue(period.Text(), period);
    device->NewLine();

    // The loop below only groups adjacent points, so a route's points must arrive together to come
    // out as one table.
    const std::vector<TPenFormPoint> points = LoadPenFormPoints(user->OrganizationCode);
    const QStringList counterTitles = CounterTitles();
    const QStringList titles = QStringList{QStringLiteral("Nr"), QStringLiteral("Fastighet"), QStringLiteral("Adress"),
                                           QStringLiteral("Förbrukningspunkt")} +
                               counterTitles;
    // from and to bound a run of equal route codes. With codes 5, 5, 7 the first pass takes
    // indexes 0 and 1 (to becomes 2) and the second pass takes index 2, each run getting its own
    // heading and table.
    for (std::size_t from = 0; from < points.size();) {
        // One table per route, under the route's name.
        std::size_t to = from;
        while (to < points.size() && points[to].ZelRouteCode == points[from].ZelRouteCode)
            ++to;
        device->NewLine();
        device->AddText(QStringLiteral("Rutt: ") + points[from].RouteName);
        device->NewLine();
        TZelReportTable table;
        table.ReserveLines(0, int(to - from));
        for (int c = 0; c < titles.size(); ++c)
            table.SetIndexStringValues(0, c, 3, titles[c]);
        for (std::size_t i = from; i < to; ++i) {
            const TPenFormPoint& point = points[i];
            // The line index restarts at 0 in each table, because the table is new for each route.
            const int line = int(i - from);
            table.SetIndexDoubleValues(line, 0, 0, point.SequenceNumber);
            const QString texts[] = {point.EstateName, point.AddressName, point.ConsumptionPointName};
            for (int c = 0; c < 3; ++c)
                table.SetIndexStringValues(line, c + 1, 0, PaperText(texts[c])).Alignment = TZelAlignment::Left;
            // Column 4 is the first one after the four fixed titles; if a fixed column is added or
            // removed, this number has to change with the titles.
            SetCounterCells(table, line, 4, point);
        }
        table.AlignTitlesWithBody();
        table.SetCompactTable(true);
        table.SetFont(QStringLiteral("Arial"), kFontSize);
        table.SetRowLines(kRowLines);
        table.SetFitToPageWidth(true);
        WriteTable(table);
        from = to;
    }
    device->NewLine();
}

void TZelReportKindPenForm::ConfigureReportKind() {
    mReportName = QStringLiteral("Rapportblankett");
    mUseLandscape = true;
}

QStringList TZelReportKindPenForm::CounterTitles() const {
    return {QStringLiteral("Mätarnummer"), QStringLiteral("Sen. avläsning"), QStringLiteral("Sen. datum"),
            QStringLiteral("Avläsningsdatum"), QStringLiteral("Mätarställning")};
}

// Fills five cells to match the five titles: the counter number, the last reading with the
// counter's own number of decimals, its date, then two empty boxes.
void TZelReportKindPenForm::SetCounterCells(TZelReportTable& table, int line, int first,
                                            const TPenFormPoint& point) const {
    table.SetIndexStringValues(line, first, 0, point.CounterNumber).Alignment = TZelAlignment::Left;
    table.SetIndexDoubleValues(line, first + 1, 0, point.LastReading).SetNumberOfDecimals(point.NumberOfDecimals);
    table.SetIndexDateValues(line, first + 2, 0, point.LastReadingDate).Alignment = TZelAlignment::Left;
    box(table, line, first + 3);
    box(table, line, first + 4);
}

void TZelReportKindPenFormNewCounter::ConfigureReportKind() {
    mReportName = QStringLiteral("Mätarbytesblankett");
    mUseLandscape = true;
}

QStringList TZelReportKindPenFormNewCounter::CounterTitles() const {
    return {QStringLiteral("Gammalt mätarnr"), QStringLiteral("Slutställning"),  QStringLiteral("Nytt mätarnummer"),
            QStringLiteral("Konstant"),        QStringLiteral("Startställning"), QStringLiteral("Bytesdatum")};
}

void TZelReportKindPenFormNewCounter::SetCounterCells(TZelReportTable& table, int line, int first,
                                                      const TPenFormPoint& point) const {
    table.SetIndexStringValues(line, first, 0, point.CounterNumber).Alignment = TZelAlignment::Left;
    // Columns first+1 to first+5 become boxes, so together with the number this fills all six
    // titles.
    for (int c = 1; c <= 5; ++c)
        box(table, line, first + c);
}
