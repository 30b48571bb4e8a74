/*
 * Runs the reading edit dialog with two TReadingInfo objects. One is the caller's, which only save
 * writes to; the other is a private copy that recalculate overwrites with the control values on
 * each change to show consumption, deviation and checks. A TLock taken in the constructor holds
 * the reading's record lock until the dialog is destroyed or saveToKvarn drops it. Save validates
 * the values, applies them to the caller's reading and writes them together with the snapshot
 * taken when the dialog was filled. The Kvarn button saves, releases the lock, then delivers.
 */
#include "LokraAdmin/Review/Forms/FormEditReading.h"

#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/ConsumptionHistory.h"
#include "LokraAdmin/Review/Forms/ReadingConsumptionChart.h"
#include "LokraAdmin/Review/Forms/ReadingPenForm.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfo.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelSoapCallProgress.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The reading's record lock for the dialog's life, held through a record of
// its own: the info's records are replaced each time it is loaded again.
class TFormEditReading::TLock {
public:
    // A failed GetLock throws from here, so the dialog's constructor throws and the dialog never
    // opens.
    explicit TLock(int readingCode) : mReading(TReading::New()) {
        mReading->ReadingCode = readingCode;
        if (!mReading->GetLock())
            throw EZelError(QStringLiteral("Avläsningen är låst av en annan användare och kan inte ändras nu."));
    }
    // Errors from the release are swallowed, so destroying the dialog never throws, not even while
    // another exception is unwinding.
    ~TLock() {
        try {
            mReading->ReleaseLock();
        } catch (const EZelError&) {
            // A lock left behind is taken over when this session ends.
        }
    }
    // Not copyable, because two copies would each release the same lock.
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

private:
    std::unique_ptr<TReading> mReading;
};

namespace {
QLineEdit* numberEdit(QWidget* parent, bool readOnly = false) {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setReadOnly(readOnly);
    return edit;
}

QDateEdit* dateEdit(QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    return edit;
}
}  // namespace

TFormEditReading::TFormEditReading(TReadingInfo& readingInfo, QWidget* parent)
    : QDialog(parent), mReadingInfo(readingInfo), mCurrentReadingInfo(std::make_unique<TReadingInfo>()) {
    setWindowTitle(QStringLiteral("Ändra avläsning"));
    // The lock is taken before the Load below, so the values read cannot be changed by another
    // user while the dialog is open.
    mLock = std::make_unique<TLock>(mReadingInfo.ReadingCode());
    // Read again under the lock: the dialog shows and checks what is stored now.
    mReadingInfo.Load();
    // A snapshot of the reading as loaded; save hands it to SaveEditedReading and renews it after
    // each successful write.
    mShown = TReadingShown::Of(mReadingInfo.Reading());
    // The copy is loaded separately, so recalculate can overwrite its reading freely while the
    // caller's info keeps the stored values.
    mCurrentReadingInfo->SetReadingCode(mReadingInfo.ReadingCode());
    mCurrentReadingInfo->Load();
    mCheckRules = ReadingCheckRulesFromSettings(kDefaultWarningLevelPercent);
    // The controls must exist before fill sets them and before the signals it triggers reach them.
    createControls();
    fill();
}

TFormEditReading::~TFormEditReading() = default;

bool TFormEditReading::EditReading(TReadingInfo& readingInfo, QWidget* parent) {
    // Created on the stack, so returning destroys the dialog and releases the lock however the
    // dialog was closed.
    TFormEditReading form(readingInfo, parent);
    return form.exec() == QDialog::Accepted;
}

