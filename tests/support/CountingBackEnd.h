#pragma once
// The default back end (prefetch ODBC), counting the statements it runs:
// every query and every procedure call asks the back end for an object of its
// own, so counting those counts the round trips to the server.
//
//   auto backEnd = std::make_shared<TCountingBackEnd>();
//   UseZelDatabase(backEnd);  // this thread's back end from now on
//   ...
//   backEnd->ResetStatements();  work();  backEnd->Statements();
#include "Zel/Database/ZelDatabaseODBCPrefetch.h"

class TCountingBackEnd : public TZelDatabaseODBCPrefetch {
public:
    IZelDatabaseQueryPtr CreateNewQuery(bool needResultSet) override {
        ++mStatements;
        return TZelDatabaseODBCPrefetch::CreateNewQuery(needResultSet);
    }
    IZelDatabaseProcedurePtr CreateNewProcedure(bool needResultSet) override {
        ++mStatements;
        return TZelDatabaseODBCPrefetch::CreateNewProcedure(needResultSet);
    }

    int Statements() const { return mStatements; }
    void ResetStatements() { mStatements = 0; }

private:
    int mStatements = 0;
};
