#pragma once
// The view of a reading's tree node: where the reading belongs, the newest
// stored reading, the reading's values and figures, and its consumption chart.
// Read-only; the edit dialog (TFormEditReading) changes a reading.
#include "LokraAdmin/Review/Forms/ReadingPlaceLabels.h"
#include "Zel/Forms/FrameZelEdit.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class TReadingConsumptionChart;
class TReadingInfo;

class TFrameZelEditReading : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditReading(QWidget* parent = nullptr);
    ~TFrameZelEditReading() override;

    static bool ReadOnly() { return true; }
    QString GetCaption() const override { return QStringLiteral("Avläsning"); }

    // Loads and shows the reading (the tree record's key when shown as a view).
    void ShowReading(int readingCode);

    TReadingPlaceLabels Place;
    QLabel* LabelReadingDate = nullptr;
    QLabel* LabelReading = nullptr;
    QCheckBox* CheckBoxWrapAround = nullptr;
    QCheckBox* CheckBoxNewCounter = nullptr;
    QGroupBox* GroupBoxNewCounter = nullptr;
    QLabel* LabelNewCounter = nullptr;  // the change's values, one per line
    QLabel* ZelEditCurrentConsumption = nullptr;
    QLabel* ZelEditLastConsumption = nullptr;
    QLabel* ZelEditDiff = nullptr;
    QLabel* LabelStatus = nullptr;
    TReadingConsumptionChart* Chart = nullptr;

protected:
    void Transfer() override;

private:
    std::unique_ptr<TReadingInfo> mInfo;
};
