#pragma once
// Messages to the user from layers without widgets. The widget layer installs
// the message box; tests install a recorder. Without a handler the text goes
// to the Qt category "lokra.message".
#include <QString>

#include <functional>

using TZelMessageHandler = std::function<void(const QString& text)>;
void SetMessageHandler(TZelMessageHandler handler);
void ShowMessageDialog(const QString& text);
