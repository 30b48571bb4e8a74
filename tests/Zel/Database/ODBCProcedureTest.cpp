// Stored-procedure calls through the ODBC driver: what the ODBC back ends
// report for failing calls and how they refuse parameter arrays.
#include "BackEndTestDatabase.h"

namespace {
using ODBCProcedure = ODBCTest;
}  // namespace

// The failing call returns false and leaves two log lines: the statement as it was sent, with one
// placeholder for the single input, and the SQL state the server gave.
TEST_P(ODBCProcedure, UnknownProcedureFailsAndIsLogged) {
    std::int32_t value = 1;
    TZelDatabaseParamArray params;
    params.In(value);
    EXPECT_FALSE(CallStoredProcedure(false, "NoSuchProcedure", params));
    EXPECT_TRUE(log.Contains("ZelDatabaseODBC error: Fel vid SQLExecDirect ({call NoSuchProcedure( ?)})"))
        << log.Lines.join('\n').toStdString();
    EXPECT_TRUE(log.Contains("ZelDatabaseODBC error: State=\"42883\""));
}

// With the error log cleared, errors fall back to the test log window. TZelHideSQLErrors silences
// them only while it lives, so the same failing call writes nothing inside the block and reaches
// the window once the block has ended.
TEST_P(ODBCProcedure, HiddenErrorsWriteNothingAnywhere) {
    TTestLogWindow window;
    SetZelLogErrors(nullptr);
    std::int32_t value = 1;
    TZelDatabaseParamArray params;
    params.In(value);
    {
        TZelHideSQLErrors hidden;
        EXPECT_FALSE(CallStoredProcedure(false, "NoSuchProcedure", params));
    }
    EXPECT_TRUE(window.Log.Lines.isEmpty());
    EXPECT_FALSE(CallStoredProcedure(false, "NoSuchProcedure", params));
    EXPECT_TRUE(window.Log.Contains("Fel:  Fel vid SQLExecDirect")) << "without a log the log window gets the error";
}

// Both arrays must throw EZelInternalError. The extra ParamOuts entry leaves one more output flag
// than there are values, and an array of 81 inputs is refused the same way.
TEST_P(ODBCProcedure, ParameterArrayMistakesAreInternalErrors) {
    std::int32_t value = 1;
    TZelDatabaseParamArray uneven;
    uneven.In(value);
    uneven.ParamOuts.push_back(false);
    EXPECT_THROW(CallStoredProcedure(false, "EchoInteger", uneven), EZelInternalError);
    TZelDatabaseParamArray many;
    for (int i = 0; i < 81; ++i) many.In(value);
    EXPECT_THROW(CallStoredProcedure(false, "EchoInteger", many), EZelInternalError);
}

INSTANTIATE_ODBC_TEST(ODBCProcedure);
