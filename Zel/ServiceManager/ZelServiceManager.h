#pragma once
// Control of the services of this computer: systemd over D-Bus
// (org.freedesktop.systemd1). A service name is a unit name; a name without
// a unit suffix means its ".service" unit. Only the local computer is
// reached: a machine other than "" or "." is refused (ENOTSUP).
//
// Failures are errno codes: ENOENT for a unit that does not exist, EACCES
// when the bus or its policy refuses the caller, ETIMEDOUT when systemd does
// not answer within a few seconds, EIO for anything else.
#include <QString>

// The states of a service (GetServiceState).
enum TZelServiceState : int {
    ssStopped = 1,
    ssStartPending = 2,
    ssStopPending = 3,
    ssRunning = 4,
    ssContinuePending = 5,
    ssPausePending = 6,
    ssPaused = 7,
};

// The bus systemd is reached on: empty for the system bus, else the address
// of another bus (tests run a manager of their own on a private bus).
void SetZelServiceManagerBus(const QString& address);

// The program that the service starts; empty when the service does not
// exist. Other failures raise EZelError with the system's text.
QString GetServiceBinaryPath(const QString& serviceName, const QString& machine = QString());
// "0.0.0" when the service does not exist; otherwise the version its program
// file carries (ZelFileVersion.h). Other failures raise as above.
QString GetServiceFileVersion(const QString& serviceName, const QString& machine = QString());
// One of TZelServiceState, or the negated error code.
int GetServiceState(const QString& serviceName, const QString& machine = QString());
// "Stoppad", "Startas", "Stoppas", "Kör", "Fortsätter", "Paus pågår", "Paus";
// "Ej installerad" for a service that does not exist; the system's text otherwise.
QString GetServiceStateText(const QString& serviceName, const QString& machine = QString());
// The same text for a state that GetServiceState returned.
QString ServiceStateText(int state);
// 0, or the error code.
int StartWindowsService(const QString& serviceName, const QString& machine = QString());
int StopWindowsService(const QString& serviceName, const QString& machine = QString());
// The system's text for an error code.
QString ServiceErrorText(int code);
