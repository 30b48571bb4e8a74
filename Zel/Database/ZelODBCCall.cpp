/*
 * Runs one stored procedure through the ODBC call escape on a given statement handle. The
 * constructor checks the parameter array and sizes one slot per parameter. Run then builds the
 * call text and has bind copy each parameter into its slot and bind that slot. It executes,
 * streams raw-bytes input through sendDataAtExecution when the driver asks for it, and, if there
 * are out-parameters, has readOuts copy the slots back into the caller's variables. The slots are
 * the memory the driver reads and writes during execution, so mSlots must not be resized between
 * bind and readOuts.
 */
#include "Zel/Database/ZelODBCCall.h"

#include "Zel/Database/ZelDatabaseODBC.h"
#include "Zel/Database/ZelODBCGetData.h"
#include "Zel/Core/ZelErrors.h"

#include <cmath>

namespace {
// An out text or raw-bytes buffer is this many bytes, so an out text holds at most 7999 bytes
// besides its terminating zero. Longer values are read a second time by readOuts.
constexpr SQLLEN textBufferSize = 8000;  // out texts longer than this are read in pieces
constexpr qsizetype pieceSize = 16000;   // raw bytes are sent in pieces of this size

}  // namespace

TZelODBCCall::TZelODBCCall(TZelDatabaseParamArray& params, const TZelODBCCallRules& rules, bool useNullIntegers,
                           bool useNullDoubles)
    : mParams(params), mRules(rules), mUseNullIntegers(useNullIntegers), mUseNullDoubles(useNullDoubles) {
    // The array is checked first because bind indexes mSlots in parallel with the three arrays.
    CheckParamArray(params, rules.MaxNumberOfParameters, rules.TooManyParametersText);
    mSlots.resize(params.Params.size());
}

// For example, name P with three parameters gives "{call P( ?,?,?)}", and with none it gives
// "{call P}" without parentheses.
QString TZelODBCCall::CallText(const QString& name, std::size_t numberOfParameters) {
    if (numberOfParameters == 0) return QStringLiteral("{call ") + name + u'}';
    QString text = QStringLiteral("{call ") + name + QStringLiteral("( ?");
    for (std::size_t i = 1; i < numberOfParameters; ++i) text += QStringLiteral(",?");
    return text + QStringLiteral(")}");
}

