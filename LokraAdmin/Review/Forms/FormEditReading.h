#pragma once
// "Ändra avläsning": corrects one reading under its record lock, recomputing
// its monthly consumption and deviation on every change, with the
// consumption chart beside it. Saves, or saves and delivers to Kvarn
// (status 3). The reading's checks follow every change too. Values that cannot be saved are refused with a message and
// the dialog stays open; a reading changed elsewhere since it was shown is not overwritten. "Visa blankett" opens the
// reading's scanned pen form.
#include "LokraAdmin/Review/Forms/ReadingPlaceLabels.h"
#include "LokraAdmin/Review/ReadingChecks.h"
#include "LokraAdmin/Review/ReadingEdit.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TReadingConsumptionChart;
class TReadingInfo;

class TFormEditReading : public QDialog {
    Q_OBJECT
public:
    // readingInfo must stay alive while the dialog is; its reading's lock is
    // taken here (EZelError when another user holds it) and released with the dialog.
    TFormEditReading(TReadingInfo& readingInfo, QWidget* parent = nullptr);
    ~TFormEditReading() override;

    // Shows the dialog modally; true when the reading was saved.
    static bool EditReading(TReadingInfo& readingInfo, QWidget* parent);

    // The values the controls hold now.
    TReadingEditValues Values() const;
    // The figures shown now (as texts).
    QString CurrentConsumptionText() const;
    QString DiffText() const;

    TReadingPlaceLabels Place;
    QDateEdit* DateTimePickerReadingDate = nullptr;
    QLineEdit* EditNewReading = nullptr;
    QCheckBox* CheckBoxWrapAround = nullptr;
    QCheckBox* CheckBoxNewCounter = nullptr;
    QGroupBox* GroupBoxNewCounter = nullptr;
    QDateEdit* DateTimePickerNewCounterStartDate = nullptr;
    QLineEdit* EditNewCounterConstant = nullptr;
    QLineEdit* EditOldCounterStopReading = nullptr;
    QLineEdit* EditNewCounterStartReading = nullptr;
    QLineEdit* EditNewCounterNumber = nullptr;
    QLineEdit* EditNewCounterNumber2 = nullptr;
    QLineEdit* EditNewCounterNumber3 = nullptr;
    QCheckBox* ZelCheckBoxOldCounterWrapAround = nullptr;
    QLineEdit* ZelEditCurrentConsumption = nullptr;
    QLineEdit* ZelEditLastConsumption = nullptr;
    QLineEdit* ZelEditDiff = nullptr;
    // The checks the reading fails as it stands ("Kontroller"); the tooltip explains them.
    QLabel* LabelChecks = nullptr;
    QPushButton* ButtonShowPDF = nullptr;  // the reading's pen form (ReadingPenForm.h)
    QPushButton* ButtonSaveToKvarn = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    TReadingConsumptionChart* Chart = nullptr;

private:
    class TLock;
    void createControls();
    void fill();
    // reloadFacts: the date changed, so what the checks know of the month is read again.
    void recalculate(bool reloadFacts = false);
    void newCounterToggled(bool checked);
    // Checks and writes the values; EZelError (the dialog stays open) when they cannot be saved.
    void save();
    void saveToKvarn();

    TReadingInfo& mReadingInfo;
    std::unique_ptr<TReadingInfo> mCurrentReadingInfo;
    std::unique_ptr<TLock> mLock;
    TReadingShown mShown;
    // The checks' thresholds, read once when the dialog opens rather than at every keystroke.
    TReadingCheckRules mCheckRules;
    bool mFilling = false;
};
