/*
 * Runs queries and procedure calls through libpq, on a connection held weakly and locked for each
 * call. ExecuteSQL sends the text, and if the server refuses it as a batch it sends it again
 * through RunPGBatch. TakeRows then wraps the finished result in TZelPGResultRows. Procedure calls
 * build "select * from name($1,...)" from the in-parameters (converted by inParameter) and read
 * the out-parameters back from the result row with readOut. Either path calls StatementFailed on
 * the connection when it fails.
 */
#include "Zel/Database/ZelDatabaseQueryADO.h"

#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/ZelPGResultRows.h"
#include "Zel/Database/ZelPGStatement.h"
#include "Zel/Database/ZelSQLWait.h"
#include "Zel/Core/ZelErrors.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
// Used as "no column limit": std::min with the real column count then always gives that count.
constexpr int AllFields = std::numeric_limits<int>::max();

enum : Oid { oidUnknown = 0, oidBytea = 17, oidInt4 = 23, oidFloat8 = 701, oidTimestamp = 1114, oidNumeric = 1700, oidUuid = 2950 };

// A batch of several statements, which only the simple (text) protocol runs.
bool refusedAsSeveralStatements(const PGresult* result, const QByteArray& sql) {
    // Only a fatal error on text that contains ';' and has this SQLSTATE counts. A result without
    // a SQLSTATE field does not.
    if (PQresultStatus(result) != PGRES_FATAL_ERROR || !sql.contains(';')) return false;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return state && qstrcmp(state, "42601") == 0;
}

bool finished(const PGresult* result) {
    // Any other status, including a null result, counts as failed and gets reported.
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY;
}


// One in-parameter as libpq sends it: its text (raw bytes for a blob) or NULL, and its type.
struct TInParameter {
    QByteArray Value;
    bool Null = false;
    Oid Type = oidUnknown;
    int Format = 0;  // 0 text, 1 binary
};

// Every value is sent as text except blobs, which go as raw bytes in binary format.
TInParameter inParameter(void* address, TZelDataType type, bool null) {
    TInParameter p;
    p.Null = null;
    switch (type) {
    case dtInteger: p.Type = oidInt4; p.Value = QByteArray::number(ParamVariable<std::int32_t>(address)); break;
    // Booleans are sent as int4 text, "1" or "0".
    case dtBoolean: p.Type = oidInt4; p.Value = ParamVariable<bool>(address) ? "1" : "0"; break;
    case dtDouble: p.Type = oidFloat8; p.Value = DatabaseDoubleText(ParamVariable<double>(address)); break;
    case dtCurrency: p.Type = oidNumeric; p.Value = DatabaseCurrencyText(ParamVariable<TZelCurrency>(address)); break;
    case dtString:
    // Strings leave the type unknown, so the server infers it from the parameter's position.
    case dtShortString: p.Value = ParamVariable<QString>(address).toUtf8(); break;  // the server takes the parameter's type
    case dtGUID: p.Type = oidUuid; p.Value = ParamVariable<QUuid>(address).toByteArray(QUuid::WithoutBraces); break;
    case dtDateTime:
        p.Type = oidTimestamp;
        // A null date-time leaves Value empty, and its length becomes 0.
        if (!null) p.Value = DatabaseDateTimeToStr(ParamVariable<QDateTime>(address)).toUtf8();
        break;
    case dtBlob: p.Type = oidBytea; p.Format = 1; p.Value = ParamVariable<QByteArray>(address); break;
    // Any type not listed throws instead of being sent.
    default: throw EZelInternalError(QStringLiteral("Internt fel: parametertyp %1 kan inte skickas").arg(int(type)));
    }
    return p;
}