bool TZelODBCCall::bind(SQLHSTMT stmt, SQLHDBC conn, const QString& callText) {
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        TSlot& slot = mSlots[i];
        void* address = mParams.Params[i];
        const bool out = mParams.ParamOuts[i];
        const TZelDataType type = mParams.ParamTypes[i];
        // Out-parameters are zeroed before their value is copied, so their slot starts from zero.
        // Only in-parameters can be sent as NULL.
        if (out) SetParamToZero(address, type);
        const bool null = !out && ParamIsNull(address, type, mUseNullIntegers, mUseNullDoubles);
        const SQLSMALLINT io = out ? SQL_PARAM_OUTPUT : SQL_PARAM_INPUT;
        const auto number = SQLUSMALLINT(i + 1);
        SQLRETURN rc = SQL_ERROR;
        switch (type) {
        case dtInteger:
            slot.integer = ParamVariable<std::int32_t>(address);
            slot.indicator = null ? SQL_NULL_DATA : 0;
            rc = SQLBindParameter(stmt, number, io, SQL_C_SLONG, SQL_INTEGER, 4, 0, &slot.integer, 0,
                                  &slot.indicator);
            break;
        case dtBoolean:
            // A boolean travels as the 32-bit integer 1 or 0, and readOuts reads it back from the
            // low byte.
            slot.integer = ParamVariable<bool>(address) ? 1 : 0;
            rc = SQLBindParameter(stmt, number, io, SQL_C_SLONG, SQL_INTEGER, 4, 0, &slot.integer, 0,
                                  &slot.indicator);
            break;
        case dtDouble:
            slot.number = ParamVariable<double>(address);
            slot.indicator = null ? SQL_NULL_DATA : 0;
            rc = SQLBindParameter(stmt, number, io, SQL_C_DOUBLE, SQL_DOUBLE, 8, 0, &slot.number, 0,
                                  &slot.indicator);
            break;
        case dtCurrency: {
            const TZelCurrency value = ParamVariable<TZelCurrency>(address);
            // The currency holds ten-thousandths, so 12345 is sent as 1.2345 with scale 4.
            // readOuts multiplies by 10000 and rounds, which gives back 12345.
            slot.number = double(value) / 10000.0;
            slot.indicator = null ? SQL_NULL_DATA : 0;
            // A decimal to the server, so that a numeric parameter takes it.
            rc = SQLBindParameter(stmt, number, io, SQL_C_DOUBLE, SQL_DECIMAL, 19, 4, &slot.number, 0,
                                  &slot.indicator);
            break;
        }
        case dtString:
        case dtShortString:
            if (out) {
                // An out text gets a fixed 8000-byte buffer, and the driver sets its indicator.
                slot.bytes.resize(textBufferSize);
            } else {
                // The whole text, whatever its length.
                slot.bytes = ParamVariable<QString>(address).toUtf8();
                // The indicator is the byte length of the UTF-8 text, not its character count. The
                // declared size is the larger of that length and 8000.
                slot.indicator = SQLLEN(slot.bytes.size());
            }
            rc = SQLBindParameter(stmt, number, io, SQL_C_CHAR, SQL_VARCHAR,
                                  SQLULEN(std::max<qsizetype>(slot.bytes.size(), textBufferSize)), 0,
                                  slot.bytes.data(), SQLLEN(slot.bytes.size()), &slot.indicator);
            break;
        case dtGUID: {
            const QUuid value = ParamVariable<QUuid>(address);
            slot.guid.Data1 = value.data1;
            slot.guid.Data2 = value.data2;
            slot.guid.Data3 = value.data3;
            std::copy(std::begin(value.data4), std::end(value.data4), std::begin(slot.guid.Data4));
            slot.indicator = null ? SQL_NULL_DATA : 0;
            rc = SQLBindParameter(stmt, number, io, SQL_C_GUID, SQL_GUID, 16, 0, &slot.guid, 0, &slot.indicator);
            break;
        }
        case dtDateTime: {
            const QDateTime value = ParamVariable<QDateTime>(address);
            if (null) {
                slot.indicator = SQL_NULL_DATA;
            } else if (value.isValid()) {
                const QDate date = value.date();
                const QTime time = value.time();
                // ODBC fractions are nanoseconds, so 250 ms becomes 250000000. Size 23 with
                // precision 3 declares a millisecond timestamp.
                slot.timestamp = {SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()), SQLUSMALLINT(date.day()),
                                  SQLUSMALLINT(time.hour()), SQLUSMALLINT(time.minute()),
                                  SQLUSMALLINT(time.second()), SQLUINTEGER(time.msec()) * 1000000u};
            }
            rc = SQLBindParameter(stmt, number, io, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3,
                                  &slot.timestamp, 0, &slot.indicator);
            break;
        }
        case dtBlob:
            if (out) {
                slot.bytes.resize(textBufferSize);
                rc = SQLBindParameter(stmt, number, io, SQL_C_BINARY, SQL_LONGVARBINARY, SQLULEN(textBufferSize), 0,
                                      slot.bytes.data(), textBufferSize, &slot.indicator);
            } else {
                // Sent at execution: the token is the parameter's number.
                const auto size = SQLLEN(ParamVariable<QByteArray>(address).size());
                // This makes SQLExecDirectW return SQL_NEED_DATA. The number bound as the buffer
                // pointer comes back from SQLParamData as the token naming this parameter.
                slot.indicator = SQL_LEN_DATA_AT_EXEC(size);
                rc = SQLBindParameter(stmt, number, io, SQL_C_BINARY, SQL_LONGVARBINARY, SQLULEN(size), 0,
                                      SQLPOINTER(std::uintptr_t(number)), 0, &slot.indicator);
            }
            break;
        default:
            throw EZelInternalError(QStringLiteral("Internt fel: parametertyp %1 kan inte skickas").arg(int(type)));
        }
        // Binding stops at the first parameter that fails, after its diagnostics are reported.
        if (!SQL_SUCCEEDED(rc)) {
            ReportODBCDiagnostics(stmt, conn, callText);
            return false;
        }
    }
    return true;
}

SQLRETURN TZelODBCCall::sendDataAtExecution(SQLHSTMT stmt, SQLHDBC conn, const QString& callText) {
    SQLPOINTER token = nullptr;
    SQLRETURN rc;
    // Each SQL_NEED_DATA names the next data-at-execution parameter. The loop ends with the
    // statement's final execution result, which Run then checks.
    while ((rc = SQLParamData(stmt, &token)) == SQL_NEED_DATA) {
        // The token is the 1-based parameter number bound in bind, so one is subtracted. at()
        // throws on an index outside the array.
        const auto index = std::size_t(reinterpret_cast<std::uintptr_t>(token)) - 1;
        const QByteArray& bytes = ParamVariable<QByteArray>(mParams.Params.at(index));
        qsizetype offset = 0;
        // For example, 40000 bytes go out as pieces of 16000, 16000 and 8000. An empty array still
        // gets one put of zero bytes, because the loop tests only after the first put.
        do {
            const qsizetype piece = std::min(pieceSize, bytes.size() - offset);
            if (!SQL_SUCCEEDED(SQLPutData(stmt, SQLPOINTER(bytes.constData() + offset), SQLLEN(piece)))) {
                ReportODBCDiagnostics(stmt, conn, callText);
                break;
            }
            offset += piece;
        } while (offset < bytes.size());
    }
    return rc;
}

