#include "Zel/Database/ZelTransaction.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/ZelErrors.h"

TZelTransaction::TZelTransaction() : mDatabase(CurrentZelDatabase()) {
    if (!mDatabase) return;
    mAlternate = mDatabase->AlternateConnectionSelected();
    TZelTransactionState& state = mDatabase->TransactionState(mAlternate);
    mOuter = state.Depth == 0;
    // A connection lost earlier comes back before the transaction begins, not inside it.
    const bool ready = !mOuter || mDatabase->PrepareConnection(mAlternate);
    ++state.Depth;
    if (mOuter) {
        state.Failed = !ready;
        state.Open = ready && mDatabase->BeginTransaction(mAlternate);
    }
    mActive = state.Open;
}

bool TZelTransaction::Commit() {
    if (!mDone) {
        mDone = true;
        mCommitted = finish(true);
    }
    return mCommitted;
}

void TZelTransaction::CommitOrThrow(const QString& what) {
    if (!Commit()) throw EZelError::Failed(what);
}

TZelTransaction::~TZelTransaction() {
    if (!mDone) finish(false);
}

bool TZelTransaction::finish(bool commit) {
    if (!mDatabase) return true;  // no database: nothing was done, nothing to end
    // A database freed meanwhile took its connections and their transactions along.
    if (mDatabase != CurrentZelDatabase()) return !mActive;
    TZelTransactionState& state = mDatabase->TransactionState(mAlternate);
    if (state.Depth > 0) --state.Depth;
    if (!commit) state.Failed = true;
    if (!mOuter) return !state.Failed;
    const bool failed = state.Failed;
    const bool open = state.Open;
    state = TZelTransactionState();
    if (!open) return !failed;
    if (!failed) return mDatabase->EndTransaction(mAlternate, true);
    mDatabase->EndTransaction(mAlternate, false);
    return false;
}
