/*
 * Implements the shared machinery of edit frames: a fixed preparation order, a two-way field
 * mapping and a validation pass. PrepareEdit and PrepareView run the frame's own hooks and fill
 * its controls. They then give every nested edit frame the same record and class and prepare it in
 * the same mode. Each transfer operation reads mTransferFromRecord to choose between filling a
 * control and reading it back, and reads mChecking to turn the run into a conversion test that
 * writes nothing. Valid and AfterEdit also walk the nested frames: Valid does so after its own
 * check, AfterEdit before its own write-back.
 */
#include "Zel/Forms/FrameZelEdit.h"

#include "Zel/Component/ZelEditConversions.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelValues.h"
#include "Zel/TreeRecord/ZelEditAlternatives.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimeEdit>

TFrameZelEdit::TFrameZelEdit(QWidget* parent) : QFrame(parent) {}
TFrameZelEdit::~TFrameZelEdit() = default;

// Plain edit frames report no file use for any index; the index is ignored.
bool TFrameZelEdit::FileUser(int index) {
    (void)index;
    return false;
}

// --- Lifecycle ---------------------------------------------------------------------------------

void TFrameZelEdit::PrepareEdit() {
    mReadOnly = false;
    prepare(TActOn::PrepareEdit);
}

void TFrameZelEdit::PrepareView() {
    mReadOnly = true;
    prepare(TActOn::PrepareView);
}

void TFrameZelEdit::prepare(TActOn subFrames) {
    // The order matters. Pick lists from an earlier run are dropped, ConfigureFrame resets per-use
    // settings, and Load can then read them. The organization frame, for example, sets its rows'
    // visibility there. InitFrame runs next, and only then are the controls filled.
    UnLoad();
    ConfigureFrame();
    Load();
    InitFrame();
    TransferFromRecord();
    // Nested frames are prepared after this frame's own Transfer. Values that Transfer put into
    // their public fields, such as a date-by-user frame's DateTime, are therefore what their own
    // TransferFromRecord shows.
    actOnSubFrames([this, subFrames](TFrameZelEdit& frame) {
        frame.SetZelTreeRecord(mZelTreeRecord);
        frame.SetZelTreeRecordClass(mZelTreeRecordClass);
        subFrames == TActOn::PrepareEdit ? frame.PrepareEdit() : frame.PrepareView();
        return true;
    });
}

bool TFrameZelEdit::Valid() {
    // The message and control are cleared first because check stops at the first recorded failure,
    // so a leftover message would block every later check in this run.
    mChecking = true;
    mInvalidControl = nullptr;
    mInvalidMessage.clear();
    mTransferFromRecord = false;
    Transfer();
    mChecking = false;
    // Only the first failing control is reported and focused; the QPointer yields null if that
    // control was destroyed, and focus is then skipped. Nested frames are checked only once this
    // frame has passed.
    if (!mInvalidMessage.isEmpty()) {
        ShowMessageDialog(mInvalidMessage);
        if (mInvalidControl) mInvalidControl->setFocus();
        return false;
    }
    return actOnSubFrames([](TFrameZelEdit& frame) { return frame.Valid(); });
}

void TFrameZelEdit::AfterEdit() {
    // Nested frames write back first; then this frame's item is updated and saved, with the
    // optional callbacks run just before and just after SaveChanges.
    actOnSubFrames([](TFrameZelEdit& frame) {
        frame.AfterEdit();
        return true;
    });
    TransferToRecord();
    if (mPreChangeMethod) mPreChangeMethod();
    SaveChanges();
    if (mPostChangeMethod) mPostChangeMethod();
}

void TFrameZelEdit::TransferFromRecord() {
    mTransferFromRecord = true;
    Transfer();
}

void TFrameZelEdit::TransferToRecord() {
    mTransferFromRecord = false;
    Transfer();
}

void TFrameZelEdit::TransferFromRecordWithChildren() {
    TransferFromRecord();
    actOnSubFrames([](TFrameZelEdit& frame) {
        frame.TransferFromRecordWithChildren();
        return true;
    });
}

// Destroys every pick list added with AddZelEditAlternatives, so references returned by it are
// invalid after this call; prepare calls it before anything else.
void TFrameZelEdit::UnLoad() { mZelEditAlternatives.clear(); }

// Recursion goes only through widgets that are not edit frames. A frame that is found gets the
// action, and its children are left to it, since its own PrepareEdit, Valid and the like walk them
// in turn. Non-widget children such as layouts are skipped.
bool TFrameZelEdit::actOnSubFrames(const std::function<bool(TFrameZelEdit&)>& action) {
    // Group boxes, panels and the pages of tab widgets are looked into; an
    // edit frame prepares its own sub-frames.
    const std::function<bool(QObject&)> walk = [&](QObject& parent) {
        for (QObject* child : parent.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget) continue;
            if (auto* frame = qobject_cast<TFrameZelEdit*>(widget)) {
                if (!action(*frame)) return false;
            } else if (!walk(*widget)) {
                return false;
            }
        }
        return true;
    };
    return walk(*this);
}

