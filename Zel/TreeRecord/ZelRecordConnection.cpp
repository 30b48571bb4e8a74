/*
 * Switches the database connection for the lifetime of a guard, using a per-thread depth count, so
 * that nested guards switch only once.
 */
#include "Zel/TreeRecord/ZelRecordConnection.h"

#include "Zel/Database/ZelDatabaseModule.h"

namespace {
thread_local int tAlternateDepth = 0;
}  // namespace

TZelRecordConnection::TZelRecordConnection(bool alternate) : mAlternate(alternate) {
    // Only the first alternate guard on this thread selects the alternate connection. Inner guards
    // just count.
    if (mAlternate && tAlternateDepth++ == 0) SelectDatabaseConnection(true);
}

TZelRecordConnection::~TZelRecordConnection() {
    // The alternate connection is deselected only when the outermost alternate guard ends.
    if (mAlternate && --tAlternateDepth == 0) SelectDatabaseConnection(false);
}
