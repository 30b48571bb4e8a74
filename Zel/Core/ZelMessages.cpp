/*
 * Routes messages and questions through two process-wide statics: an installed box and an optional
 * handler for plain messages. A plain message goes to the handler, else to the box, else to the
 * log. Questions and inputs go only to the box; without one, noBox logs them, and they are
 * answered Cancel or false.
 */
#include "Zel/Core/ZelMessages.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMessage, "lokra.message")

namespace {
TZelMessageHandler& handler() {
    static TZelMessageHandler h;
    return h;
}

IZelMessageBoxPtr& installedBox() {
    static IZelMessageBoxPtr box;
    return box;
}

// Without a box the question is logged, so that a headless run shows why it stopped.
bool noBox(const QString& message) {
    // True, after logging the message, when no box is installed; each caller then gives its
    // refusal without asking.
    if (installedBox()) return false;
    qCWarning(lcMessage).noquote() << message << "(no message box: cancelled)";
    return true;
}
}  // namespace

// std::exchange hands back the previous box, which TZelMessageBoxOverride puts back later.
IZelMessageBoxPtr SetZelMessageBox(IZelMessageBoxPtr box) { return std::exchange(installedBox(), std::move(box)); }

void SetMessageHandler(TZelMessageHandler newHandler) { handler() = std::move(newHandler); }

void ShowMessageDialog(const QString& text) {
    if (handler())
        handler()(text);
    else if (installedBox())
        installedBox()->DoMessageDlg(text, mtInformation, mbOK);
    else
        qCWarning(lcMessage).noquote() << text;
}

TZelModalResult ShowMessageDialog(const QString& message, TZelMsgDlgType type, TZelMsgDlgButtons buttons) {
    if (noBox(message)) return mrCancel;
    return installedBox()->DoMessageDlg(message, type, buttons);
}

bool AskYesNoCancel(const QString& message, bool& yes) {
    const TZelModalResult answer = ShowMessageDialog(message, mtConfirmation, mbYes | mbNo | mbCancel);
    // mrNone, a box closed without an answer, counts as Cancel; yes is left untouched then.
    if (answer == mrCancel || answer == mrNone) return false;
    yes = answer == mrYes;
    return true;
}

bool AskYes(const QString& message) {
    // No, Cancel, a closed box and a missing box all give false.
    return ShowMessageDialog(message, mtConfirmation, mbYes | mbNo | mbCancel) == mrYes;
}

bool EnterString(const QString& message, QString& text) {
    return !noBox(message) && installedBox()->DoEnterString(message, text);
}

bool EnterInteger(const QString& message, int& value) {
    return !noBox(message) && installedBox()->DoEnterInteger(message, value);
}

bool EnterDate(const QString& message, QDateTime& date) {
    return !noBox(message) && installedBox()->DoEnterDate(message, date);
}

bool EnterAlternative(const QString& message, int& code, const TZelAlternativesClass& alternativesClass,
                      const QString& extraCondition) {
    if (noBox(message)) return false;
    // Without an alternatives class the box gets an empty list; the class is not asked at all when
    // no box is installed.
    const TZelAlternatives alternatives = alternativesClass ? alternativesClass(extraCondition) : TZelAlternatives();
    return installedBox()->DoEnterAlternative(message, code, alternatives);
}
