#include "LokraAdmin/Review/Forms/ReadingConsumptionChart.h"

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

void TReadingConsumptionChart::rebuild() {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Förbrukning per månad"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* recent = new QLineSeries;
    recent->setName(QStringLiteral("Senaste 24 månaderna"));
    auto* earlier = new QLineSeries;
    earlier->setName(QStringLiteral("Ett år tidigare"));
    // Dashed, so that it shows where it runs along the recent months.
    earlier->setPen(QPen(QColor(90, 120, 200), 2, Qt::DashLine));
    auto* reading = new QScatterSeries;
    reading->setName(QStringLiteral("Denna avläsning"));
    reading->setMarkerSize(12);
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
    chart->addSeries(earlier);
    chart->addSeries(recent);
    chart->addSeries(reading);

    auto* months = new QCategoryAxis;
    months->setRange(0, TConsumptionHistory::Months - 1);
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    if (mHistory.ReferenceMonth.isValid())
        // Ascending, as the axis takes its categories; the reference month last.
        for (int i = (TConsumptionHistory::Months - 1) % 3; i < TConsumptionHistory::Months; i += 3)
            months->append(QLocale().toString(mHistory.MonthAt(i), QStringLiteral("yy-MM")), i);
    auto* values = new QValueAxis;
    values->setRange(0, top > 0 ? top * 1.1 : 1);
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
