/*
 * Fakes systemd's D-Bus manager on a private dbus-daemon. The constructor starts the daemon and
 * reads its address. On a worker thread it then opens a named connection and registers a TManager
 * under the systemd path. TManager answers manager calls and Properties.Get from a TState it
 * shares with the test, and every access to that state from either thread holds its mutex. The
 * destructor undoes these steps in reverse order.
 */
#include "tests/support/FakeSystemd.h"

#include "Zel/ServiceManager/ZelSystemdTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

#include <stdexcept>

// Shared through shared_ptr by the test-facing methods and TManager; Mutex guards the other fields
// and is mutable so const accessors can lock it.
struct TFakeSystemd::TState {
    mutable QMutex Mutex;
    QMap<QString, TUnit> Units;
    bool RefuseControl = false;
    QStringList Controls;
};

namespace {
const QString kUnitPrefix = QStringLiteral("/org/freedesktop/systemd1/unit/");
const QString kConnectionName = QStringLiteral("fake-systemd");

// systemd's escaping of a unit name in its object path.
QString unitPath(const QString& unitName) {
    QString path = kUnitPrefix;
    // Keeps ASCII letters and digits and writes every other UTF-8 byte as '_' plus two hex digits,
    // so "a-b.service" becomes "a_2db_2eservice". The uchar cast stops bytes above 0x7f from
    // printing as negative numbers.
    for (const char c : unitName.toUtf8()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            path += QLatin1Char(c);
        else
            path += QStringLiteral("_%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return path;
}

class TManager : public QDBusVirtualObject {
public:
    explicit TManager(std::shared_ptr<TFakeSystemd::TState> state) : mState(std::move(state)) {}

    QString introspect(const QString&) const override { return QString(); }

    // Every message gets exactly one reply, an error for anything unknown. The state lock is taken
    // inside answer and released before the reply is sent.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QDBusConnection(connection).send(answer(message));
        return true;
    }

private:
    QDBusMessage answer(const QDBusMessage& message) {
        const QMutexLocker lock(&mState->Mutex);
        const QString method = message.member();
        const QVariantList args = message.arguments();
        // LoadUnit succeeds for any name, known or not, so a client learns a unit is missing only
        // from its LoadState.
        if (message.path() == kSystemdPath && message.interface() == kSystemdManager) {
            const QString unit = args.value(0).toString();
            if (method == u"LoadUnit") return message.createReply(QVariant::fromValue(QDBusObjectPath(unitPath(unit))));
            if (method == u"StartUnit" || method == u"StopUnit") {
                // Refusal is checked before existence, so a refused call on an unknown unit still
                // answers AccessDenied, and nothing is recorded or changed.
                if (mState->RefuseControl)
                    return message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("Access denied"));
                if (!mState->Units.contains(unit))
                    return message.createErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                                                    QStringLiteral("Unit %1 not found.").arg(unit));
                mState->Controls << method + u' ' + unit;
                mState->Units[unit].ActiveState = method == u"StartUnit" ? QStringLiteral("active")
                                                                          : QStringLiteral("inactive");
                return message.createReply(QVariant::fromValue(QDBusObjectPath(kSystemdPath + QStringLiteral("/job/1"))));
            }
        }
        if (message.path().startsWith(kUnitPrefix) && message.interface() == kDBusProperties && method == u"Get")
            return property(message, message.path(), args.value(0).toString(), args.value(1).toString());
        return message.createErrorReply(QDBusError::UnknownMethod, method);
    }

