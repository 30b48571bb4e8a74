#pragma once
// One stored-procedure call through the ODBC call escape "{call Name( ?,?)}":
// binds the parameters (out-parameters as SQL_PARAM_OUTPUT), sends raw-bytes
// parameters in pieces at execution and copies the out-parameters back.
#include "Zel/Database/ZelDatabaseTypes.h"

#include <sql.h>
#include <sqlext.h>

#include <QString>

#include <vector>

struct TZelODBCCallRules {
    std::size_t MaxNumberOfParameters;
    QString TooManyParametersText;       // the internal error beyond the maximum
    bool ReportInfoDiagnostics = false;  // report the diagnostics of success with information
};

class TZelODBCCall {
public:
    // Throws EZelInternalError when the three arrays differ in length or hold
    // more parameters than the rules allow.
    TZelODBCCall(TZelDatabaseParamArray& params, const TZelODBCCallRules& rules, bool useNullIntegers,
                 bool useNullDoubles);

    static QString CallText(const QString& name, std::size_t numberOfParameters);

    // Executes on stmt; true when the call ran. A failed call is reported
    // unless disableErrors. Result rows of the call stay on stmt, unless there
    // were out-parameters (they are that row).
    bool Run(SQLHSTMT stmt, SQLHDBC conn, const QString& name, bool disableErrors);

private:
    struct TSlot {
        SQLINTEGER integer = 0;
        double number = 0;
        SQLGUID guid{};
        SQL_TIMESTAMP_STRUCT timestamp{};
        SQLLEN indicator = 0;
        QByteArray bytes;
    };
    bool bind(SQLHSTMT stmt, SQLHDBC conn, const QString& callText);
    SQLRETURN sendDataAtExecution(SQLHSTMT stmt, SQLHDBC conn, const QString& callText);
    bool readOuts(SQLHSTMT stmt, SQLHDBC conn, const QString& callText);

    TZelDatabaseParamArray& mParams;
    const TZelODBCCallRules& mRules;
    bool mUseNullIntegers;
    bool mUseNullDoubles;
    std::vector<TSlot> mSlots;
};
