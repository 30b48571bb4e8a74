/*
 * Keeps the per-thread state for lost connections: a counter and current number for nested command
 * scopes, an outage record holding one note per command, and a list of session restores. Only the
 * connect timeout is shared by all threads, as an atomic.
 */
#include "Zel/Database/ZelConnectionLoss.h"

#include <atomic>
#include <vector>

namespace {
std::atomic<int> gConnectTimeout{5};
// Is 0 while no command runs; tLastCommand is incremented before use, so the first command gets 1.
thread_local quint64 tCurrentCommand = 0;
thread_local quint64 tLastCommand = 0;

struct TRestore {
    int Id;
    TZelSessionRestore Restore;
};
thread_local std::vector<TRestore> tRestores;
thread_local int tLastRestoreId = 0;
}  // namespace

bool IsConnectionLostState(const QString& sqlState) {
    return sqlState.startsWith(QLatin1String("08")) || sqlState == u"57P01" || sqlState == u"57P02" ||
           sqlState == u"57P03";
}

int ZelDatabaseConnectTimeout() { return gConnectTimeout.load(); }
// Clamped to at least one second, so 0 or a negative value gives 1.
void SetZelDatabaseConnectTimeout(int seconds) { gConnectTimeout = std::max(1, seconds); }

const TZelSettingKey<int>& ZelDatabaseConnectTimeoutSetting() {
    static const TZelSettingKey<int> setting{QStringLiteral("ZelDatabaseConnectTimeout"), 5};
    return setting;
}

// Saves the enclosing command and makes this one current. The destructor puts the enclosing one
// back, so scopes have to end in reverse order of their start.
TZelCommandScope::TZelCommandScope() : mCommand(++tLastCommand), mOuter(tCurrentCommand) { tCurrentCommand = mCommand; }
TZelCommandScope::~TZelCommandScope() { tCurrentCommand = mOuter; }
quint64 CurrentZelCommand() { return tCurrentCommand; }

// operator[] creates the current command's note on first use. Outside any scope, notes gather
// under 0.
TZelCommandConnectionNote& TZelConnectionOutage::note() { return mNotes[CurrentZelCommand()]; }

void TZelConnectionOutage::ConnectionLost(bool rolledBack) {
    mActive = true;
    TZelCommandConnectionNote& n = note();
    n.Lost = true;
    n.RolledBack = n.RolledBack || rolledBack;
}

void TZelConnectionOutage::ReconnectFailed() {
    mActive = true;
    note().StillAway = true;
    // Only a failed reconnect starts the quiet second; Refused does not start it.
    StartQuiet();
}

void TZelConnectionOutage::Refused() {
    mActive = true;
    note().StillAway = true;
}

void TZelConnectionOutage::Reconnected() {
    // Ends the outage and clears the told mark, so the user is told again about the next loss.
    mActive = false;
    mTold = false;
    mQuiet.invalidate();
}

TZelCommandConnectionNote TZelConnectionOutage::TakeNote(quint64 command) {
    const auto found = mNotes.find(command);
    // A command with no note gets an empty one, whose Any() is false.
    if (found == mNotes.end()) return {};
    const TZelCommandConnectionNote taken = found->second;
    mNotes.erase(found);
    return taken;
}

bool TZelConnectionOutage::TellOnce() {
    if (mTold) return false;
    mTold = true;
    return true;
}

TZelConnectionOutage& ZelConnectionOutage() {
    thread_local TZelConnectionOutage outage;
    return outage;
}

TZelSessionRestoreRegistration::TZelSessionRestoreRegistration(TZelSessionRestore restore) : mId(++tLastRestoreId) {
    tRestores.push_back({mId, std::move(restore)});
}

TZelSessionRestoreRegistration::~TZelSessionRestoreRegistration() {
    // Removes the entry from the list of the thread running the destructor, so a registration has
    // to end on the thread that made it.
    std::erase_if(tRestores, [this](const TRestore& r) { return r.Id == mId; });
}

void RestoreZelSessions(TZelDatabase& database, bool alternate) {
    const std::vector<TRestore> restores = tRestores;  // a restore may register or remove others
    for (const TRestore& r : restores)
        r.Restore(database, alternate);
}
