/*
 * Runs a gateway session's statements on its own ODBC connection and turns their outcome into SOAP
 * answers. Connect opens the connection with the statement timeout as a session option, and Close
 * ends it. Run and RunEncoded each wrap one operation in a TSessionWork, which makes the
 * connection this thread's and gathers what it logs as errors for the answer. packRows packs
 * result rows and stops at the largest size. Without a connection, an operation answers with the
 * no-connection text instead of running.
 */
#include "Zel/Database/WebService/Gateway/ZelGatewaySessionDatabase.h"

#include "Zel/Core/ZelLog.h"
#include "Zel/Database/WebService/ZelDatabaseParamArrayEncoded.h"
#include "Zel/Database/WebService/ZelDatabaseParamVariables.h"
#include "Zel/Database/WebService/ZelDatabaseRemotable.h"
#include "Zel/Database/ZelDatabaseBackEnds.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSwitches.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Services/ZelSoapEnvelope.h"

#include <optional>

namespace {
// The SOAP fault code soap:Client puts the fault on the request, not on the gateway.
EZelSoapError gatewayClientFault(const QString& text) {
    return EZelSoapError(EZelSoapError::TKind::Fault, text, QStringLiteral("soap:Client"), text);
}

// The errors one operation reports, for its answer.
class TErrorCapture : public TZelLogBase {
public:
    using TZelLogBase::LogText;
    // Each logged line is kept without the error prefix when it starts with it, so that Errors
    // joins bare messages; colour and the flag are ignored.
    void LogText(const QString& text, TZelColor, bool) override {
        static const QString errorPrefix = QStringLiteral("Fel:  ");
        Lines << (text.startsWith(errorPrefix) ? text.mid(errorPrefix.size()) : text);
    }
    QStringList Lines;
};

// The session's database as this thread's for one operation, with its errors collected.
class TSessionWork {
public:
    // Members are built in declaration order, so mErrors exists before the log points at it. The
    // destructor's body unhooks the log before mErrors is destroyed.
    explicit TSessionWork(const std::shared_ptr<TZelDatabase>& database) : mDatabase(database), mScope(database) {
        mDatabase->SetZelLogErrors(&mErrors);
    }
    ~TSessionWork() { mDatabase->SetZelLogErrors(nullptr); }
    TSessionWork(const TSessionWork&) = delete;
    TSessionWork& operator=(const TSessionWork&) = delete;
    QString Errors() const { return mErrors.Lines.join(u'\n'); }
    qsizetype NumberOfErrors() const { return mErrors.Lines.size(); }

private:
    TErrorCapture mErrors;
    std::shared_ptr<TZelDatabase> mDatabase;
    TZelDatabaseScope mScope;
};

// The null switches a call asked for, for its duration.
class TNullSwitches {
public:
    // A switch object is made only for a flag the call sets; a flag left false leaves that setting
    // as it was.
    explicit TNullSwitches(const TZelGatewayCall& call) {
        if (call.NullIntegersOff) mIntegers.emplace(false);
        if (call.NullDoublesOff) mDoubles.emplace(false);
    }

private:
    std::optional<TZelUseNullIntegers> mIntegers;
    std::optional<TZelUseNullDoubles> mDoubles;
};

// The error text of each operation run while no connection is held: before Connect, after a failed
// one, or after Close.
const QString kNoConnection = QStringLiteral("Sessionen har ingen databasförbindelse");

const TZelSoapValue& argument(const TZelSoapValue& request, const char* name) {
    return request.Member(QLatin1String(name));
}

// The rows of an executed query or procedure, packed, counted as they are
// read; false (with the reason) as soon as they pass the largest size, and
// when reading them failed part-way (a partial result is no success).
template <class Rows>
bool packRows(Rows& rows, qint64 maxSize, const TSessionWork& work, TZelDatabaseRemotableResult& result) {
    // Errors are counted first, so only those logged while rows are read fail the result.
    const qsizetype errorsBefore = work.NumberOfErrors();
    TZelDatabaseRemotableResultSet set;
    set.NumberOfFields = rows.NumberOfFields();
    for (; !rows.EoF(); rows.Next(), ++set.NumberOfRows) {
        for (int field = 1; field <= set.NumberOfFields; ++field) {
            IZelDatabaseField& value = rows.DatabaseFieldRef(field);
            const bool isNull = value.IsNull();
            AppendTransferField(set.TransferValue, isNull, isNull ? QByteArray() : value.AsBlobAnsiString(),
                                PackVersion3);
        }
        // The size is checked after each whole row, so the packed data may pass the limit by one
        // row before it is refused. The limit shows in whole MiB, rounded down: 1572864 shows as
        // 1.
        if (set.TransferValue.size() > maxSize) {
            result.ResultOK = false;
            result.ErrorText =
                QStringLiteral("Resultatet är större än gatewayen skickar (%1 MiB)").arg(maxSize / (1024 * 1024));
            return false;
        }
    }
    if (work.NumberOfErrors() > errorsBefore) {
        result.ResultOK = false;
        result.ErrorText = work.Errors();
        return false;
    }
    result.ResultSet = std::move(set);
    return true;
}

TZelSoapValue sessionResponse(const QString& operation, std::vector<TZelSoapValue> members) {
    return TZelSoapValue::Struct(SoapResponseName(operation), std::move(members));
}
}  // namespace

TZelGatewaySessionDatabase::TZelGatewaySessionDatabase(std::chrono::seconds statementTimeout, qint64 maxResultSize)
    : mStatementTimeout(statementTimeout), mMaxResultSize(maxResultSize) {}

