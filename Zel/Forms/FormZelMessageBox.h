#pragma once
// The framework's message box, created once on first use. Tests install an
// answer hook so that no modal window ever waits for a click.
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

enum TZelMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TZelMsgDlgBtn { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8 };
Q_DECLARE_FLAGS(TZelMsgDlgButtons, TZelMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZelMsgDlgButtons)

enum TZelModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class TFormZelMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelMessageBox(QWidget* parent = nullptr);

    // The shared box.
    static TFormZelMessageBox& Instance();

    // Shows the message with the buttons and returns the answer; with OK among
    // the buttons the first button answers mrOk, else mrYes.
    TZelModalResult DoMessageDlg(const QString& message, TZelMsgDlgType type, TZelMsgDlgButtons buttons);

    // While set, the box is prepared as usual but the hook answers instead of
    // the user; the hook sees the prepared box.
    using TAnswerHook = std::function<TZelModalResult(TFormZelMessageBox& box)>;
    static void SetAnswerHook(TAnswerHook hook);

    QWidget* PanelMessage = nullptr;
    QLabel* LabelMessage = nullptr;
    QPushButton* ButtonYes = nullptr;
    QPushButton* ButtonNo = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    TZelModalResult Run();
    void CentreOverMainWindow();

    TZelModalResult mYesAnswer = mrYes;
};

TZelModalResult ShowMessageDialog(const QString& message, TZelMsgDlgType type, TZelMsgDlgButtons buttons);
// Makes ShowMessageDialog(text) show the box with an OK button.
void InstallMessageBox();
