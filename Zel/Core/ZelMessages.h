#pragma once
// Message and input boxes for every layer. The widget layer installs its
// message box (IZelMessageBox); tests install scripted answers. Without a box
// nobody can answer: a message goes to the Qt category "lokra.message", a
// question is answered with Cancel and an input is refused.
#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

enum TZelMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TZelMsgDlgBtn { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8 };
Q_DECLARE_FLAGS(TZelMsgDlgButtons, TZelMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZelMsgDlgButtons)

enum TZelModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// One entry of a pick list: the code stored and the name shown.
struct TZelAlternative {
    int Code = -1;
    QString DisplayName;
    bool operator==(const TZelAlternative&) const = default;
};
using TZelAlternatives = QList<TZelAlternative>;
// A kind of pick list: builds its entries for an extra condition.
using TZelAlternativesClass = std::function<TZelAlternatives(const QString& extraCondition)>;

class IZelMessageBox {
public:
    virtual ~IZelMessageBox() = default;
    // The answer; with OK among the buttons a yes answer is reported as mrOk.
    virtual TZelModalResult DoMessageDlg(const QString& message, TZelMsgDlgType type, TZelMsgDlgButtons buttons) = 0;
    // True on OK, with the entered value in the argument.
    virtual bool DoEnterString(const QString& message, QString& text) = 0;
    virtual bool DoEnterInteger(const QString& message, int& value) = 0;
    virtual bool DoEnterDate(const QString& message, QDateTime& date) = 0;
    // code: the entry selected at first (else the first entry); on OK the
    // selected entry's code, -1 when the list is empty.
    virtual bool DoEnterAlternative(const QString& message, int& code, const TZelAlternatives& alternatives) = 0;
};
using IZelMessageBoxPtr = std::shared_ptr<IZelMessageBox>;

// Installs the box (nullptr: none) and returns the one it replaces.
IZelMessageBoxPtr SetZelMessageBox(IZelMessageBoxPtr box);

// A plain message with an OK button. A handler installed here sees the text
// first and instead of the box (tests record messages this way).
using TZelMessageHandler = std::function<void(const QString& text)>;
void SetMessageHandler(TZelMessageHandler handler);
void ShowMessageDialog(const QString& text);

TZelModalResult ShowMessageDialog(const QString& message, TZelMsgDlgType type, TZelMsgDlgButtons buttons);
// Yes, No and Cancel: false on Cancel; otherwise true with yes telling Yes from No.
bool AskYesNoCancel(const QString& message, bool& yes);
// Yes, No and Cancel: true only for Yes.
bool AskYes(const QString& message);
bool EnterString(const QString& message, QString& text);
// The value's decimal text is offered (empty for -1); a text that is no
// number gives -1.
bool EnterInteger(const QString& message, int& value);
bool EnterDate(const QString& message, QDateTime& date);
bool EnterAlternative(const QString& message, int& code, const TZelAlternativesClass& alternativesClass,
                      const QString& extraCondition = QString());

// Installs a box for the lifetime of the guard, then puts the previous one back.
class TZelMessageBoxOverride {
public:
    explicit TZelMessageBoxOverride(IZelMessageBoxPtr box) : mPrevious(SetZelMessageBox(std::move(box))) {}
    ~TZelMessageBoxOverride() { SetZelMessageBox(std::move(mPrevious)); }
    TZelMessageBoxOverride(const TZelMessageBoxOverride&) = delete;
    TZelMessageBoxOverride& operator=(const TZelMessageBoxOverride&) = delete;

private:
    IZelMessageBoxPtr mPrevious;
};
