#include "Zel/Forms/ZelCommandRunner.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelLog.h"
#include "Zel/Core/ZelMessages.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

Q_LOGGING_CATEGORY(lcCommand, "lokra.command")

namespace {
QSet<const QObject*>& runningCommands() {
    static QSet<const QObject*> running;
    return running;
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

// The command's name for the log; the handler may have deleted it meanwhile.
QString commandName(const QPointer<const QObject>& command) {
    if (!command) return QStringLiteral("(borttaget)");
    const QString name = command->objectName();
    return name.isEmpty() ? QString::fromLatin1(command->metaObject()->className()) : name;
}

void report(const QPointer<const QObject>& command, const QString& message) {
    const QString name = commandName(command);
    qCWarning(lcCommand).noquote() << name << "failed:" << message;
    LogWindow(false)->LogError(QStringLiteral("Kommandot ") + name + QStringLiteral(" misslyckades: ") + message);
    ShowMessageDialog(message);
}
}  // namespace

bool RunZelCommand(const QObject* command, const TZelCommand& handler) {
    if (runningCommands().contains(command)) {
        qCInfo(lcCommand).noquote() << commandName(command) << "is still running; not started again";
        return false;
    }
    const QPointer<const QObject> guarded(command);
    try {
        const TRunningCommand running(command);
        handler();
        return true;
    } catch (const EZelError& e) {
        report(guarded, e.Message());
    } catch (const std::exception& e) {
        report(guarded, QStringLiteral("Internt fel: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(guarded, QStringLiteral("Internt fel: okänt undantag"));
    }
    return false;
}

bool ZelCommandRunning(const QObject* command) { return runningCommands().contains(command); }
