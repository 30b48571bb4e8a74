#pragma once
// The consumption chart of a reading: the point's monthly normal consumption
// for the last 24 months, the same months a year earlier, and this reading's
// monthly consumption as a marked point, so that a deviation shows at a glance.
// Each series has a colour of its own; the months are named in the program's
// language ("okt 2025") every sixth month, so that the names fit the axis.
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

    // The months of the recent series (0 … 23) the axis names, and the name it gives a month.
    static QList<int> LabelledMonths();
    static QString MonthLabel(const QDate& month);

    static constexpr QColor kRecentColor{32, 96, 176};
    static constexpr QColor kEarlierColor{176, 176, 176};
    static constexpr QColor kReadingColor{224, 96, 16};

private:
    static constexpr int kLabelStep = 6;

    void rebuild();

    TConsumptionHistory mHistory;
};
