/*
 * Converts one ExecStart entry to and from a D-Bus structure, and registers the entry and its list
 * with Qt D-Bus once per process.
 */
#include "Zel/ServiceManager/ZelSystemdTypes.h"

#include <QDBusMetaType>

#include <mutex>

QDBusArgument& operator<<(QDBusArgument& argument, const TSystemdExecCommand& c) {
    argument.beginStructure();
    argument << c.Path << c.Arguments << c.IgnoreFailure << c.StartRealtime << c.StartMonotonic << c.ExitRealtime
             << c.ExitMonotonic << c.Pid << c.ExitCode << c.ExitStatus;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TSystemdExecCommand& c) {
    argument.beginStructure();
    // Fields are read in the exact order and widths of a(sasbttttuii); any change to either breaks
    // demarshalling of ExecStart.
    argument >> c.Path >> c.Arguments >> c.IgnoreFailure >> c.StartRealtime >> c.StartMonotonic >> c.ExitRealtime >>
        c.ExitMonotonic >> c.Pid >> c.ExitCode >> c.ExitStatus;
    argument.endStructure();
    return argument;
}

void RegisterSystemdTypes() {
    static std::once_flag once;
    // std::call_once lets several threads call this at the same time while the registration runs a
    // single time.
    std::call_once(once, [] {
        qDBusRegisterMetaType<TSystemdExecCommand>();
        qDBusRegisterMetaType<TSystemdExecCommands>();
    });
}
