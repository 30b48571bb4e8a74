#pragma once
// The one way a user's command runs: every menu and toolbar action, tree
// command and dialog button of the program calls its handler through
// RunZelCommand. An exception the handler raises (the record layer's
// EZelError, or any other) never leaves the handler: its message is shown in
// the message box and written to the log, and the program goes on.
//
// A command is the action or button the user used, named in messages and
// the log by its text ("Skicka till Kvarn"), or by the caption it is run
// with. While its handler runs (a handler that waits in a dialog or for a
// service lets events run), the same command is not started again; other
// commands, such as the buttons of a dialog the handler shows, run as usual.
//
// Each command is a command of the database layer too (ZelConnectionLoss.h):
// a connection lost while it runs comes back with a later command. When it
// broke, or could not be opened again, the user is told in one plain
// sentence that names the command, once per outage; the technical detail
// goes to the log. GUI thread only.
#include <QObject>

#include <functional>

using TZelCommand = std::function<void()>;

// Runs handler as command. True when it ran to its end; false when it raised
// (after the message) or when command was still running.
bool RunZelCommand(const QObject* command, const TZelCommand& handler);
// The same, named by caption instead of the command's own text.
bool RunZelCommand(const QObject* command, const QString& caption, const TZelCommand& handler);
// As RunZelCommand, but what the user is to be told is handed back instead
// of shown (empty: nothing), for a caller that must answer someone first.
struct TZelCommandOutcome {
    bool Ran = false;  // ran to its end
    QString Message;
    bool AboutConnection = false;  // the message tells of a lost connection (once per outage)
};
TZelCommandOutcome RunZelCommandTellingLater(const QObject* command, const QString& caption,
                                             const TZelCommand& handler);
// As RunZelCommand, but when command is still running the handler runs once
// it has ended instead (the last one that arrived meanwhile): for work that
// follows the state, such as showing the selected node.
void RunZelCommandAfterRunning(const QObject* command, const QString& caption, const TZelCommand& handler);
// Whether command's handler is running.
bool ZelCommandRunning(const QObject* command);
// What the user sees of command: an action's or a button's text without
// accelerator and ellipsis, else its objectName.
QString ZelCommandCaption(const QObject* command);

// Connects sender's signal to handler, run through RunZelCommand with sender
// as the command; context ends the connection with its life.
template <class Sender, class Signal>
QMetaObject::Connection ConnectZelCommand(Sender* sender, Signal signal, const QObject* context, TZelCommand handler) {
    return QObject::connect(sender, signal, context,
                            [sender, handler = std::move(handler)] { RunZelCommand(sender, handler); });
}
