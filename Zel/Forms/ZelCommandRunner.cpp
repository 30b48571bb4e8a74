/*
 * Runs user command handlers so that no exception escapes, the same command is not started again
 * while its handler runs, and a connection loss seen during the command becomes at most one plain
 * message. RunZelCommandTellingLater does the work: it refuses a command already in the running
 * set, marks the command running with a guard, turns any exception into a failure text, takes the
 * database layer's connection note for the command scope, and passes both to report, which logs
 * and builds the outcome. RunZelCommand shows that outcome's message. RunZelCommandAfterRunning
 * parks a handler while its command is busy and drains the parked handlers afterwards. The running
 * set and the pending map are function-local statics shared by all of these functions.
 */
#include "Zel/Forms/ZelCommandRunner.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelLog.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Database/ZelConnectionLoss.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <optional>

Q_LOGGING_CATEGORY(lcCommand, "lokra.command")

namespace {
// Pointers here are only inserted, removed and compared, never dereferenced.
QSet<const QObject*>& runningCommands() {
    static QSet<const QObject*> running;
    return running;
}

// The handler that arrived while its command ran, to run after it.
struct TPending {
    QString Caption;
    TZelCommand Handler;
};
// Keyed by command, and QHash::insert replaces an existing entry, so a second handler that arrives
// for the same busy command replaces the first: only the latest one waits.
QHash<const QObject*, TPending>& pendingCommands() {
    static QHash<const QObject*, TPending> pending;
    return pending;
}

// Marks a command as running for the life of the guard.
class TRunningCommand {
public:
    explicit TRunningCommand(const QObject* command) : mCommand(command) { runningCommands().insert(command); }
    ~TRunningCommand() { runningCommands().remove(mCommand); }
    TRunningCommand(const TRunningCommand&) = delete;
    TRunningCommand& operator=(const TRunningCommand&) = delete;

private:
    const QObject* mCommand;
};

// Accelerator marks go first: every '&' not followed by another '&' is removed. For example,
// "&Save && close..." becomes "Save & close..." (in the pair, the second '&' is followed by a
// space and so goes). The replace then catches any "&&" that is left, and a trailing "..." or
// single ellipsis character is chopped before trimming, giving "Save & close".
QString plainText(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    if (text.endsWith(QChar(0x2026))) text.chop(1);
    return text.trimmed();
}

QString quoted(const QString& caption) { return u'"' + caption + u'"'; }

// What the user is told about the connections when the command ends; empty: nothing.
QString connectionMessage(const TZelCommandConnectionNote& note, const QString& caption) {
    // When TellOnce returns true, the sentence depends on the note: lost and rolled back, lost
    // only, or neither, which means the database could not be reached at all.
    TZelConnectionOutage& outage = ZelConnectionOutage();
    if (outage.TellOnce()) {
        if (note.Lost && note.RolledBack)
            return QStringLiteral(
                       "Förbindelsen med databasen bröts under %1. Inget av det som %1 ändrade har sparats. "
                       "Programmet ansluter igen vid nästa kommando.")
                .arg(quoted(caption));
        if (note.Lost)
            return QStringLiteral(
                       "Förbindelsen med databasen bröts under %1, som därför inte blev klart. "
                       "Programmet ansluter igen vid nästa kommando.")
                .arg(quoted(caption));
        return QStringLiteral(
                   "Förbindelsen med databasen bröts och databasen går inte att nå just nu. %1 gjordes "
                   "inte. Försök igen om en stund.")
            .arg(quoted(caption));
    }
    // Told already: a later command that found the database still away says so,
    // unless it came in the same breath as the last message.
    if (note.StillAway && !note.Lost && !outage.Quiet())
        return QStringLiteral("Databasen går fortfarande inte att nå. %1 gjordes inte.").arg(quoted(caption));
    // Empty makes report start no quiet period and leave AboutConnection false.
    return QString();
}

// Logs how the command ended; the outcome says what the user is to be told.
TZelCommandOutcome report(const QString& caption, const std::optional<QString>& failure,
                          const TZelCommandConnectionNote& note) {
    // A failure is written both to the lcCommand category and to the program's log window,
    // whatever the connection note says.
    if (failure) {
        qCWarning(lcCommand).noquote() << caption << "failed:" << *failure;
        LogWindow(false)->LogError(QStringLiteral("Kommandot ") + quoted(caption) + QStringLiteral(" misslyckades: ") +
                                   *failure);
    }
    // Without a connection note the failure text itself is the message. For example, an EZelError
    // with message "X" gives {false, "X", false}, and a clean run gives {true, "", false}.
    if (!note.Any()) return {!failure, failure.value_or(QString()), false};
    qCWarning(lcCommand).noquote() << caption << (note.Lost ? "lost its database connection" : "found no database");
    // With a note, only the connection sentence reaches the user; the failure text stays in the
    // log.
    const QString message = connectionMessage(note, caption);
    if (!message.isEmpty()) ZelConnectionOutage().StartQuiet();
    return {!failure, message, !message.isEmpty()};
}
}  // namespace

