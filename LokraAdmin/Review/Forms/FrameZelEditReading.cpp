/*
 * Shows one reading without letting it be changed. The constructor builds labels, disabled check
 * boxes, a group box for a counter change and a consumption chart, and lays them out as a form
 * beside the chart. Transfer passes the tree record's primary key to ShowReading. ShowReading
 * points the owned TReadingInfo at that code and loads it. It then formats the reading with its
 * counter's decimals and fills every widget from those values and the info's figures, ending with
 * the chart's history. The same info object is reused each time a reading is shown.
 */
#include "LokraAdmin/Review/Forms/FrameZelEditReading.h"

#include "LokraAdmin/Review/ConsumptionHistory.h"
#include "LokraAdmin/Review/Forms/ReadingConsumptionChart.h"
#include "LokraAdmin/Review/ReadingEdit.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfo.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

TFrameZelEditReading::TFrameZelEditReading(QWidget* parent)
    : TFrameZelEdit(parent), mInfo(std::make_unique<TReadingInfo>()) {
    const auto label = [this] { return new QLabel(this); };
    LabelReadingDate = label();
    LabelReading = label();
    CheckBoxWrapAround = new QCheckBox(QStringLiteral("Slagit runt"), this);
    CheckBoxNewCounter = new QCheckBox(QStringLiteral("Mätarbyte"), this);
    // Both boxes are disabled, so they show the reading's flags but the user cannot toggle them.
    for (QCheckBox* box : {CheckBoxWrapAround, CheckBoxNewCounter}) box->setEnabled(false);
    GroupBoxNewCounter = new QGroupBox(QStringLiteral("Mätarbyte"), this);
    LabelNewCounter = new QLabel(GroupBoxNewCounter);
    (new QHBoxLayout(GroupBoxNewCounter))->addWidget(LabelNewCounter);
    ZelEditCurrentConsumption = label();
    ZelEditLastConsumption = label();
    ZelEditDiff = label();
    LabelStatus = label();
    Chart = new TReadingConsumptionChart(this);

    auto* form = new QFormLayout;
    // The place rows are added before the reading's own rows, so they head the form.
    Place.Create(this, *form);
    form->addRow(QStringLiteral("Datum"), LabelReadingDate);
    form->addRow(QStringLiteral("Avläsning"), LabelReading);
    form->addRow(CheckBoxWrapAround);
    form->addRow(CheckBoxNewCounter);
    form->addRow(GroupBoxNewCounter);
    form->addRow(QStringLiteral("Förbrukning"), ZelEditCurrentConsumption);
    form->addRow(QStringLiteral("Jämförbar"), ZelEditLastConsumption);
    form->addRow(QStringLiteral("Avvikelse"), ZelEditDiff);
    form->addRow(QStringLiteral("Status"), LabelStatus);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form);
    // With stretch factor 1 the chart takes all spare width, and the form keeps its natural size.
    layout->addWidget(Chart, 1);
}

TFrameZelEditReading::~TFrameZelEditReading() = default;

void TFrameZelEditReading::Transfer() {
    // Runs only when the frame is fed from a record and a record is current; otherwise the shown
    // reading stays as it was.
    if (mTransferFromRecord && ZelTreeRecord()) ShowReading(ZelTreeRecord()->PrimaryKey());
}

void TFrameZelEditReading::ShowReading(int readingCode) {
    mInfo->SetReadingCode(readingCode);
    // The code must be set before Load, or the info would load the previously shown reading.
    mInfo->Load();
    const TReadingInfo& info = *mInfo;
    // The counter's decimal count decides how readings and counter positions are formatted in the
    // values below.
    const int decimals = info.Counter().NumberOfDecimals;
    const TReadingEditValues values = TReadingEditValues::From(info.Reading(), decimals);
    Place.Show(info, info.CounterName());
    LabelReadingDate->setText(FormatDate(info.Reading().ReadingDate));
    LabelReading->setText(values.Reading);
    CheckBoxWrapAround->setChecked(values.WrapAround);
    CheckBoxNewCounter->setChecked(values.NewCounter);
    // The change details are visible only for a reading with a counter change.
    GroupBoxNewCounter->setVisible(values.NewCounter);
    // One line per value, joined by newlines. When there was no wrap-around before the change, the
    // last entry is empty and leaves a trailing newline, which trimmed() removes.
    LabelNewCounter->setText(QStringList{QStringLiteral("Datum: ") + FormatDate(info.Reading().NewCounterDate),
                                         QStringLiteral("Ny konstant: ") + FormatNumber(info.Reading().NewConstant, 0),
                                         QStringLiteral("Slutställning: ") + values.StopReading,
                                         QStringLiteral("Startställning: ") + values.StartReading,
                                         QStringLiteral("Mätarnr: ") +
                                             QStringList{values.NewCounterNumber, values.NewCounterNumber2,
                                                         values.NewCounterNumber3}
                                                 .join(QStringLiteral(" / ")),
                                         values.WrapAroundBeforeChange ? QStringLiteral("Slagit runt innan bytet")
                                                                       : QString()}
                                 .join(u'\n')
                                 .trimmed());
    ZelEditCurrentConsumption->setText(FormatNumber(info.CurrentConsumption(), 0));
    ZelEditLastConsumption->setText(FormatNumber(info.LastConsumption(), 0));
    ZelEditDiff->setText(FormatDeviation(info.Diff()));
    LabelStatus->setText(info.StatusName());
    // The history is loaded from the freshly loaded info, so the chart matches the figures shown
    // above it.
    Chart->SetHistory(LoadConsumptionHistory(info));
}
