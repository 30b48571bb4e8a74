/*
 * Forwards each query call to a back-end object created by the thread's current database. Before
 * any execution, or when creation failed, calls answer as empty: EoF is true, counts are 0 and
 * pointers null. DatabaseFieldRef throws instead. Each execution creates a fresh back-end object
 * with the NeedResultSet and NeedDatabaseFieldInfo values at that moment.
 */
#include "Zel/Database/ZelQuery.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/ZelErrors.h"

namespace {
// Throws when this thread has no database, so callers never see a null one.
IZelDatabase& currentDatabase() {
    IZelDatabase* database = CurrentZelDatabase();
    if (!database) throw EZelInternalError(QStringLiteral("Internt fel: ingen databas är skapad för denna tråd"));
    return *database;
}
}  // namespace

bool TZelQuery::ExecuteSQL(const QString& sqlClause) {
    // The previous back-end query is released before the new one is created.
    mQuery.reset();
    mQuery = currentDatabase().CreateNewQuery(NeedResultSet);
    if (!mQuery) return false;
    if (NeedDatabaseFieldInfo) mQuery->SetNeedDatabaseFieldInfo(true);
    return mQuery->ExecuteSQL(sqlClause);
}

void TZelQuery::ClearFields() {
    if (mQuery) mQuery->ClearFields();
}
void TZelQuery::Fetch() {
    if (mQuery) mQuery->Fetch();
}
void TZelQuery::SetEoF(bool newValue) {
    if (mQuery) mQuery->SetEoF(newValue);
}
quintptr TZelQuery::GetStmt() { return mQuery ? mQuery->GetStmt() : 0; }
bool TZelQuery::EoF() { return !mQuery || mQuery->EoF(); }
void TZelQuery::First() {
    if (mQuery) mQuery->First();
}
void TZelQuery::Next() {
    if (mQuery) mQuery->Next();
}
int TZelQuery::Count() { return mQuery ? mQuery->Count() : 0; }
int TZelQuery::NumberOfFields() { return mQuery ? mQuery->NumberOfFields() : 0; }
IZelDatabaseFieldPtr TZelQuery::DatabaseField(int fieldNumber) {
    return mQuery ? mQuery->DatabaseField(fieldNumber) : nullptr;
}
IZelDatabaseField& TZelQuery::DatabaseFieldRef(int fieldNumber) {
    if (!mQuery) throw EZelInternalError(QStringLiteral("Internt fel: DatabaseField anropas trots att ingen mZelDatabaseResult finns"));
    return mQuery->DatabaseFieldRef(fieldNumber);
}

IZelDatabaseFieldInfoPtr TZelQuery::DatabaseFieldInfo(int fieldNumber) {
    return mQuery ? mQuery->DatabaseFieldInfo(fieldNumber) : nullptr;
}

void TZelProcedure::Execute() {
    mQuery.reset();
    mProcedure = currentDatabase().CreateNewProcedure(NeedResultSet);
    // mQuery shares the procedure, so the inherited forwarding methods reach it.
    mQuery = mProcedure;
    if (mQuery && NeedDatabaseFieldInfo) mQuery->SetNeedDatabaseFieldInfo(true);
}

bool TZelProcedure::CallStoredProcedureNoParams(bool disableErrors, const QString& name, quintptr stmt) {
    // Each call gets a new back-end procedure; it returns false when none could be created.
    Execute();
    return mProcedure && mProcedure->CallStoredProcedureNoParams(disableErrors, name, stmt);
}

bool TZelProcedure::CallStoredProcedure(bool disableErrors, const QString& name, TZelDatabaseParamArray& params,
                                        quintptr stmt) {
    Execute();
    return mProcedure && mProcedure->CallStoredProcedure(disableErrors, name, params, stmt);
}

bool TZelProcedure::CallStoredProcedureSafe(bool disableErrors, const QString& name) {
    Execute();
    return mProcedure && mProcedure->CallStoredProcedureSafe(disableErrors, name);
}
