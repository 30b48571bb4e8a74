#pragma once
// Record locks a lost connection left in doubt: a release that never reached
// the server, or a grant whose answer never came back. Once the connection
// is open again each is released through its own procedure, before the
// user's other locks move to the new session (TUserInfo), so that nothing
// the program no longer holds lives on. Per thread, as its connections are.
#include <QString>

// After a lock call on the calling thread's connection failed: whether the
// connection was lost, and with it the answer. The lock is then noted.
bool NoteZelLockIfConnectionLost(const QString& releaseProcedure, int key, int userID);
// Releases the noted locks (on the thread's connection, open again) and forgets them.
void ReleaseZelLocksLeftBehind();
