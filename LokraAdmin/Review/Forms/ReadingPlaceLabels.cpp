/*
 * Builds the seven caption and label rows of a form, then fills their texts from a reading's info.
 * Create must run before Show, because Show writes through the label pointers. The labels are
 * children of parent, which owns them.
 */
#include "LokraAdmin/Review/Forms/ReadingPlaceLabels.h"

#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfo.h"

#include <QFormLayout>
#include <QLabel>
#include <QLocale>

void TReadingPlaceLabels::Create(QWidget* parent, QFormLayout& form) {
    // The pointer is taken by reference, so each new label is stored in the struct member that was
    // passed.
    const auto row = [&](QLabel*& label, const QString& caption) {
        label = new QLabel(parent);
        form.addRow(caption, label);
    };
    row(EstateName, QStringLiteral("Fastighet"));
    row(AddressName, QStringLiteral("Adress"));
    row(ConsumptionPointName, QStringLiteral("Förbrukningspunkt"));
    row(CounterName, QStringLiteral("Räkneverk"));
    row(CounterNumber, QStringLiteral("Mätarnummer"));
    row(LastReadingDate, QStringLiteral("Sen. datum"));
    row(LastReading, QStringLiteral("Sen. avläsning"));
}

void TReadingPlaceLabels::Show(const TReadingInfo& info, const QString& counterText) {
    EstateName->setText(info.EstateName());
    AddressName->setText(info.EstateAddressName());
    ConsumptionPointName->setText(info.ConsumptionPointName());
    CounterName->setText(counterText);
    CounterNumber->setText(info.Counter().CounterNumber);
    LastReadingDate->setText(FormatDate(info.LastReading().ReadingDate));
    const double last = info.LastReading().Reading;
    // -1 marks no stored reading and gives an empty text. Otherwise the value is formatted in the
    // default locale with the counter's decimals, for example 1234.5 with two decimals.
    LastReading->setText(last == -1 ? QString() : QLocale().toString(last, 'f', info.Counter().NumberOfDecimals));
}
