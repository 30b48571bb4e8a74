#pragma once
// The D-Bus types of systemd's manager that the service manager reads: one
// command of a service's ExecStart property, a(sasbttttuii).
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

struct TSystemdExecCommand {
    QString Path;
    QStringList Arguments;
    bool IgnoreFailure = false;
    quint64 StartRealtime = 0;
    quint64 StartMonotonic = 0;
    quint64 ExitRealtime = 0;
    quint64 ExitMonotonic = 0;
    quint32 Pid = 0;
    qint32 ExitCode = 0;
    qint32 ExitStatus = 0;
};
using TSystemdExecCommands = QList<TSystemdExecCommand>;
Q_DECLARE_METATYPE(TSystemdExecCommand)

QDBusArgument& operator<<(QDBusArgument& argument, const TSystemdExecCommand& command);
const QDBusArgument& operator>>(const QDBusArgument& argument, TSystemdExecCommand& command);
// Makes the types known to Qt D-Bus (once per process, any thread).
void RegisterSystemdTypes();

inline const QString kSystemdService = QStringLiteral("org.freedesktop.systemd1");
inline const QString kSystemdPath = QStringLiteral("/org/freedesktop/systemd1");
inline const QString kSystemdManager = QStringLiteral("org.freedesktop.systemd1.Manager");
inline const QString kSystemdUnit = QStringLiteral("org.freedesktop.systemd1.Unit");
inline const QString kSystemdServiceInterface = QStringLiteral("org.freedesktop.systemd1.Service");
inline const QString kDBusProperties = QStringLiteral("org.freedesktop.DBus.Properties");