    QDBusMessage property(const QDBusMessage& message, const QString& path, const QString& interface,
                          const QString& name) {
        // Matches by escaping each stored name and comparing paths; an unmatched path leaves
        // unitName empty and unit a default TUnit.
        QString unitName;
        for (auto it = mState->Units.cbegin(); it != mState->Units.cend(); ++it)
            if (unitPath(it.key()) == path) unitName = it.key();
        const bool exists = !unitName.isEmpty();
        const TFakeSystemd::TUnit unit = mState->Units.value(unitName);
        QVariant value;
        if (interface == kSystemdUnit && name == u"LoadState") {
            value = exists ? QStringLiteral("loaded") : QStringLiteral("not-found");
        } else if (interface == kSystemdUnit && name == u"ActiveState") {
            value = exists ? unit.ActiveState : QStringLiteral("inactive");
        } else if (interface == kSystemdServiceInterface && name == u"ExecStart") {
            // A unit with a program yields one command whose path and first argument are both that
            // program; without one, an empty list.
            TSystemdExecCommands commands;
            if (!unit.ExecStart.isEmpty()) {
                TSystemdExecCommand command;
                command.Path = unit.ExecStart;
                command.Arguments = {unit.ExecStart};
                commands.append(command);
            }
            value = QVariant::fromValue(commands);
        } else {
            return message.createErrorReply(QDBusError::UnknownProperty, name);
        }
        return message.createReply(QVariant::fromValue(QDBusVariant(value)));
    }

    std::shared_ptr<TFakeSystemd::TState> mState;
};
}  // namespace

TFakeSystemd::TFakeSystemd() : mState(std::make_shared<TState>()) {
    RegisterSystemdTypes();
    // --print-address=1 writes the bus address as one line on standard output, which is read next.
    mDaemon.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!mDaemon.waitForStarted(5000)) throw std::runtime_error("dbus-daemon does not start");
    // Waits in 5-second steps for a whole line; if output stops first, whatever arrived is read,
    // and an empty address throws below.
    while (!mDaemon.canReadLine() && mDaemon.waitForReadyRead(5000)) {
    }
    mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
    if (mAddress.isEmpty()) throw std::runtime_error("dbus-daemon printed no address");

    // The connection is opened inside the worker thread, so handleMessage runs there while the
    // test's thread blocks on a call.
    mThread.start();
    mContext = new QObject;
    mContext->moveToThread(&mThread);
    bool registered = false;
    // BlockingQueuedConnection makes the constructor wait for the lambda, which is why registered
    // may be captured by reference.
    QMetaObject::invokeMethod(
        mContext,
        [this, &registered] {
            QDBusConnection connection = QDBusConnection::connectToBus(mAddress, kConnectionName);
            auto* manager = new TManager(mState);
            manager->setParent(mContext);
            registered = connection.registerService(kSystemdService) &&
                         connection.registerVirtualObject(kSystemdPath, manager, QDBusConnection::SubPath);
        },
        Qt::BlockingQueuedConnection);
    if (!registered) throw std::runtime_error("the fake systemd does not register on its bus");
}

TFakeSystemd::~TFakeSystemd() {
    // Disconnecting and deleting mContext, and with it the manager, run on the worker thread and
    // finish before it stops; the daemon ends last.
    QMetaObject::invokeMethod(
        mContext,
        [this] {
            QDBusConnection::disconnectFromBus(kConnectionName);
            delete mContext;
        },
        Qt::BlockingQueuedConnection);
    mThread.quit();
    mThread.wait();
    mDaemon.terminate();
    mDaemon.waitForFinished(5000);
}

void TFakeSystemd::SetUnit(const QString& unitName, const QString& activeState, const QString& execStart) {
    const QMutexLocker lock(&mState->Mutex);
    mState->Units.insert(unitName, TUnit{activeState, execStart});
}

QString TFakeSystemd::ActiveState(const QString& unitName) const {
    const QMutexLocker lock(&mState->Mutex);
    // An unknown unit reads as the TUnit default, "inactive".
    return mState->Units.value(unitName).ActiveState;
}

void TFakeSystemd::SetRefuseControl(bool refuse) {
    const QMutexLocker lock(&mState->Mutex);
    mState->RefuseControl = refuse;
}

QStringList TFakeSystemd::Controls() const {
    const QMutexLocker lock(&mState->Mutex);
    return mState->Controls;
}
