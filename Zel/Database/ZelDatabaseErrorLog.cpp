/*
 * Keeps error-reporting state per thread: each thread starts with no log and errors shown, and
 * changes affect only that thread.
 */
#include "Zel/Database/ZelDatabaseErrorLog.h"

namespace {
thread_local IZelLog* tErrorLog = nullptr;
thread_local bool tShowErrors = true;
}  // namespace

void SetDatabaseErrorLog(IZelLog* log) { tErrorLog = log; }
void SetDatabaseShowErrors(bool on) { tShowErrors = on; }
bool DatabaseErrorsShown() { return tShowErrors; }

void ReportDatabaseError(const QString& prefix, const QString& text) {
    if (!tShowErrors) return;
    // Only the thread's own log gets the prefix; the log window gets the bare text.
    if (tErrorLog)
        tErrorLog->LogText(true, prefix + text);
    else
        LogWindow(true)->LogText(true, text);
}
