#pragma once
// Where a reading belongs and the newest stored reading of its counter, as
// the edit dialog and the reading's view both show them: "Fastighet",
// "Adress", "Förbrukningspunkt", "Räkneverk", "Mätarnummer", "Sen. datum"
// and "Sen. avläsning".
#include <QString>

class QFormLayout;
class QLabel;
class QWidget;
class TReadingInfo;

struct TReadingPlaceLabels {
    QLabel* EstateName = nullptr;
    QLabel* AddressName = nullptr;
    QLabel* ConsumptionPointName = nullptr;
    QLabel* CounterName = nullptr;
    QLabel* CounterNumber = nullptr;
    QLabel* LastReadingDate = nullptr;
    QLabel* LastReading = nullptr;

    // Makes the labels and adds their rows to form.
    void Create(QWidget* parent, QFormLayout& form);
    // The newest stored reading with the counter's decimals, empty when there is none.
    void Show(const TReadingInfo& info, const QString& counterText);
};
