/*
 * Passes messages for the user to one installed handler, or logs them as warnings when none is
 * set.
 */
#include "Zel/ZelMessages.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMessage, "lokra.message")

namespace {
TZelMessageHandler& handler() {
    static TZelMessageHandler h;
    return h;
}
}  // namespace

void SetMessageHandler(TZelMessageHandler newHandler) { handler() = std::move(newHandler); }

void ShowMessageDialog(const QString& text) {
    // A handler cleared with an empty std::function also falls back to the log.
    if (handler())
        handler()(text);
    else
        qCWarning(lcMessage).noquote() << text;
}
