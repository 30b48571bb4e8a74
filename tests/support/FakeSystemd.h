#pragma once
// A stand-in for systemd's manager (org.freedesktop.systemd1) on a private
// D-Bus bus that this object starts (dbus-daemon) and stops: units with a
// load state, an active state and a program, StartUnit and StopUnit, and a
// switch that refuses them as the bus policy would. The manager answers on
// a thread of its own, so that the code under test may call it blocking
// from the GUI thread. Needs a QCoreApplication.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>

class TFakeSystemd {
public:
    struct TUnit {
        QString ActiveState = QStringLiteral("inactive");
        QString ExecStart;  // the program; empty: none
    };

    TFakeSystemd();  // raises std::runtime_error when the bus does not start
    ~TFakeSystemd();
    TFakeSystemd(const TFakeSystemd&) = delete;
    TFakeSystemd& operator=(const TFakeSystemd&) = delete;

    const QString& BusAddress() const { return mAddress; }
    void SetUnit(const QString& unitName, const QString& activeState, const QString& execStart = QString());
    QString ActiveState(const QString& unitName) const;
    // StartUnit and StopUnit answer AccessDenied and change nothing.
    void SetRefuseControl(bool refuse);
    // "StartUnit <unit>", "StopUnit <unit>", in order.
    QStringList Controls() const;

    struct TState;

private:
    QProcess mDaemon;
    QString mAddress;
    QThread mThread;
    QObject* mContext = nullptr;  // lives on mThread
    std::shared_ptr<TState> mState;
};