void TFormEditReading::createControls() {
    DateTimePickerReadingDate = dateEdit(this);
    EditNewReading = numberEdit(this);
    CheckBoxWrapAround = new QCheckBox(QStringLiteral("Slagit runt"), this);
    CheckBoxNewCounter = new QCheckBox(QStringLiteral("Mätarbyte"), this);

    GroupBoxNewCounter = new QGroupBox(QStringLiteral("Mätarbyte"), this);
    DateTimePickerNewCounterStartDate = dateEdit(GroupBoxNewCounter);
    EditNewCounterConstant = numberEdit(GroupBoxNewCounter);
    EditOldCounterStopReading = numberEdit(GroupBoxNewCounter);
    EditNewCounterStartReading = numberEdit(GroupBoxNewCounter);
    EditNewCounterNumber = new QLineEdit(GroupBoxNewCounter);
    EditNewCounterNumber2 = new QLineEdit(GroupBoxNewCounter);
    EditNewCounterNumber3 = new QLineEdit(GroupBoxNewCounter);
    ZelCheckBoxOldCounterWrapAround = new QCheckBox(QStringLiteral("Slagit runt innan bytet"), GroupBoxNewCounter);
    // The change fields live in the group box, so hiding the box hides all of them at once.
    auto* change = new QFormLayout(GroupBoxNewCounter);
    change->addRow(QStringLiteral("Datum"), DateTimePickerNewCounterStartDate);
    change->addRow(QStringLiteral("Ny konstant"), EditNewCounterConstant);
    change->addRow(QStringLiteral("Slutställning"), EditOldCounterStopReading);
    change->addRow(QStringLiteral("Startställning"), EditNewCounterStartReading);
    change->addRow(QStringLiteral("Mätarnr 1"), EditNewCounterNumber);
    change->addRow(QStringLiteral("Mätarnr 2"), EditNewCounterNumber2);
    change->addRow(QStringLiteral("Mätarnr 3"), EditNewCounterNumber3);
    change->addRow(ZelCheckBoxOldCounterWrapAround);

    ZelEditCurrentConsumption = numberEdit(this, true);
    ZelEditLastConsumption = numberEdit(this, true);
    ZelEditDiff = numberEdit(this, true);
    LabelChecks = new QLabel(this);
    LabelChecks->setObjectName(QStringLiteral("LabelChecks"));
    LabelChecks->setWordWrap(true);
    ButtonShowPDF = new QPushButton(QStringLiteral("Visa blankett"), this);
    ButtonShowPDF->setAutoDefault(false);
    ButtonSaveToKvarn = new QPushButton(QStringLiteral("Spara till Kvarn"), this);
    ButtonSave = new QPushButton(QStringLiteral("Spara"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    ButtonSave->setDefault(true);
    Chart = new TReadingConsumptionChart(this);

    auto* form = new QFormLayout;
    Place.Create(this, *form);
    form->addRow(QStringLiteral("Datum"), DateTimePickerReadingDate);
    form->addRow(QStringLiteral("Avläsning"), EditNewReading);
    form->addRow(CheckBoxWrapAround);
    form->addRow(CheckBoxNewCounter);
    form->addRow(GroupBoxNewCounter);
    form->addRow(QStringLiteral("Förbrukning"), ZelEditCurrentConsumption);
    form->addRow(QStringLiteral("Jämförbar"), ZelEditLastConsumption);
    form->addRow(QStringLiteral("Avvikelse"), ZelEditDiff);
    form->addRow(QStringLiteral("Kontroller"), LabelChecks);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonShowPDF);
    buttons->addStretch();
    buttons->addWidget(ButtonSaveToKvarn);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch();
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(Chart, 1);

    // Any edit to the reading or to the change figures recomputes the figures shown.
    for (QLineEdit* edit :
         {EditNewReading, EditNewCounterConstant, EditOldCounterStopReading, EditNewCounterStartReading})
        connect(edit, &QLineEdit::textChanged, this, [this] { recalculate(); });
    // A new date reads the month's facts again, which may fail like any command.
    ConnectZelCommand(DateTimePickerReadingDate, &QDateEdit::dateChanged, this, [this] { recalculate(true); });
    connect(DateTimePickerNewCounterStartDate, &QDateEdit::dateChanged, this, [this] { recalculate(); });
    for (QCheckBox* box : {CheckBoxWrapAround, ZelCheckBoxOldCounterWrapAround})
        connect(box, &QCheckBox::toggled, this, [this] { recalculate(); });
    connect(CheckBoxNewCounter, &QCheckBox::toggled, this, [this](bool checked) { newCounterToggled(checked); });
    // If save throws, accept is never reached and the dialog stays open with the values as typed.
    ConnectZelCommand(ButtonSave, &QPushButton::clicked, this, [this] {
        save();
        accept();
    });
    ConnectZelCommand(ButtonSaveToKvarn, &QPushButton::clicked, this, [this] { saveToKvarn(); });
    ConnectZelCommand(ButtonShowPDF, &QPushButton::clicked, this,
                      [this] { ShowReadingPenForm(mReadingInfo.Reading()); });
    // Cancel writes nothing; the caller's info keeps what the constructor reloaded.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormEditReading::fill() {
    // The setDate, setText and setChecked calls below fire the signals wired in createControls;
    // mFilling makes each of those recalculate calls return at once, so the work is done once by
    // the call at the end.
    mFilling = true;
    const TReading& r = mReadingInfo.Reading();
    const int decimals = mReadingInfo.Counter().NumberOfDecimals;
    Place.Show(mReadingInfo, mReadingInfo.GetCounterDisplayName());

    const TReadingEditValues v = TReadingEditValues::From(r, decimals);
    DateTimePickerReadingDate->setDate(v.ReadingDate);
    EditNewReading->setText(v.Reading);
    CheckBoxWrapAround->setChecked(v.WrapAround);
    CheckBoxNewCounter->setChecked(v.NewCounter);
    // A reading without a change date gets the reading date as a starting value in the change
    // picker.
    DateTimePickerNewCounterStartDate->setDate(v.NewCounterDate.isValid() ? v.NewCounterDate : v.ReadingDate);
    EditNewCounterConstant->setText(v.NewConstant);
    EditOldCounterStopReading->setText(v.StopReading);
    EditNewCounterStartReading->setText(v.StartReading);
    EditNewCounterNumber->setText(v.NewCounterNumber);
    EditNewCounterNumber2->setText(v.NewCounterNumber2);
    EditNewCounterNumber3->setText(v.NewCounterNumber3);
    ZelCheckBoxOldCounterWrapAround->setChecked(v.WrapAroundBeforeChange);
    GroupBoxNewCounter->setVisible(v.NewCounter);
    // The comparable figure is taken from the stored reading and is never recomputed while
    // editing.
    ZelEditLastConsumption->setText(FormatNumber(mReadingInfo.LastConsumption(), 2));
    // The history is read once here; later changes only update the reading's own consumption in
    // the chart.
    Chart->SetHistory(LoadConsumptionHistory(mReadingInfo));
    mFilling = false;
    recalculate();
}

TReadingEditValues TFormEditReading::Values() const {
    TReadingEditValues v;
    v.Reading = EditNewReading->text();
    v.ReadingDate = DateTimePickerReadingDate->date();
    v.WrapAround = CheckBoxWrapAround->isChecked();
    v.NewCounter = CheckBoxNewCounter->isChecked();
    v.NewCounterDate = DateTimePickerNewCounterStartDate->date();
    v.NewConstant = EditNewCounterConstant->text();
    v.StopReading = EditOldCounterStopReading->text();
    v.StartReading = EditNewCounterStartReading->text();
    v.NewCounterNumber = EditNewCounterNumber->text();
    v.NewCounterNumber2 = EditNewCounterNumber2->text();
    v.NewCounterNumber3 = EditNewCounterNumber3->text();
    v.WrapAroundBeforeChange = ZelCheckBoxOldCounterWrapAround->isChecked();
    return v;
}

QString TFormEditReading::CurrentConsumptionText() const { return ZelEditCurrentConsumption->text(); }
QString TFormEditReading::DiffText() const { return ZelEditDiff->text(); }

void TFormEditReading::recalculate(bool reloadFacts) {
    if (mFilling) return;
    // The control values are applied to the private copy's reading, never to the caller's.
    ApplyReadingEdit(Values(), mCurrentReadingInfo->Reading());
    if (reloadFacts) mCurrentReadingInfo->ReloadCheckFacts();
    mCurrentReadingInfo->ReCalculateCurrentConsumption();
    ZelEditCurrentConsumption->setText(FormatNumber(mCurrentReadingInfo->CurrentConsumption(), 2));
    ZelEditDiff->setText(FormatDeviation(mCurrentReadingInfo->Diff()));
    Chart->SetReadingConsumption(mCurrentReadingInfo->CurrentConsumption());
    const TReadingChecks checks = mCurrentReadingInfo->Checks(mCheckRules);
    // Shows the names of the failed checks, or "Inga anmärkningar" when none fail.
    LabelChecks->setText(checks.Any() ? checks.Names() : QStringLiteral("Inga anmärkningar"));
    LabelChecks->setToolTip(checks.Explanations());
}

void TFormEditReading::newCounterToggled(bool checked) {
    GroupBoxNewCounter->setVisible(checked);
    // A constant that does not parse (-1, for example an empty field) means no change has been
    // entered yet; a constant already typed leaves the whole group as it stands.
    if (checked && ParseReadingNumber(EditNewCounterConstant->text()) == -1) {
        // No change entered yet: the midpoint between the two readings and the counter's own values.
        const TCounter& counter = mReadingInfo.Counter();
        // The blockers stop the date and constant changes from each triggering a recalculation;
        // the single recalculate at the end covers them.
        const QSignalBlocker blockDate(DateTimePickerNewCounterStartDate);
        const QSignalBlocker blockConstant(EditNewCounterConstant);
        DateTimePickerNewCounterStartDate->setDate(ProposedCounterChangeDate(
            mReadingInfo.LastReading().ReadingDate.date(), DateTimePickerReadingDate->date()));
        // Formatted in the user's locale with 5 decimals, the form the constant field is parsed
        // back from.
        EditNewCounterConstant->setText(QLocale().toString(counter.Constant, 'f', 5));
        ZelCheckBoxOldCounterWrapAround->setChecked(false);
        EditNewCounterNumber->setText(counter.CounterNumber);
        EditNewCounterNumber2->setText(counter.CounterNumber2);
        EditNewCounterNumber3->setText(counter.CounterNumber3);
    }
    recalculate();
}

void TFormEditReading::save() {
    const TReadingEditValues values = Values();
    // A non-empty refusal throws before anything is applied, so the caller's reading stays
    // untouched.
    const QString refusal = ValidateReadingEdit(values, mReadingInfo.Counter(), QDate::currentDate());
    if (!refusal.isEmpty()) throw EZelError(refusal);
    // Only at this point do the edited values reach the caller's reading.
    ApplyReadingEdit(values, mReadingInfo.Reading());
    try {
        SaveEditedReading(mReadingInfo.Reading(), mShown);
    } catch (...) {
        // The caller's reading shows what is stored, not what was refused.
        mReadingInfo.Load();
        throw;
    }
    // The snapshot is renewed, so a later save compares against what was just written.
    mShown = TReadingShown::Of(mReadingInfo.Reading());
}

void TFormEditReading::saveToKvarn() {
    // A refused or failed save throws here, before the lock is dropped or anything is sent.
    save();
    // The delivery takes the reading's lock itself.
    mLock.reset();
    // An immediately invoked lambda, so the progress object exists only during the transfer and is
    // gone before accept.
    const TReadingDelivery delivery = [this] {
        // A stalled service can be left: the reading then stays unconfirmed, as after a timeout.
        const TZelSoapCallProgress progress(this, QStringLiteral("Skickar avläsningen till Kvarn…"));
        return mReadingInfo.TransferToKvarn(rsChangedAndSaved);
    }();
    // The dialog is accepted before the message is checked, so it closes even when the delivery
    // returns a message, which is then raised as an error.
    accept();
    if (!delivery.Message.isEmpty()) throw EZelError(delivery.Message);
}
