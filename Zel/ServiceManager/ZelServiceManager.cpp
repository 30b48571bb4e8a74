/*
 * Asks systemd over D-Bus about services and starts or stops them. The public functions first go
 * through existingUnit, which loads the unit with LoadUnit and then checks its LoadState. They
 * then read a property or call a manager method through call, which blocks for up to five seconds
 * and turns a D-Bus error into an errno code. The bus address set by SetZelServiceManagerBus is
 * one process-wide string, read again on every call.
 */
#include "Zel/ServiceManager/ZelServiceManager.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFileVersion.h"
#include "Zel/ServiceManager/ZelSystemdTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <cerrno>
#include <optional>

// The category's threshold is QtWarningMsg, so the qCInfo lines of this file stay silent unless
// info is enabled for it.
Q_LOGGING_CATEGORY(lcServiceManager, "lokra.servicemanager", QtWarningMsg)

namespace {
constexpr int kCallTimeoutMs = 5000;

QString& busAddress() {
    static QString address;
    return address;
}

QDBusConnection bus() {
    if (busAddress().isEmpty()) return QDBusConnection::systemBus();
    // The connection name is built from the address, so later calls get Qt's existing named
    // connection to that bus instead of opening a new one.
    return QDBusConnection::connectToBus(busAddress(), QStringLiteral("zel-service-manager:") + busAddress());
}

// A call's answer, or the errno code of its failure.
struct TReply {
    QVariant Value;
    int Error = 0;
};

// Maps D-Bus failures onto the errno codes the public functions return, checking names and types
// in this order; anything unmatched becomes EIO.
int errorCode(const QDBusError& error) {
    const QString name = error.name();
    if (name == u"org.freedesktop.systemd1.NoSuchUnit") return ENOENT;
    if (error.type() == QDBusError::AccessDenied ||
        name == u"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired")
        return EACCES;
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout ||
        error.type() == QDBusError::TimedOut)
        return ETIMEDOUT;
    if (error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::NoServer ||
        error.type() == QDBusError::Disconnected)
        return ECONNREFUSED;
    return EIO;
}

TReply call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments) {
    // Registration must come before any reply is demarshalled, because ExecStart arrives as the
    // custom structure list.
    RegisterSystemdTypes();
    QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        qCInfo(lcServiceManager) << "no bus:" << connection.lastError().message();
        // A bus that cannot be reached is reported like a missing systemd service, as
        // ECONNREFUSED.
        return {QVariant(), ECONNREFUSED};
    }
    QDBusMessage message = QDBusMessage::createMethodCall(kSystemdService, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = connection.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QDBusError error(reply);
        qCInfo(lcServiceManager) << method << error.name() << error.message();
        return {QVariant(), errorCode(error)};
    }
    // The answer is the reply's first argument, or an invalid QVariant when the method returns
    // nothing.
    return {reply.arguments().value(0), 0};
}

QString unitName(const QString& serviceName) {
    // Any dot marks a full unit name: "nginx" becomes "nginx.service", while "sshd.socket" and
    // "my.app" are used unchanged.
    return serviceName.contains(u'.') ? serviceName : serviceName + QStringLiteral(".service");
}

bool isLocal(const QString& machine) { return machine.isEmpty() || machine == u"."; }

// The unit's object, loaded when systemd has not; a unit that does not exist
// loads with the state "not-found".
TReply loadUnit(const QString& serviceName, const QString& machine) {
    if (!isLocal(machine)) return {QVariant(), ENOTSUP};
    TReply reply = call(kSystemdPath, kSystemdManager, QStringLiteral("LoadUnit"), {unitName(serviceName)});
    if (reply.Error) return reply;
    // LoadUnit answers with an object path, which is kept as a plain string for the Properties
    // calls.
    return {reply.Value.value<QDBusObjectPath>().path(), 0};
}

TReply property(const QString& unitPath, const QString& interface, const QString& name) {
    TReply reply = call(unitPath, kDBusProperties, QStringLiteral("Get"), {interface, name});
    // Properties.Get wraps its value in a D-Bus variant, so it is unwrapped here and callers get
    // the value itself.
    if (!reply.Error) reply.Value = reply.Value.value<QDBusVariant>().variant();
    return reply;
}

