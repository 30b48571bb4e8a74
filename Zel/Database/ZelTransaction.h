#pragma once
// All-or-nothing work on the selected connection. The outermost guard begins
// the transaction; Commit() of the outermost guard commits it; a guard left
// without Commit() (an exception, an early return) rolls the whole
// transaction back. Inner guards join the outer transaction.
#include <QString>

class TZelTransaction {
public:
    TZelTransaction();
    ~TZelTransaction();
    TZelTransaction(const TZelTransaction&) = delete;
    TZelTransaction& operator=(const TZelTransaction&) = delete;

    // False when the outermost commit failed (the work is then rolled back).
    bool Commit();
    // Commit, throwing EZelError(what + " misslyckades") when it fails.
    void CommitOrThrow(const QString& what);
    // Whether the back end opened a transaction at all.
    bool Active() const { return mActive; }

private:
    bool mOuter = false;
    bool mActive = false;
    bool mDone = false;
};