// An out-parameter from its column of the call's row.
void readOut(IZelDatabaseField& field, void* address, TZelDataType type) {
    // A NULL column sets the parameter to its null value whatever its type.
    if (field.IsNull()) {
        SetParamToNull(address, type);
        return;
    }
    switch (type) {
    case dtInteger: ParamVariable<std::int32_t>(address) = field.AsInteger(); break;
    // Only the low eight bits decide: 1 gives true, 256 gives false.
    case dtBoolean: ParamVariable<bool>(address) = (field.AsInteger() & 0xFF) != 0; break;
    case dtDouble: ParamVariable<double>(address) = field.AsFloat(); break;
    case dtCurrency: {
        const std::optional<TZelCurrency> exact = DatabaseTextToCurrency(field.AsBlobAnsiString());
        // The exact text form is tried first. Otherwise the float is scaled by 10000 and rounded,
        // so 12.34 becomes 123400.
        ParamVariable<TZelCurrency>(address) = exact ? *exact : std::llround(field.AsFloat() * 10000.0);
        break;
    }
    case dtString: ParamVariable<QString>(address) = field.AsString(); break;
    // Short strings keep at most 255 characters.
    case dtShortString: ParamVariable<QString>(address) = field.AsString().left(255); break;
    case dtGUID: ParamVariable<QUuid>(address) = field.AsGUID(); break;
    case dtDateTime: ParamVariable<QDateTime>(address) = field.AsDate(); break;
    case dtBlob: ParamVariable<QByteArray>(address) = field.AsBlobAnsiString(); break;
    default: break;
    }
}

// Procedure names are the program's own identifiers; anything else is refused before it reaches the server.
void checkProcedureName(const QString& name) {
    // Allows "name" or "schema.name" made of letters, digits and underscores, not starting with a
    // digit. "public.calc" passes; "calc()" and "a.b.c" throw.
    static const QRegularExpression identifier(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z_][A-Za-z0-9_]*)?$)"));
    if (!identifier.match(name).hasMatch())
        throw EZelInternalError(QStringLiteral("Internt fel: \"%1\" är inget procedurnamn").arg(name));
}
}  // namespace

bool TZelDatabaseQueryADO::TakeRows(TZelDatabaseResult& result, TZelPGResult rows, int fields, PGconn* conn,
                                    const QString& sql) {
    // A statement without rows still succeeds, with a TZelDatabaseResultSet built from 0.
    if (PQresultStatus(rows.get()) != PGRES_TUPLES_OK) {
        result.ResultSet = std::make_unique<TZelDatabaseResultSet>(0);
        return true;
    }
    // Only the columns that will be served are counted: a blob statement passes 1, so a wide row
    // still passes.
    if (std::min(fields, PQnfields(rows.get())) > MaxNumberOfFields) {
        ReportADOError(TooManyFieldsText(PQnfields(rows.get())));
        return false;
    }
    QString error;
    // The libpq result moves into the row server. On failure the SQL text is reported first, then
    // the error.
    std::unique_ptr<TZelPGResultRows> served = TZelPGResultRows::Make(std::move(rows), fields, conn, error);
    if (!served) {
        ReportADOError(QStringLiteral("SQL=\"%1\"").arg(sql));
        ReportADOError(error);
        return false;
    }
    // Field numbers start at 1.
    if (mNeedDatabaseFieldInfo)
        for (int field = 1; field <= served->NumberOfFields(); ++field)
            AddFieldInfo(served->FieldName(field), served->FieldDataType(field), served->FieldSize(field));
    result.ResultSet = std::move(served);
    return true;
}

bool TZelDatabaseQueryADO::ExecuteSQL(const QString& sqlClause) {
    TZelSQLWaitCursor waitCursor;
    TZelDatabaseResult& result = NewResult();
    const auto connection = mConnection.lock();
    PGconn* conn = connection ? connection->GetConn() : nullptr;
    if (conn) {
        const QByteArray sql = WithoutBlobMarker(sqlClause).toUtf8();
        TZelPGResult rows = RunPGStatement(conn, sql);
        // The batch is tried only after the binary form has been refused this way.
        if (refusedAsSeveralStatements(rows.get(), sql)) rows = RunPGBatch(conn, sql);
        if (!finished(rows.get()))
            ReportADOResult(rows.get(), conn, sqlClause);
        else
            result.ResultOK =
                !NeedResultSet() || TakeRows(result, std::move(rows), IsBlobStatement(sqlClause) ? 1 : AllFields, conn, sqlClause);
    }
    // A missing connection object gives no StatementFailed call, since there is nothing to notify.
    if (!result.ResultOK && connection) connection->StatementFailed();
    // Fetch runs whether the statement succeeded or failed.
    Fetch();
    return result.ResultOK;
}

