#pragma once
// TZelEdit: a single-line edit typed as integer, float or text. Number types
// refuse characters that cannot belong to a number (with a beep) and read
// and write their value through the conversions of ZelEditConversions, so
// that -1 shows as an empty text. The keypad's Enter moves to the next
// control (with Shift to the previous one); the main Enter reaches the
// dialog's default button only from a text edit.
#include <QLineEdit>

enum TZelEditValueType { ZelEditValueTypeInteger, ZelEditValueTypeFloat, ZelEditValueTypeString };

class TZelEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TZelEdit(QWidget* parent = nullptr);

    TZelEditValueType EditValueType() const { return mEditValueType; }
    void SetEditValueType(TZelEditValueType type) { mEditValueType = type; }
    // Admits every character whatever the type.
    bool AnyCharacter() const { return mAnyCharacter; }
    void SetAnyCharacter(bool any) { mAnyCharacter = any; }
    // The characters typing may enter: empty for text edits (all of them).
    QString ValidCharacters() const;
    int NumberOfDecimals() const { return mNumberOfDecimals; }
    void SetNumberOfDecimals(int decimals) { mNumberOfDecimals = decimals; }
    // Enter stays in the control.
    bool WantReturn() const { return mWantReturn; }
    void SetWantReturn(bool want) { mWantReturn = want; }
    bool LastEnterFromKeypad() const { return mLastEnterFromKeypad; }

    bool IsNull() const { return text().isEmpty(); }
    // True empties the text, false writes "0".
    void SetIsNull(bool null);
    // Throw EZelConvertError when the text is no number.
    int AsInteger() const;
    void SetAsInteger(int value);
    double AsFloat() const;
    void SetAsFloat(double value);
    // Whether the text converts to the edit's type; else the message why not.
    bool IsValid(QString* message = nullptr) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool refusesCharacter(const QString& typed) const;

    TZelEditValueType mEditValueType = ZelEditValueTypeString;
    bool mAnyCharacter = false;
    int mNumberOfDecimals = 0;
    bool mWantReturn = false;
    bool mLastEnterFromKeypad = false;
};