// --- Transfer operations --------------------------------------------------------------------------

void TFrameZelEdit::colour(QWidget* control, bool readOnly) {
    // Only the Base role changes: a read-only control takes the application's button colour as its
    // background, an editable one the application's normal base colour, so a control that becomes
    // editable again regains its normal background.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base,
                     readOnly ? QApplication::palette().color(QPalette::Button)
                              : QApplication::palette().color(QPalette::Base));
    control->setPalette(palette);
}

void TFrameZelEdit::check(QWidget* control, const std::function<void()>& conversion) {
    // Once a failure is recorded, no further conversions are tried, so the message and focus
    // belong to the first failing control in Transfer's order. Any exception other than
    // EZelConvertError passes on to the caller.
    if (!mInvalidMessage.isEmpty()) return;
    try {
        conversion();
    } catch (const EZelConvertError& e) {
        mInvalidMessage = e.Message();
        mInvalidControl = control;
    }
}

template <class T>
void TFrameZelEdit::transferValue(T& frameValue, T& field) {
    // Plain values have no conversion to test, so a check run leaves both sides as they are.
    if (mChecking) return;
    if (mTransferFromRecord)
        frameValue = field;
    else
        field = frameValue;
}

void TFrameZelEdit::TransferInteger(int& frameValue, int& field) { transferValue(frameValue, field); }
void TFrameZelEdit::TransferDouble(double& frameValue, double& field) { transferValue(frameValue, field); }
void TFrameZelEdit::TransferDouble(QDateTime& frameValue, QDateTime& field) { transferValue(frameValue, field); }

void TFrameZelEdit::TransferLabel(QLabel* label, QString& field) {
    if (mChecking) return;
    if (mTransferFromRecord)
        label->setText(field);
    else
        field = label->text();
}

void TFrameZelEdit::TransferEdit(QLineEdit* edit, QString& field, bool forceReadOnly) {
    if (mChecking) return;
    // When filling, the control is also made read-only as needed; when reading back, a read-only
    // control is skipped and the field keeps its value. The colour is set in both directions.
    const bool readOnly = readOnlyControl(forceReadOnly);
    if (mTransferFromRecord) {
        edit->setText(field);
        edit->setReadOnly(readOnly);
    } else if (!readOnly) {
        field = edit->text();
    }
    colour(edit, readOnly);
}

void TFrameZelEdit::TransferEditInteger(QLineEdit* edit, int& field, bool forceReadOnly) {
    // readOnly is computed before the check-run test because the check must skip read-only
    // controls: they show the record's value and are never read back, so their text is never
    // tested.
    const bool readOnly = readOnlyControl(forceReadOnly);
    if (mChecking) {
        if (!readOnly) check(edit, [edit] { ZelTextToInteger(edit->text()); });
        return;
    }
    if (mTransferFromRecord) {
        edit->setText(ZelIntegerToText(field));
        edit->setReadOnly(readOnly);
    } else if (!readOnly) {
        field = ZelTextToInteger(edit->text());
    }
    colour(edit, readOnly);
}

void TFrameZelEdit::TransferEditFloat(QLineEdit* edit, double& field, int decimals, bool forceReadOnly) {
    const bool readOnly = readOnlyControl(forceReadOnly);
    if (mChecking) {
        if (!readOnly) check(edit, [edit] { ZelTextToFloat(edit->text()); });
        return;
    }
    if (mTransferFromRecord) {
        edit->setText(ZelFloatToText(field, decimals));
        edit->setReadOnly(readOnly);
    } else if (!readOnly) {
        field = ZelTextToFloat(edit->text());
    }
    colour(edit, readOnly);
}

void TFrameZelEdit::TransferEditDateTime(QLineEdit* edit, QDateTime& field, bool forceReadOnly) {
    const bool readOnly = readOnlyControl(forceReadOnly);
    if (mChecking) {
        if (!readOnly) check(edit, [edit] { ZelTextToDateTime(edit->text()); });
        return;
    }
    if (mTransferFromRecord) {
        edit->setText(ZelDateTimeToText(field));
        edit->setReadOnly(readOnly);
    } else if (!readOnly) {
        field = ZelTextToDateTime(edit->text());
    }
    colour(edit, readOnly);
}

void TFrameZelEdit::TransferRichEdit(QTextEdit* edit, QString& field, bool forceReadOnly) {
    if (mChecking) return;
    const bool readOnly = readOnlyControl(forceReadOnly);
    if (mTransferFromRecord) {
        edit->setPlainText(field);
        edit->setReadOnly(readOnly);
    } else if (!readOnly) {
        field = edit->toPlainText();
    }
    colour(edit, readOnly);
}

