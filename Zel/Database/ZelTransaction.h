#pragma once
// All-or-nothing work on the connection selected when the guard begins; the
// guard stays with that connection whichever one is selected later. The
// outermost guard of a connection begins its transaction and its Commit()
// ends it. Inner guards on the same connection join it. The transaction only
// commits when nothing in it failed: a statement that failed on the
// connection (the server keeps the rest of the transaction), or an inner
// guard left without Commit() (an exception, an early return). A guard left
// without Commit() rolls its transaction back.
#include <QString>

class TZelDatabase;

class TZelTransaction {
public:
    TZelTransaction();
    ~TZelTransaction();
    TZelTransaction(const TZelTransaction&) = delete;
    TZelTransaction& operator=(const TZelTransaction&) = delete;

    // False when the work cannot be kept: for the outermost guard, the
    // transaction was rolled back; for an inner one, it will be.
    bool Commit();
    // Commit, throwing EZelError(what + " misslyckades") when it fails.
    void CommitOrThrow(const QString& what);
    // Whether the back end opened a transaction at all.
    bool Active() const { return mActive; }

private:
    bool finish(bool commit);

    TZelDatabase* mDatabase;
    bool mAlternate = false;
    bool mOuter = false;
    bool mActive = false;
    bool mDone = false;
    bool mCommitted = false;
};
