#include "Zel/Database/ZelTransaction.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/ZelErrors.h"

namespace {
thread_local int tDepth = 0;
thread_local bool tActive = false;
thread_local bool tFailed = false;  // an inner guard ended without commit
}  // namespace

TZelTransaction::TZelTransaction() {
    mOuter = tDepth++ == 0;
    if (mOuter) {
        TZelDatabase* database = CurrentZelDatabase();
        tActive = database && database->BeginTransaction();
        tFailed = false;
    }
    mActive = tActive;
}

bool TZelTransaction::Commit() {
    if (mDone) return true;
    mDone = true;
    if (!mOuter) return true;
    TZelDatabase* database = CurrentZelDatabase();
    if (!tActive || !database) return true;
    if (tFailed) {
        database->RollbackTransaction();
        return false;
    }
    if (database->CommitTransaction()) return true;
    database->RollbackTransaction();
    return false;
}

void TZelTransaction::CommitOrThrow(const QString& what) {
    if (!Commit()) throw EZelError(what + QStringLiteral(" misslyckades"));
}

TZelTransaction::~TZelTransaction() {
    --tDepth;
    if (!mDone) {
        if (mOuter) {
            TZelDatabase* database = CurrentZelDatabase();
            if (tActive && database) database->RollbackTransaction();
        } else {
            tFailed = true;
        }
    }
    if (mOuter) {
        tActive = false;
        tFailed = false;
    }
}