// A field holding an invalid QDateTime is shown as NullDate(). This picker is locked by disabling
// it rather than by a read-only flag.
void TFrameZelEdit::TransferDateTimePicker(QDateTimeEdit* picker, QDateTime& field, bool forceReadOnly) {
    if (mChecking) return;
    const bool readOnly = readOnlyControl(forceReadOnly);
    if (mTransferFromRecord) {
        const QDateTime value = field.isValid() ? field : NullDate();
        picker->setDateTime(QDateTime(value.date(), value.time()));
        picker->setEnabled(!readOnly);
    } else if (!readOnly) {
        field = ZelDateTime(picker->date(), picker->time());
    }
    colour(picker, readOnly);
}

void TFrameZelEdit::TransferDateAndTimePickers(QDateEdit* datePicker, QTimeEdit* timePicker, QDateTime& field,
                                               bool forceReadOnly) {
    if (mChecking) return;
    const bool readOnly = readOnlyControl(forceReadOnly);
    // An empty date shows as empty: the pickers stand at their minimum with a
    // blank special text, which a real value (midnight too) never shows.
    const QString blank = QStringLiteral(" ");
    // Example: for a null date the blank text is set and both pickers go to their minimums, so
    // they show blank. Reading back, the text is non-empty and the date is still at its minimum,
    // so NullDate() is stored again. If the user picks another date, it is stored as a real value.
    // A real date clears the special text, so even the minimum date then reads back as a real
    // value.
    if (mTransferFromRecord) {
        const bool empty = IsNullDate(field);
        datePicker->setSpecialValueText(empty ? blank : QString());
        timePicker->setSpecialValueText(empty ? blank : QString());
        datePicker->setDate(empty ? datePicker->minimumDate() : field.date());
        timePicker->setTime(empty ? timePicker->minimumTime() : field.time());
        datePicker->setEnabled(!readOnly);
        timePicker->setEnabled(!readOnly);
    } else if (!readOnly) {
        const bool empty = !datePicker->specialValueText().isEmpty() && datePicker->date() == datePicker->minimumDate();
        field = empty ? NullDate() : ZelDateTime(datePicker->date(), timePicker->time());
    }
    colour(datePicker, readOnly);
    colour(timePicker, readOnly);
}

void TFrameZelEdit::TransferCheckBox(QCheckBox* checkBox, bool& field, bool forceReadOnly) {
    if (mChecking) return;
    // The check box is locked by disabling it; its colour is left as it is.
    const bool readOnly = readOnlyControl(forceReadOnly);
    if (mTransferFromRecord) {
        checkBox->setChecked(field);
        checkBox->setEnabled(!readOnly);
    } else if (!readOnly) {
        field = checkBox->isChecked();
    }
}

void TFrameZelEdit::TransferComboBox(QComboBox* comboBox, int& field, TZelEditAlternatives& alternatives,
                                     bool forceReadOnly, bool selectFirst, bool forceEditable) {
    if (mChecking) return;
    // Unlike the other operations, forceEditable keeps the box usable in a view, but forceReadOnly
    // still wins. Example: forceReadOnly false, forceEditable true and view mode give readOnly
    // false.
    const bool readOnly = forceReadOnly || (!forceEditable && mReadOnly);
    if (!mTransferFromRecord) {
        if (readOnly) return;
        const int index = comboBox->currentIndex();
        // An index outside the list (-1 when nothing is chosen, or Count or more) reads back as
        // -1. Otherwise the list's integer code at that position is stored; for example, index 2
        // of 5 entries stores the code at position 2.
        field = index < 0 || index >= alternatives.Count() ? -1 : alternatives.GetIntegerCodeAtIndex(index);
        return;
    }
    comboBox->setEditable(false);
    // assign refreshes the class's alternatives, replaces the items only when their names differ,
    // and returns the stored code's position in the list. That position is used directly as the
    // combo index, since the items are the list's names in order.
    const auto assign = [&] {
        alternatives.GetClassAlternatives();
        const QStringList names = alternatives.Names();
        QStringList shown;
        for (int i = 0; i < comboBox->count(); ++i) shown << comboBox->itemText(i);
        // Frames filling the same list again keep identical items.
        if (shown.join(u',') != names.join(u',')) {
            comboBox->clear();
            comboBox->addItems(names);
        }
        return alternatives.IndexOfCodeNoRefreshIfNotFound(QString::number(field));
    };
    int index = assign();
    // Only a real code (not -1) that is missing triggers the single refetch; if it is still
    // missing, the box has no selection unless selectFirst applies.
    if (field != -1 && index < 0) {
        // The stored record is newer than the cached list.
        alternatives.InvalidateInstanceCache();
        index = assign();
    }
    // With selectFirst, an unknown or -1 code selects the first item when there is one; otherwise
    // setCurrentIndex(-1) shows no selection.
    if (index < 0 && selectFirst && comboBox->count() > 0) index = 0;
    comboBox->setCurrentIndex(index);
    comboBox->setEnabled(!readOnly);
}

void TFrameZelEdit::SetButtonEnabled(QAbstractButton* button, bool disabled) {
    // View mode disables the button whatever is asked.
    button->setEnabled(!(disabled || mReadOnly));
}
