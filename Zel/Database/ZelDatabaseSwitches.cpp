/*
 * Scope guards that change a switch or the connection choice on the thread's current database,
 * then put the found state back on destruction.
 */
#include "Zel/Database/ZelDatabaseSwitches.h"

#include "Zel/Database/ZelDatabaseModule.h"

TZelSwitchGuard::TZelSwitchGuard(TZelSwitchKind kind, bool value) : mKind(kind), mDatabase(CurrentZelDatabase()) {
    if (!mDatabase) return;
    mFound = mDatabase->SwitchState(kind);
    mDatabase->ChangeSwitch(kind, value);
}

TZelSwitchGuard::~TZelSwitchGuard() {
    // Restores only if the thread still has the same database; with no database at construction,
    // both ends do nothing.
    if (mDatabase && mDatabase == CurrentZelDatabase()) mDatabase->SetSwitchState(mKind, mFound);
}

TZelAlternateConnection::TZelAlternateConnection() : mDatabase(CurrentZelDatabase()) {
    if (!mDatabase) return;
    mFoundAlternate = mDatabase->AlternateConnectionSelected();
    mDatabase->SelectDatabaseConnection(true);
}

TZelAlternateConnection::~TZelAlternateConnection() {
    if (mDatabase && mDatabase == CurrentZelDatabase()) mDatabase->SelectDatabaseConnection(mFoundAlternate);
}