// A null command gets a fixed placeholder. Objects that are neither actions nor buttons, and those
// whose stripped text is empty, fall back to objectName.
QString ZelCommandCaption(const QObject* command) {
    if (!command) return QStringLiteral("(borttaget)");
    QString text;
    if (const auto* action = qobject_cast<const QAction*>(command)) text = action->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(command)) text = button->text();
    text = plainText(text);
    return text.isEmpty() ? command->objectName() : text;
}

bool RunZelCommand(const QObject* command, const TZelCommand& handler) {
    return RunZelCommand(command, ZelCommandCaption(command), handler);
}

TZelCommandOutcome RunZelCommandTellingLater(const QObject* command, const QString& caption,
                                             const TZelCommand& handler) {
    // A refused start returns the default outcome: Ran is false and the message is empty, so
    // nothing is shown.
    if (runningCommands().contains(command)) {
        qCInfo(lcCommand).noquote() << caption << "is still running; not started again";
        return {};
    }
    std::optional<QString> failure;
    TZelCommandConnectionNote note;
    {
        // The scope lives until after TakeNote, so the note is taken for this command's scope
        // while it still exists.
        const TZelCommandScope scope;
        try {
            // The guard sits inside the try, so unwinding removes the command from the running set
            // before any catch body runs; by the time the outcome is reported, the command is no
            // longer marked running.
            const TRunningCommand running(command);
            handler();
        } catch (const EZelError& e) {
            failure = e.Message();
        } catch (const std::exception& e) {
            // what() is read as local 8-bit text.
            failure = QStringLiteral("Internt fel: ") + QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = QStringLiteral("Internt fel: okänt undantag");
        }
        note = ZelConnectionOutage().TakeNote(scope.Command());
    }
    return report(caption, failure, note);
}

// Returns Ran: false both when the handler raised and when the command was already running.
bool RunZelCommand(const QObject* command, const QString& caption, const TZelCommand& handler) {
    const TZelCommandOutcome outcome = RunZelCommandTellingLater(command, caption, handler);
    if (!outcome.Message.isEmpty()) {
        ShowMessageDialog(outcome.Message);
        // The next commands' breath is measured from the moment the user closed it.
        if (outcome.AboutConnection) ZelConnectionOutage().StartQuiet();
    }
    return outcome.Ran;
}

// A busy command only parks the handler, replacing any handler parked earlier, and returns at
// once; the outer call that is still running drains it.
void RunZelCommandAfterRunning(const QObject* command, const QString& caption, const TZelCommand& handler) {
    if (runningCommands().contains(command)) {
        pendingCommands().insert(command, {caption, handler});
        return;
    }
    RunZelCommand(command, caption, handler);
    // What arrived meanwhile, each time the latest, until nothing more came.
    while (!runningCommands().contains(command)) {
        const auto next = pendingCommands().find(command);
        if (next == pendingCommands().end()) break;
        // The entry is copied and erased before it runs, so a handler that parks a new one during
        // its own run is found by the next round of the loop.
        const TPending pending = next.value();
        pendingCommands().erase(next);
        RunZelCommand(command, pending.Caption, pending.Handler);
    }
}

bool ZelCommandRunning(const QObject* command) { return runningCommands().contains(command); }
