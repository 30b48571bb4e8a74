#pragma once
// The SQL-wait cursor. Back-end queries show it while they execute unless a
// caller has wrapped a longer piece of work in BeginSQLWait/EndSQLWait. The
// widget layer installs the cursor hooks; without them nothing is shown.
#include <functional>

struct TZelSQLWaitHooks {
    std::function<void()> show;     // push the wait cursor
    std::function<void()> restore;  // pop it
};
void SetSQLWaitHooks(TZelSQLWaitHooks hooks);

void BeginSQLWait();
void EndSQLWait();

// Pairs BeginSQLWait with EndSQLWait.
class TZelSQLWait {
public:
    TZelSQLWait() { BeginSQLWait(); }
    ~TZelSQLWait() { EndSQLWait(); }
    TZelSQLWait(const TZelSQLWait&) = delete;
    TZelSQLWait& operator=(const TZelSQLWait&) = delete;
};

// Used by back-end queries around one execution: shows the cursor unless a
// BeginSQLWait is in force on this thread.
class TZelSQLWaitCursor {
public:
    TZelSQLWaitCursor();
    ~TZelSQLWaitCursor();
    TZelSQLWaitCursor(const TZelSQLWaitCursor&) = delete;
    TZelSQLWaitCursor& operator=(const TZelSQLWaitCursor&) = delete;

private:
    bool mShown = false;
};
