/*
 * Keeps per-thread state so the installed show hook runs once, either for the outermost
 * BeginSQLWait or for one query cursor when no wait is in force, and restore runs on the matching
 * end.
 */
#include "Zel/Database/ZelSQLWait.h"

namespace {
TZelSQLWaitHooks& hooks() {
    static TZelSQLWaitHooks h;
    return h;
}
thread_local int tWaitDepth = 0;
thread_local bool tCursorShown = false;
}  // namespace

void SetSQLWaitHooks(TZelSQLWaitHooks newHooks) { hooks() = std::move(newHooks); }

void BeginSQLWait() {
    if (tWaitDepth++ == 0 && hooks().show) hooks().show();
}

void EndSQLWait() {
    // An EndSQLWait at depth zero is ignored, so the count never goes negative.
    if (tWaitDepth > 0 && --tWaitDepth == 0 && hooks().restore) hooks().restore();
}

TZelSQLWaitCursor::TZelSQLWaitCursor() {
    if (tWaitDepth == 0 && !tCursorShown && hooks().show) {
        hooks().show();
        tCursorShown = true;
        mShown = true;
    }
}

TZelSQLWaitCursor::~TZelSQLWaitCursor() {
    if (mShown) {
        tCursorShown = false;
        if (hooks().restore) hooks().restore();
    }
}
