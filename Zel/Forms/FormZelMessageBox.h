#pragma once
// The framework's message box, created once on first use: messages with
// their buttons, and the input of a text, an integer, a date or an entry of a
// pick list. Tests install an answer hook so that no modal window ever waits
// for a click.
#include "Zel/Core/ZelMessages.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormZelMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelMessageBox(QWidget* parent = nullptr);

    // The shared box.
    static TFormZelMessageBox& Instance();

    // Shows the message with the buttons and returns the answer; with OK among
    // the buttons the first button answers mrOk, else mrYes.
    TZelModalResult DoMessageDlg(const QString& message, TZelMsgDlgType type, TZelMsgDlgButtons buttons);
    // The input variants: true on OK, with the value taken from the box.
    bool DoEnterString(const QString& message, QString& text);
    // The value's decimal text (empty for -1); a text that is no number gives -1.
    bool DoEnterInteger(const QString& message, int& value);
    bool DoEnterDate(const QString& message, QDateTime& date);
    // The entry whose code is code is selected at first, else the first entry.
    bool DoEnterAlternative(const QString& message, int& code, const TZelAlternatives& alternatives);

    // While set, the box is prepared as usual but the hook answers instead of
    // the user; the hook sees the prepared box and may fill its fields.
    using TAnswerHook = std::function<TZelModalResult(TFormZelMessageBox& box)>;
    static void SetAnswerHook(TAnswerHook hook);

    QWidget* PanelMessage = nullptr;
    QLabel* LabelMessage = nullptr;
    QLineEdit* EditStringValue = nullptr;
    QDateEdit* DateTimePickerValue = nullptr;
    QComboBox* ComboBoxAlternatives = nullptr;  // the pick list of the alternative variant
    QPushButton* ButtonYes = nullptr;
    QPushButton* ButtonNo = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class TInput { None, Text, Date, Alternative };
    // Caption, message and which fields and buttons show.
    void Prepare(const QString& message, TInput input, TZelMsgDlgButtons buttons);
    TZelModalResult Run();
    void CentreOverMainWindow();

    TZelModalResult mYesAnswer = mrYes;
    TZelAlternatives mAlternatives;
};

// Makes the message functions of every layer (ShowMessageDialog, AskYes,
// EnterString, ...) use the box; on other threads than the widgets' a message
// goes to the Qt log and a question is cancelled.
void InstallMessageBox();