bool TZelDatabaseProcedureADO::CallStoredProcedureNoParams(bool disableErrors, const QString& name, quintptr stmt) {
    TZelDatabaseParamArray none;
    return CallStoredProcedure(disableErrors, name, none, stmt);
}

bool TZelDatabaseProcedureADO::CallStoredProcedure(bool disableErrors, const QString& name,
                                                   TZelDatabaseParamArray& paramArray, quintptr) {
    TZelSQLWaitCursor waitCursor;
    TZelDatabaseResult& result = NewResult();
    // Too many parameters, or a bad name, throw before anything is sent.
    CheckParamArray(paramArray, MaxNumberOfParameters, QStringLiteral("För många parametrar: ändra maxNumberOfParametersADO"));
    checkProcedureName(name);
    const auto connection = mConnection.lock();
    // Returns false even when disableErrors is set, unlike the end of the method.
    if (!connection) return false;

    std::vector<TInParameter> in;
    QString callText = QStringLiteral("select * from ") + name + u'(';
    for (std::size_t i = 0; i < paramArray.Count(); ++i) {
        void* address = paramArray.Params[i];
        const TZelDataType type = paramArray.ParamTypes[i];
        // An out-parameter is zeroed and takes no placeholder, so placeholders count in-parameters
        // only: (in, out, in) gives "name($1,$2)".
        if (paramArray.ParamOuts[i]) {
            SetParamToZero(address, type);
            continue;
        }
        in.push_back(inParameter(address, type,
                                 ParamIsNull(address, type, connection->GetCurrentUseNullIntegers(),
                                             connection->GetCurrentUseNullDoubles())));
        callText += (in.size() > 1 ? QStringLiteral(",$") : QStringLiteral("$")) + QString::number(in.size());
    }
    callText += u')';
    TZelPGParameters parameters;
    for (const TInParameter& p : in) {
        parameters.Types.push_back(p.Type);
        // A null parameter is sent as a null pointer; the length still comes from Value.
        parameters.Values.push_back(p.Null ? nullptr : p.Value.constData());
        parameters.Lengths.push_back(int(p.Value.size()));
        parameters.Formats.push_back(p.Format);
    }

    PGconn* conn = connection->GetConn();
    TZelPGResult rows;
    if (conn) rows = RunPGStatement(conn, callText.toUtf8(), parameters);
    if (conn && finished(rows.get())) {
        const bool outs = paramArray.ContainsOutParameters();
        result.ResultOK = TakeRows(result, std::move(rows), AllFields, conn, callText);
        if (result.ResultOK && outs) {
            // The out-parameters are the row's columns in order; without a row they are NULL.
            const TZelDatabaseResultValue row{&result, 0, result.ResultSet.get(), result.ResultSet->NumberOfRows()};
            int column = 0;
            for (std::size_t i = 0; i < paramArray.Count(); ++i) {
                if (!paramArray.ParamOuts[i]) continue;
                TZelDatabaseFieldPrefetch field(++column, row);
                // If there are fewer columns than out-parameters, the extra ones are set to NULL.
                // With three outs and two columns, the third becomes NULL.
                if (column > result.ResultSet->NumberOfFields())
                    SetParamToNull(paramArray.Params[i], paramArray.ParamTypes[i]);
                else
                    readOut(field, paramArray.Params[i], paramArray.ParamTypes[i]);
            }
        }
        // The rows are kept only when the caller asked for a result set and there are no
        // out-parameters.
        if (outs || !NeedResultSet()) result.ResultSet.reset();
    } else if (conn && !disableErrors) {
        // With disableErrors set, a failed call is not reported, but StatementFailed is still
        // called.
        ReportADOResult(rows.get(), conn, callText);
    }
    if (!result.ResultOK) connection->StatementFailed();
    Fetch();
    // With disableErrors set, the call always reports success.
    return result.ResultOK || disableErrors;
}

bool TZelDatabaseProcedureADO::CallStoredProcedureSafe(bool disableErrors, const QString& name) {
    // Passes the call on to a new TZelDatabaseProcedure object rather than to this one.
    return TZelDatabaseProcedure().CallStoredProcedureSafe(disableErrors, name);
}
