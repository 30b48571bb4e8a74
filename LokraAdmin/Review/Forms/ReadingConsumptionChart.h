#pragma once
// The consumption chart of a reading: the point's monthly normal consumption
// for the last 24 months, the same months a year earlier, and this reading's
// monthly consumption as a marked point, so that a deviation shows at a glance.
#include "LokraAdmin/Review/ConsumptionHistory.h"

#include <QtCharts/QChartView>

class TReadingConsumptionChart : public QChartView {
    Q_OBJECT
public:
    explicit TReadingConsumptionChart(QWidget* parent = nullptr);

    void SetHistory(const TConsumptionHistory& history);
    // Moves only the reading's point (the edit dialog, while the user types).
    void SetReadingConsumption(double monthly);
    const TConsumptionHistory& History() const { return mHistory; }

private:
    void rebuild();

    TConsumptionHistory mHistory;
};
