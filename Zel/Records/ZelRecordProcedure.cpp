/*
 * Turns stored-procedure calls that report failure by returning false into EZelError::Failed
 * exceptions named after the procedure. Each Open runs Execute first and then calls the procedure
 * on mProcedure, which also fails when mProcedure is null.
 */
#include "Zel/Records/ZelRecordProcedure.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/ZelErrors.h"

namespace {
[[noreturn]] void failed(const QString& name) { throw EZelError::Failed(name); }
}  // namespace

void CallStoredProcedureOrThrow(const QString& name, TZelDatabaseParamArray& params) {
    if (!CallStoredProcedure(false, name, params)) failed(name);
}

void TZelRowProcedure::Open(const QString& name) {
    TZelProcedure::Execute();
    if (!mProcedure || !mProcedure->CallStoredProcedureNoParams(false, name, 0)) failed(name);
}

void TZelRowProcedure::Open(const QString& name, TZelDatabaseParamArray& params) {
    TZelProcedure::Execute();
    if (!mProcedure || !mProcedure->CallStoredProcedure(false, name, params, 0)) failed(name);
}
