#include "Zel/Database/ZelODBCGetData.h"

SQLRETURN ReadODBCValue(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, QByteArray& value, bool& isNull) {
    // A text piece ends with a terminating zero the driver writes into the buffer.
    const qsizetype terminator = cType == SQL_C_CHAR ? 1 : 0;
    constexpr qsizetype firstPiece = 4096;
    value.resize(firstPiece);
    qsizetype have = 0;
    isNull = false;
    for (;;) {
        SQLLEN indicator = 0;
        const qsizetype room = value.size() - have;
        const SQLRETURN rc = SQLGetData(stmt, column, cType, value.data() + have, SQLLEN(room), &indicator);
        if (rc == SQL_NO_DATA) break;  // the last piece was already read
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
            value.resize(have);
            return rc;
        }
        if (indicator == SQL_NULL_DATA) {
            isNull = true;
            value.clear();
            return SQL_SUCCESS;
        }
        const bool complete =
            rc == SQL_SUCCESS || (indicator != SQL_NO_TOTAL && qsizetype(indicator) <= room - terminator);
        if (complete) {
            have += qsizetype(indicator);
            break;
        }
        // Truncated: this piece filled the buffer less its terminator.
        have += room - terminator;
        const qsizetype rest = indicator == SQL_NO_TOTAL ? value.size() : qsizetype(indicator) - (room - terminator);
        value.resize(have + std::max<qsizetype>(rest, 1) + terminator);
    }
    value.resize(have);
    return SQL_SUCCESS;
}
