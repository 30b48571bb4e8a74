#pragma once
// All-or-nothing work on the selected connection. The outermost guard begins
// the transaction; Commit() of the outermost guard commits it; a guard left
// without Commit() (an exception, an early return) rolls the whole
// transaction back. Inner guards join the outer transaction.
class TZelTransaction {
public:
    TZelTransaction();
    ~TZelTransaction();
    TZelTransaction(const TZelTransaction&) = delete;
    TZelTransaction& operator=(const TZelTransaction&) = delete;

    // False when the outermost commit failed (the work is then rolled back).
    bool Commit();
    // Whether the back end opened a transaction at all.
    bool Active() const { return mActive; }

private:
    bool mOuter = false;
    bool mActive = false;
    bool mDone = false;
};
