#pragma once
// Stored-procedure calls of the record layer: a failed call is an exception
// whose text is the procedure name followed by " misslyckades".
#include "Zel/Database/ZelQuery.h"

void CallStoredProcedureOrThrow(const QString& name, TZelDatabaseParamArray& params);

// Base of the named procedure classes that return rows: the caller runs
// Execute and walks the rows with EoF/Next/DatabaseField.
class TZelRowProcedure : public TZelProcedure {
public:
    TZelRowProcedure() { NeedResultSet = true; }

protected:
    // Calls the procedure on a fresh back-end procedure; the back end stands
    // on the first row afterwards.
    void Open(const QString& name);
    void Open(const QString& name, TZelDatabaseParamArray& params);
};
