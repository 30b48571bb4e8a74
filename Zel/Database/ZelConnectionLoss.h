#pragma once
// Lost connections, as every back end sees them: which failures mean the
// server or the network is gone, how long opening a connection again may
// take, where a user's command begins and ends, and what the calling
// thread's connections went through, for the command that runs and for the
// user.
//
// The rules (TZelDatabase::PrepareConnection applies them): a statement that
// may have run is never sent again. A connection found lost while a command
// runs is opened again only by a later command, so that no command goes on
// half on the old connection and half on a new one; outside any command (a
// tool, a test) the next statement opens it again. A transaction open when
// the connection broke is gone: the rest of it fails and it ends as rolled
// back. A reconnect happens at most once per command and connection, and
// takes at most ZelDatabaseConnectTimeout seconds.
#include "Zel/Core/ZelSettingsAccess.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <map>

class TZelDatabase;

// SQLSTATE class 08 (connection exception) and 57P01-57P03 (the server
// ended the session, is shutting down, or cannot take connections yet).
bool IsConnectionLostState(const QString& sqlState);

// How long opening a connection may take, in seconds (at least 1; 5 unless the program sets it).
int ZelDatabaseConnectTimeout();
void SetZelDatabaseConnectTimeout(int seconds);
// The workstation's setting of it, "ZelDatabaseConnectTimeout" (seconds, 5).
const TZelSettingKey<int>& ZelDatabaseConnectTimeoutSetting();

// One user's command on the calling thread, for the guard's life (the
// command runner opens one around every handler; they nest). Each has a
// number of its own; 0 stands for "no command".
class TZelCommandScope {
public:
    TZelCommandScope();
    ~TZelCommandScope();
    TZelCommandScope(const TZelCommandScope&) = delete;
    TZelCommandScope& operator=(const TZelCommandScope&) = delete;
    quint64 Command() const { return mCommand; }

private:
    quint64 mCommand;
    quint64 mOuter;
};
quint64 CurrentZelCommand();

// What the thread's connections went through while one command ran.
struct TZelCommandConnectionNote {
    bool Lost = false;        // a connection broke under the command
    bool RolledBack = false;  // with a transaction open: its work is gone
    bool StillAway = false;   // the command needed a lost connection that could not be opened again
    bool Any() const { return Lost || StillAway; }
};

// An outage lasts from a connection's loss until it is open again. The
// user is told about it once; the command runner asks here what to say.
class TZelConnectionOutage {
public:
    void ConnectionLost(bool rolledBack);
    void ReconnectFailed();
    // A statement was not sent on a lost connection that may not come back yet.
    void Refused();
    void Reconnected();
    // The note of a command that ends (and forgets it).
    TZelCommandConnectionNote TakeNote(quint64 command);
    // Whether the user was told about the outage that goes on; marks it told.
    bool TellOnce();
    bool Active() const { return mActive; }
    // No reconnect is tried while the last failed one, or the message about
    // it, is less than a second ago: one gesture's commands wait once, not each.
    bool Quiet() const { return mQuiet.isValid() && !mQuiet.hasExpired(QuietMilliseconds); }
    void StartQuiet() { mQuiet.start(); }
    static constexpr int QuietMilliseconds = 1000;

private:
    TZelCommandConnectionNote& note();

    bool mActive = false;
    bool mTold = false;
    std::map<quint64, TZelCommandConnectionNote> mNotes;  // of the commands running
    QElapsedTimer mQuiet;
};
TZelConnectionOutage& ZelConnectionOutage();

// Work that puts back what a session had after its connection was opened
// again (the login row, the record locks), run with that connection
// selected. Registered for the calling thread; the guard removes it.
using TZelSessionRestore = std::function<void(TZelDatabase& database, bool alternate)>;
class TZelSessionRestoreRegistration {
public:
    explicit TZelSessionRestoreRegistration(TZelSessionRestore restore);
    ~TZelSessionRestoreRegistration();
    TZelSessionRestoreRegistration(const TZelSessionRestoreRegistration&) = delete;
    TZelSessionRestoreRegistration& operator=(const TZelSessionRestoreRegistration&) = delete;

private:
    int mId;
};
// Runs every registered restore for a connection just opened again.
void RestoreZelSessions(TZelDatabase& database, bool alternate);