// The unit's path when it exists; the error code otherwise (ENOENT when it does not).
TReply existingUnit(const QString& serviceName, const QString& machine) {
    TReply unit = loadUnit(serviceName, machine);
    if (unit.Error) return unit;
    const TReply loadState = property(unit.Value.toString(), kSystemdUnit, QStringLiteral("LoadState"));
    if (loadState.Error) return loadState;
    // Only "not-found" counts as missing; any other load state passes as an existing unit.
    if (loadState.Value.toString() == u"not-found") return {QVariant(), ENOENT};
    return unit;
}

std::optional<int> stateOf(const QString& activeState) {
    // "failed" and "maintenance" count as stopped. An unknown state gives nullopt, which
    // GetServiceState reports as -EIO.
    if (activeState == u"active" || activeState == u"reloading" || activeState == u"refreshing") return ssRunning;
    if (activeState == u"inactive" || activeState == u"failed" || activeState == u"maintenance") return ssStopped;
    if (activeState == u"activating") return ssStartPending;
    if (activeState == u"deactivating") return ssStopPending;
    return std::nullopt;
}

int control(const QString& method, const QString& serviceName, const QString& machine) {
    if (!isLocal(machine)) return ENOTSUP;
    const TReply unit = existingUnit(serviceName, machine);
    if (unit.Error) return unit.Error;
    // The unit is checked first, so a missing name gives ENOENT before any job is queued.
    // "replace" is systemd's job mode for the new start or stop job.
    return call(kSystemdPath, kSystemdManager, method, {unitName(serviceName), QStringLiteral("replace")}).Error;
}
}  // namespace

void SetZelServiceManagerBus(const QString& address) { busAddress() = address; }

QString ServiceErrorText(int code) { return qt_error_string(code); }

QString GetServiceBinaryPath(const QString& serviceName, const QString& machine) {
    const TReply unit = existingUnit(serviceName, machine);
    // A missing service is the one failure that is not raised; it yields an empty path.
    if (unit.Error == ENOENT) return QString();
    if (unit.Error) throw EZelError(ServiceErrorText(unit.Error));
    const TReply execStart = property(unit.Value.toString(), kSystemdServiceInterface, QStringLiteral("ExecStart"));
    if (execStart.Error) throw EZelError(ServiceErrorText(execStart.Error));
    // ExecStart is a list of commands; only the first command's program is returned, and an empty
    // list gives an empty path.
    const auto commands = qdbus_cast<TSystemdExecCommands>(execStart.Value.value<QDBusArgument>());
    return commands.isEmpty() ? QString() : commands.first().Path;
}

QString GetServiceFileVersion(const QString& serviceName, const QString& machine) {
    const QString path = GetServiceBinaryPath(serviceName, machine);
    return path.isEmpty() ? QStringLiteral("0.0.0") : GetFileVersionText(path);
}

int GetServiceState(const QString& serviceName, const QString& machine) {
    const TReply unit = existingUnit(serviceName, machine);
    // Errors are negated so they cannot collide with the states 1 to 7; a missing unit gives
    // -ENOENT.
    if (unit.Error) return -unit.Error;
    const TReply activeState = property(unit.Value.toString(), kSystemdUnit, QStringLiteral("ActiveState"));
    if (activeState.Error) return -activeState.Error;
    return stateOf(activeState.Value.toString()).value_or(-EIO);
}

QString GetServiceStateText(const QString& serviceName, const QString& machine) {
    return ServiceStateText(GetServiceState(serviceName, machine));
}

QString ServiceStateText(int state) {
    static const char* const texts[] = {"Stoppad", "Startas", "Stoppas", "Kör", "Fortsätter", "Paus pågår", "Paus"};
    // The table follows the enum order from ssStopped: ssRunning (4) reads texts[3], "Kör".
    if (state >= ssStopped && state <= ssPaused) return QString::fromUtf8(texts[state - 1]);
    if (state == -ENOENT) return QStringLiteral("Ej installerad");
    // Takes both signs of a code, so -13 and 13 give the same system text.
    return ServiceErrorText(state < 0 ? -state : state);
}

int StartWindowsService(const QString& serviceName, const QString& machine) {
    return control(QStringLiteral("StartUnit"), serviceName, machine);
}

int StopWindowsService(const QString& serviceName, const QString& machine) {
    return control(QStringLiteral("StopUnit"), serviceName, machine);
}