TZelGatewaySessionDatabase::~TZelGatewaySessionDatabase() { Close(); }

bool TZelGatewaySessionDatabase::Connect(const QString& dataSource, const TZelGatewayRole& role) {
    // Closing first means a failed connect leaves no connection, not the old one.
    Close();
    std::shared_ptr<TZelDatabase> database = CreateZelDatabaseBackEnd(ctODBC);
    if (!database) return false;
    // Makes the new database this thread's while it is set up. The timeout goes in milliseconds:
    // 30 seconds becomes statement_timeout = 30000.
    const TSessionWork work(database);
    // The service's results read as the prefetch back end's (an "= null"
    // compares as "is null" there too), though they are fetched in blocks;
    // a connection the back end opens again after a loss keeps both.
    database->SetExtraSessionOptions(QStringLiteral("set statement_timeout = %1;set transform_null_equals to on")
                                         .arg(mStatementTimeout.count() * 1000));
    // A failed connection is closed and finished here, since mDatabase never takes it.
    if (!database->Init() || !database->MakeDatabaseConnection(dataSource, role.Name, role.Password)) {
        database->CloseDatabaseConnection();
        database->Finish();
        return false;
    }
    mDatabase = std::move(database);
    return true;
}

void TZelGatewaySessionDatabase::Close() {
    // Returns at once when nothing is held, so Connect and the destructor may both call it.
    if (!mDatabase) return;
    const TZelDatabaseScope scope(mDatabase);
    mDatabase->CloseDatabaseConnection();
    mDatabase->Finish();
    mDatabase.reset();
}

TZelSoapValue TZelGatewaySessionDatabase::Run(const QString& operation, const TZelSoapValue& request,
                                              const TZelGatewayCall& call) {
    const QString resultName = SoapResultName(operation);
    TZelDatabaseRemotableResult result;
    std::optional<TZelDatabaseRemotableParamArray> params;
    // Only CallStoredProcedure carries a parameter array, and only then does the answer include
    // one.
    if (operation == u"CallStoredProcedure")
        params = TZelDatabaseRemotableParamArray::FromSoap(argument(request, "ZelDatabaseRemotableParamArray"));
    const bool needResultSet = argument(request, "needResultSet").ToBool();
    // Nothing runs; the answer carries the no-connection text and, when there is one, the
    // parameter array unchanged.
    if (!mDatabase) {
        result.ErrorText = kNoConnection;
    } else if (operation == u"ExecuteSQL") {
        const TSessionWork work(mDatabase);
        TZelQuery query;
        query.NeedResultSet = needResultSet;
        result.ResultOK = query.ExecuteSQL(call.Text);
        if (result.ResultOK && needResultSet && !packRows(query, mMaxResultSize, work, result))
            return sessionResponse(operation, {result.ToSoap(resultName)});
        result.ErrorText = work.Errors();
    } else {
        const bool disableErrors = argument(request, "disableErrors").ToBool();
        TZelDatabaseParamVariables variables;
        if (params) {
            for (const TZelDatabaseRemotableParam& p : params->ParamArray) {
                // Every type is checked before anything is bound, so an unknown one faults the
                // request with nothing sent.
                if (!TZelDatabaseRemotableParamArray::Remotable(p.ParamType))
                    throw gatewayClientFault(QStringLiteral("Unknown type"));
                variables.Add(p.ParamType, p.IsOutParameter);
            }
            params->AssignInsTo(variables.Params());
        }
        const TSessionWork work(mDatabase);
        const TNullSwitches nulls(call);
        TZelProcedure procedure;
        procedure.NeedResultSet = needResultSet;
        result.ResultOK = procedure.CallStoredProcedure(disableErrors, call.Text, variables.Params());
        if (params) {
            // Out-values are copied back even after a failed call.
            params->AssignOutsFrom(variables.Params());
            params->ResultOK = result.ResultOK;
        }
        // Packing runs only after a call that succeeded and wants rows; a refused packing keeps
        // its reason, and otherwise the logged errors become the error text.
        if (!result.ResultOK || !needResultSet || packRows(procedure, mMaxResultSize, work, result))
            result.ErrorText = work.Errors();
    }
    std::vector<TZelSoapValue> members{result.ToSoap(resultName)};
    if (params) members.push_back(params->ToSoap(QStringLiteral("ZelDatabaseRemotableParamArray")));
    return sessionResponse(operation, std::move(members));
}

QByteArray TZelGatewaySessionDatabase::RunEncoded(const QByteArray& row, const TZelGatewayCall& call) {
    TZelDatabaseParamArrayEncodedInput input;
    input.UnPackTransferValue(row, PackVersion3);
    TZelDatabaseParamVariables variables;
    for (int i = 0; i < input.NumberOfParameters(); ++i) {
        void* variable = variables.Add(input.ParamTypes(i), input.ParamOuts(i));
        if (!input.ParamOuts(i)) ReadEncodedParameter(input.ParameterValues(i), variable, input.ParamTypes(i));
    }
    // The parameters are built first, so even the no-connection answer encodes them.
    if (!mDatabase)
        return TZelDatabaseParamArrayEncodedOutput::Encode(false, variables.Params(), PackVersion3, kNoConnection);
    const TSessionWork work(mDatabase);
    const TNullSwitches nulls(call);
    // Errors are not disabled, so a failure's logged errors are returned as its text; success
    // returns none.
    const bool ran = CallStoredProcedure(false, input.ProcedureName(), variables.Params());
    return TZelDatabaseParamArrayEncodedOutput::Encode(ran, variables.Params(), PackVersion3,
                                                       ran ? QString() : work.Errors());
}