bool TZelODBCCall::readOuts(SQLHSTMT stmt, SQLHDBC conn, const QString& callText) {
    // The driver returns the out-parameters as the one row of the call; a
    // value longer than its buffer is read again from that row, whole.
    bool rowFetched = false;
    // The n-th out-parameter is column n of the call's result row, counting out-parameters only.
    SQLUSMALLINT outColumn = 0;
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        if (!mParams.ParamOuts[i]) continue;
        ++outColumn;
        TSlot& slot = mSlots[i];
        void* address = mParams.Params[i];
        const TZelDataType type = mParams.ParamTypes[i];
        // A NULL indicator from the driver makes the caller's variable NULL, whatever its type.
        if (slot.indicator == SQL_NULL_DATA) {
            SetParamToNull(address, type);
            continue;
        }
        switch (type) {
        case dtInteger: ParamVariable<std::int32_t>(address) = slot.integer; break;
        case dtBoolean: ParamVariable<bool>(address) = (slot.integer & 0xFF) != 0; break;
        case dtDouble: ParamVariable<double>(address) = slot.number; break;
        case dtCurrency: ParamVariable<TZelCurrency>(address) = std::llround(slot.number * 10000.0); break;
        case dtGUID: {
            const SQLGUID& g = slot.guid;
            ParamVariable<QUuid>(address) = QUuid(g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                                             g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
            break;
        }
        case dtDateTime: {
            const SQL_TIMESTAMP_STRUCT& t = slot.timestamp;
            ParamVariable<QDateTime>(address) =
                ZelDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, int(t.fraction / 1000000u));
            break;
        }
        case dtString:
        case dtShortString:
        case dtBlob: {
            const bool text = type != dtBlob;
            // A text buffer keeps one byte for the terminating zero, so at most 7999 text bytes or
            // 8000 raw bytes arrive whole.
            const SQLLEN room = textBufferSize - (text ? 1 : 0);
            QByteArray value;
            if (slot.indicator != SQL_NO_TOTAL && slot.indicator <= room) {
                value = slot.bytes.left(slot.indicator);
            } else {
                bool isNull = false;
                // The result row is fetched at most once, by the first value that needs a second
                // read. Later long values read their own columns of that same row.
                SQLRETURN rc = rowFetched ? SQL_SUCCESS : SQLFetch(stmt);
                rowFetched = true;
                if (SQL_SUCCEEDED(rc)) rc = ReadODBCValue(stmt, outColumn, text ? SQL_C_CHAR : SQL_C_BINARY, value, isNull);
                if (!SQL_SUCCEEDED(rc)) {
                    ReportODBCError(QStringLiteral("Kan inte läsa hela utparametern %1").arg(i + 1));
                    ReportODBCDiagnostics(stmt, conn, callText);
                    return false;
                }
            }
            if (text)
                ParamVariable<QString>(address) = QString::fromUtf8(value);
            else
                ParamVariable<QByteArray>(address) = value;
            break;
        }
        default: break;
        }
    }
    return true;
}

bool TZelODBCCall::Run(SQLHSTMT stmt, SQLHDBC conn, const QString& name, bool disableErrors) {
    const QString callText = CallText(name, mSlots.size());
    if (!bind(stmt, conn, callText)) return false;
    SQLRETURN rc = SQLExecDirectW(stmt, ODBCText(callText), SQL_NTS);
    if (rc == SQL_NEED_DATA) rc = sendDataAtExecution(stmt, conn, callText);
    // SQL_NO_DATA counts as a completed call, since a call can succeed without producing a result.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        if (!disableErrors) {
            ReportODBCError(QStringLiteral("Fel vid SQLExecDirect (") + callText + u')');
            ReportODBCDiagnostics(stmt, conn, callText);
        }
        return false;
    }
    // SQLSTATE 01004 means string data was right-truncated, which readOuts handles by reading the
    // value again. Only other informational diagnostics are reported.
    if (rc == SQL_SUCCESS_WITH_INFO && mRules.ReportInfoDiagnostics &&
        FirstODBCState(SQL_HANDLE_STMT, stmt) != QLatin1String("01004"))
        ReportODBCDiagnostics(stmt, conn, callText);
    // Without out-parameters, any result rows stay on stmt for the caller.
    if (!mParams.ContainsOutParameters()) return true;
    const bool read = readOuts(stmt, conn, callText);
    // Once the out-parameters are read, the call's remaining results are passed over.
    while (SQL_SUCCEEDED(SQLMoreResults(stmt))) {
    }
    return read;
}
