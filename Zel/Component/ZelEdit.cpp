/*
 * Implements TZelEdit's key filtering, Enter handling and value access. keyPressEvent routes Enter
 * by its source and the WantReturn flag. It passes other unmodified keys through refusesCharacter,
 * which checks the typed text against ValidCharacters for number types. Values go only through the
 * ZelEditConversions functions; IsValid turns their EZelConvertError into a message.
 */
#include "Zel/Component/ZelEdit.h"

#include "Zel/Component/ZelEditConversions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

TZelEdit::TZelEdit(QWidget* parent) : QLineEdit(parent) {}

QString TZelEdit::ValidCharacters() const {
    switch (mEditValueType) {
    case ZelEditValueTypeInteger: return QStringLiteral("-0123456789");
    // Both comma and point are admitted, so either decimal separator can be typed; ZelTextToFloat
    // then reads the text by locale.
    case ZelEditValueTypeFloat: return QStringLiteral("-0123456789,.");
    default: return QString();
    }
}

bool TZelEdit::refusesCharacter(const QString& typed) const {
    // Empty text, as from a bare modifier or an arrow key, is never refused.
    if (mAnyCharacter || mEditValueType == ZelEditValueTypeString || typed.isEmpty()) return false;
    // Control characters (backspace, Ctrl+A, C, V, X) keep their editing meaning.
    if (typed.front().category() == QChar::Other_Control) return false;
    const QString valid = ValidCharacters();
    return std::any_of(typed.begin(), typed.end(), [&valid](QChar c) { return !valid.contains(c); });
}

void TZelEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
    if (enter) {
        mLastEnterFromKeypad = event->modifiers().testFlag(Qt::KeypadModifier) || event->key() == Qt::Key_Enter;
        // With WantReturn, the keypad Enter falls through to the checks below; without it, it
        // moves focus forward, or backward with Shift.
        if (mLastEnterFromKeypad && !mWantReturn) {
            focusNextPrevChild(!event->modifiers().testFlag(Qt::ShiftModifier));
            event->accept();
            return;
        }
        if (mWantReturn || mEditValueType != ZelEditValueTypeString) {
            // Kept from the dialog's default button.
            event->accept();
            return;
        }
        // Only a text edit without WantReturn hands Enter on to QLineEdit.
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Shortcuts (Ctrl+A, C, V, X and the like) keep their editing meaning.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // A text is refused when any one of its characters is invalid; e.g. typing 'a' in an integer
    // edit beeps and inserts nothing.
    if (!shortcut && refusesCharacter(event->text())) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TZelEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The mouse press that focuses the control would undo an immediate selection.
    if (mWantReturn && event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
}

// "0" is written as literal text, whatever the edit's value type.
void TZelEdit::SetIsNull(bool null) { setText(null ? QString() : QStringLiteral("0")); }

int TZelEdit::AsInteger() const { return ZelTextToInteger(text()); }
void TZelEdit::SetAsInteger(int value) { setText(ZelIntegerToText(value)); }
double TZelEdit::AsFloat() const { return ZelTextToFloat(text()); }
// The value is rounded to mNumberOfDecimals decimals, and -1 gives an empty text.
void TZelEdit::SetAsFloat(double value) { setText(ZelFloatToText(value, mNumberOfDecimals)); }

// A text edit is always valid; the converted values are discarded, and only whether the conversion
// throws matters.
bool TZelEdit::IsValid(QString* message) const {
    try {
        if (mEditValueType == ZelEditValueTypeInteger) AsInteger();
        if (mEditValueType == ZelEditValueTypeFloat) AsFloat();
        return true;
    } catch (const EZelConvertError& e) {
        if (message) *message = e.Message();
        return false;
    }
}
