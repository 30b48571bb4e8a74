#pragma once
// Convenience statements on the calling thread's current database. Owned by
// their creator; each execution asks the database for a new back-end object.
#include "Zel/Database/ZelDatabase.h"

#include <initializer_list>

class TZelQuery : public IZelDatabaseQuery {
public:
    TZelQuery() = default;
    ~TZelQuery() override = default;

    bool NeedResultSet = true;
    bool NeedDatabaseFieldInfo = false;

    bool ExecuteSQL(const QString& sqlClause) override;
    void ClearFields() override;
    void Fetch() override;
    void SetEoF(bool newValue) override;
    quintptr GetStmt() override;
    bool EoF() override;
    void First() override;
    void Next() override;
    int Count() override;
    int NumberOfFields() override;
    IZelDatabaseFieldPtr DatabaseField(int fieldNumber) override;
    IZelDatabaseField& DatabaseFieldRef(int fieldNumber) override;
    IZelDatabaseFieldInfoPtr DatabaseFieldInfo(int fieldNumber) override;
    void SetNeedDatabaseFieldInfo(bool needInfo) override { NeedDatabaseFieldInfo = needInfo; }

protected:
    IZelDatabaseQueryPtr mQuery;  // the back-end query of the last execution
};

class TZelProcedure : public TZelQuery {
public:
    TZelProcedure() { NeedResultSet = false; }

    // Asks the current database for a back-end procedure.
    virtual void Execute();
    bool CallStoredProcedureNoParams(bool disableErrors, const QString& name, quintptr stmt = 0);
    bool CallStoredProcedure(bool disableErrors, const QString& name, TZelDatabaseParamArray& params,
                             quintptr stmt = 0);
    bool CallStoredProcedureSafe(bool disableErrors, const QString& name);

protected:
    IZelDatabaseProcedurePtr mProcedure;
};
