#include "LokraAdmin/Review/Forms/ReadingConsumptionChart.h"

#include <QFont>
#include <QLocale>
#include <QPen>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

TReadingConsumptionChart::TReadingConsumptionChart(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(420, 280);
    mHistory.Recent.fill(-1);
    mHistory.YearBefore.fill(-1);
    rebuild();
}

void TReadingConsumptionChart::SetHistory(const TConsumptionHistory& history) {
    mHistory = history;
    rebuild();
}

void TReadingConsumptionChart::SetReadingConsumption(double monthly) {
    mHistory.ReadingConsumption = monthly;
    rebuild();
}

QString TReadingConsumptionChart::MonthLabel(const QDate& month) {
    // "okt 2025": the program's short month name without its abbreviation point.
    return QLocale().monthName(month.month(), QLocale::ShortFormat).remove(u'.') + u' ' + QString::number(month.year());
}

QList<int> TReadingConsumptionChart::LabelledMonths() {
    // Every sixth month, ending with the reference month: four labels that fit
    // below the plot even at the chart's smallest size.
    QList<int> months;
    for (int i = (TConsumptionHistory::Months - 1) % kLabelStep; i < TConsumptionHistory::Months; i += kLabelStep)
        months << i;
    return months;
}

void TReadingConsumptionChart::rebuild() {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Förbrukning per månad"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Short names in a smaller font, so that the three fit beside each other.
    QFont legendFont = chart->legend()->font();
    legendFont.setPointSizeF(legendFont.pointSizeF() * 0.9);
    chart->legend()->setFont(legendFont);
    // The year before is a wide, pale band beneath the recent months' narrow
    // line: where both run together (a steady seasonal consumption) each stays
    // visible, told apart by width and lightness as well as by colour.
    auto* earlier = new QLineSeries;
    earlier->setName(QStringLiteral("Året före"));
    earlier->setPen(QPen(kEarlierColor, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    auto* recent = new QLineSeries;
    recent->setName(QStringLiteral("Senaste 24 mån."));
    recent->setPen(QPen(kRecentColor, 2));
    auto* reading = new QScatterSeries;
    reading->setName(QStringLiteral("Denna avläsning"));
    reading->setMarkerSize(12);
    reading->setColor(kReadingColor);
    reading->setBorderColor(Qt::black);
    double top = 0;
    for (int i = 0; i < TConsumptionHistory::Months; ++i) {
        if (mHistory.Recent[size_t(i)] >= 0) recent->append(i, mHistory.Recent[size_t(i)]);
        if (mHistory.YearBefore[size_t(i)] >= 0) earlier->append(i, mHistory.YearBefore[size_t(i)]);
        top = std::max({top, mHistory.Recent[size_t(i)], mHistory.YearBefore[size_t(i)]});
    }
    if (mHistory.ReadingConsumption != -1) {
        reading->append(TConsumptionHistory::Months - 1, mHistory.ReadingConsumption);
        top = std::max(top, mHistory.ReadingConsumption);
    }
    // Drawn in this order, and so listed in the legend.
    chart->addSeries(earlier);
    chart->addSeries(recent);
    chart->addSeries(reading);

    auto* months = new QCategoryAxis;
    // Half a month of room at both ends: the first and last points, and the
    // reading's marker on the reference month, show whole.
    months->setRange(-0.5, TConsumptionHistory::Months - 0.5);
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    if (mHistory.ReferenceMonth.isValid())
        // Ascending, as the axis takes its categories; the reference month last.
        for (int i : LabelledMonths())
            months->append(MonthLabel(mHistory.MonthAt(i)), i);
    auto* values = new QValueAxis;
    values->setRange(0, top > 0 ? top * 1.15 : 1);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(months);
        series->attachAxis(values);
    }
    // The view owns its chart and deletes the one it replaces.
    QChart* previous = this->chart();
    setChart(chart);
    delete previous;
}
