/*
 * Runs queries and procedure calls through the web service on the client side. Every call goes
 * through CallWithReconnect, which locks the weak connection, fixes a request number, adds the
 * session prefix and retries according to how the attempt failed. TakeResult then turns the remote
 * answer into the query's current result, reports the server's error lines, marks a failed
 * transaction statement and fetches. Procedure calls first zero their out-parameters, then use the
 * record form when a result set is needed and the encoded packed row otherwise. Both forms put
 * NullInformation in front of the name.
 */
#include "Zel/Database/WebService/ZelDatabaseQueryWebServicesClient.h"

#include "Zel/Database/WebService/ZelDatabaseParamArrayEncoded.h"
#include "Zel/Database/ZelDatabaseErrorLog.h"
#include "Zel/Database/ZelSQLWait.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelMessages.h"

#include <limits>

namespace {
void reportError(const QString& text) { ReportDatabaseError(QStringLiteral("ZelDatabaseWebServices error: "), text); }

void reportServerErrors(const QString& errorText) {
    for (const QString& line : errorText.split(u'\n', Qt::SkipEmptyParts)) reportError(line);
}

// An answer of the service that says the request was refused for what it is (too large, malformed).
bool refusedRequest(const EZelSoapError& e) {
    // A SOAP fault other than the session fault, or an HTTP status from 400 to 499, counts as
    // refused. Such an error returns at once, with no retry and no connection loss; 413 is
    // refused, 503 is not.
    return (e.Kind() == EZelSoapError::TKind::Fault && e.FaultCode() != ZelSessionFaultCode) ||
           (e.Kind() == EZelSoapError::TKind::Http && e.HttpStatus() >= 400 && e.HttpStatus() < 500);
}
}  // namespace

TZelDatabaseQueryWebServicesClient::TZelDatabaseQueryWebServicesClient(
    std::weak_ptr<IZelDatabaseWebServicesClientInternal> connection, bool needResultSet)
    : TZelDatabaseQueryPrefetch(needResultSet), mConnection(std::move(connection)) {
    const auto internal = mConnection.lock();
    // When the connection is already gone at construction, PackVersion3 is used.
    mPackVersion = internal ? internal->GetPackVersion() : PackVersion3;
}

template <class R, class Call>
std::optional<R> TZelDatabaseQueryWebServicesClient::CallWithReconnect(Call call) {
    const auto connection = mConnection.lock();
    // A connection that is already gone gives no answer and no report.
    if (!connection) return std::nullopt;
    TZelDatabase& database = connection->GetZelDatabase();
    // The connection choice is read once, so every retry and every connection-loss report applies
    // to the same connection.
    const bool alternate = database.AlternateConnectionSelected();
    // The number is taken once, outside the loop, so a resend carries the same number and the
    // service can answer from what it already did.
    const quint64 number = connection->NextRequestNumber();
    bool resent = false;      // sent once more on its session, with its number
    bool reopened = false;    // sent on a session opened anew
    bool mayHaveRun = false;  // an attempt may have reached the service
    for (;;) {
        // Each round prepares the connection again; after ConnectionLost, this is where a new
        // session can be opened. False ends the call.
        if (!database.PrepareConnection(alternate)) return std::nullopt;
        TZelDatabaseWebServicesSoap* service = connection->GetZelDatabaseWebServices();
        const TZelDatabaseSessionID session = connection->GetZelDatabaseSessionID();
        // A session number of 0 means there is no session.
        if (!service || session == 0) {
            reportError(QStringLiteral("Ingen förbindelse med databasservern"));
            return std::nullopt;
        }
        try {
            service->SetRequestNumber(number);
            std::optional<R> answer = call(*service, ZelSessionPrefix(session));
            if (answer) return answer;
            // An answer without its result: the call may have run.
            reportError(QStringLiteral("Database call failed"));
            database.ConnectionLost(alternate, true);
            return std::nullopt;
        } catch (const EZelSoapError& e) {
            reportError(e.Message());
            if (refusedRequest(e)) return std::nullopt;
            // No connection, or a session the service no longer has: nothing ran.
            mayHaveRun = mayHaveRun || !(e.NotDelivered() || e.Kind() == EZelSoapError::TKind::Fault);
            // The first attempt that may have run is sent once more on the same session with the
            // same number.
            if (mayHaveRun && !resent) {
                resent = true;
                continue;
            }
            // For example, a timeout after sending triggers one resend, and a second timeout marks
            // the connection lost and gives none. An undelivered first attempt marks it lost with
            // false and goes round once on a new session; a second undelivered attempt gives none.
            database.ConnectionLost(alternate, mayHaveRun);
            if (mayHaveRun || reopened) return std::nullopt;
            reopened = true;
        }
    }
}

QString TZelDatabaseQueryWebServicesClient::NullInformation() {
    const auto connection = mConnection.lock();
    if (!connection) return QString();
    TZelDatabase& database = connection->GetZelDatabase();
    // Each letter stands for a setting that is off: both settings on gives an empty string, both
    // off gives "ID".
    return (database.CurrentUseNullIntegers() ? QString() : QStringLiteral("I")) +
           (database.CurrentUseNullDoubles() ? QString() : QStringLiteral("D"));
}

bool TZelDatabaseQueryWebServicesClient::TakeResult(const std::optional<TZelDatabaseRemotableResult>& remote) {
    // With no answer nothing is copied into the new result, so the failure handling below goes by
    // the result's own ResultOK.
    TZelDatabaseResult& result = NewResult();
    if (remote) {
        // The converted result's flag and rows are moved into the query's result, and each
        // non-empty line of the server's error text is reported separately.
        std::unique_ptr<TZelDatabaseResult> converted = remote->AsZelDatabaseResult(mPackVersion);
        result.ResultOK = converted->ResultOK;
        result.ResultSet = std::move(converted->ResultSet);
        reportServerErrors(remote->ErrorText);
    }
    if (!result.ResultOK)
        if (const auto connection = mConnection.lock()) {
            TZelDatabase& database = connection->GetZelDatabase();
            // A failed result tells the database that a transaction statement failed on the
            // currently selected connection.
            database.TransactionStatementFailed(database.AlternateConnectionSelected());
        }
    Fetch();
    return result.ResultOK;
}

bool TZelDatabaseQueryWebServicesClient::ExecuteSQL(const QString& sqlClause) {
    TZelSQLWaitCursor waitCursor;
    NewResult();
    return TakeResult(CallWithReconnect<TZelDatabaseRemotableResult>(
        [&](TZelDatabaseWebServicesSoap& service, const QString& prefix) {
            // The session prefix goes directly in front of the SQL text.
            return service.ExecuteSQL(prefix + sqlClause, NeedResultSet());
        }));
}

bool TZelDatabaseProcedureWebServicesClient::CallStoredProcedureNoParams(bool disableErrors, const QString& name,
                                                                         quintptr) {
    TZelSQLWaitCursor waitCursor;
    NewResult();
    const QString nulls = NullInformation();
    return TakeResult(CallWithReconnect<TZelDatabaseRemotableResult>(
               [&](TZelDatabaseWebServicesSoap& service, const QString& prefix) {
                   // The name is sent as nulls, then prefix, then name, such as "ID" + prefix +
                   // name when both null settings are off. The method returns true whenever
                   // disableErrors is set, even on failure.
                   return service.CallStoredProcedureNoParams(disableErrors, nulls + prefix + name, NeedResultSet());
               })) ||
           disableErrors;
}

bool TZelDatabaseProcedureWebServicesClient::CallStoredProcedure(bool disableErrors, const QString& name,
                                                                 TZelDatabaseParamArray& paramArray, quintptr) {
    TZelSQLWaitCursor waitCursor;
    NewResult();
    CheckParamArray(paramArray, std::numeric_limits<std::size_t>::max(), QString());
    // Out-parameters are zeroed before the call, so a call that fails or gets no answer leaves
    // them at zero rather than at earlier values.
    for (std::size_t i = 0; i < paramArray.Count(); ++i)
        if (paramArray.ParamOuts[i]) SetParamToZero(paramArray.Params[i], paramArray.ParamTypes[i]);
    const bool ran =
        NeedResultSet() ? callRemotable(disableErrors, name, paramArray) : callEncoded(disableErrors, name, paramArray);
    return ran || disableErrors;
}

bool TZelDatabaseProcedureWebServicesClient::callRemotable(bool disableErrors, const QString& name,
                                                           TZelDatabaseParamArray& paramArray) {
    // Any type the record form cannot carry, such as dtBlob, stops the call before anything is
    // sent; the user sees a message and the result is taken as if no answer came.
    for (TZelDataType type : paramArray.ParamTypes)
        if (!TZelDatabaseRemotableParamArray::Remotable(type)) {
            // Sent without its value the call would change data wrongly: it is not made.
            ShowMessageDialog(QStringLiteral("Denna funktion är ännu inte implementerad"));
            return TakeResult(std::nullopt);
        }
    const QString nulls = NullInformation();
    return TakeResult(CallWithReconnect<TZelDatabaseRemotableResult>(
        [&](TZelDatabaseWebServicesSoap& service, const QString& prefix) {
            // The records are rebuilt inside the lambda, so every retry sends a fresh copy of
            // paramArray; out-values are copied back only when an answer arrived.
            TZelDatabaseRemotableParamArray remote;
            remote.AssignFrom(paramArray);
            std::optional<TZelDatabaseRemotableResult> result =
                service.CallStoredProcedure(disableErrors, nulls + prefix + name, remote, true);
            if (result) remote.AssignTo(paramArray);
            return result;
        }));
}

bool TZelDatabaseProcedureWebServicesClient::callEncoded(bool disableErrors, const QString& name,
                                                         TZelDatabaseParamArray& paramArray) {
    // The request is encoded once, before any retry, and contains only the in-values.
    const QByteArray request = TZelDatabaseParamArrayEncodedInput::Encode(name, paramArray, mPackVersion);
    const QString nulls = NullInformation();
    const std::optional<QByteArray> response =
        CallWithReconnect<QByteArray>([&](TZelDatabaseWebServicesSoap& service, const QString& prefix) {
            // The null letters and the prefix are converted to Latin-1 and placed in front of the
            // packed row. An empty reply counts as an answer without a result, so
            // CallWithReconnect reports it and marks the connection lost.
            QByteArray answer = service.CallStoredProcedureNoResultSet((nulls + prefix).toLatin1() + request);
            return answer.isEmpty() ? std::nullopt : std::optional<QByteArray>(std::move(answer));
        });
    TZelDatabaseRemotableResult result;
    if (response) {
        TZelDatabaseParamArrayEncodedOutput output;
        // Out-values are written straight into the caller's variables, with NULL fields set to
        // their type's NULL value.
        output.UnPackTransferValue(*response, mPackVersion, paramArray);
        result.ResultOK = output.ResultOK();
        // The encoded request has no room for disableErrors: a failure it covers is not reported here.
        if (!disableErrors) result.ErrorText = output.ErrorText();
    }
    // With no response, TakeResult gets none and the call counts as failed.
    return TakeResult(response ? std::optional<TZelDatabaseRemotableResult>(result) : std::nullopt);
}

bool TZelDatabaseProcedureWebServicesClient::CallStoredProcedureSafe(bool disableErrors, const QString& name) {
    // The call is handed to a newly constructed TZelDatabaseProcedure, not to the web service.
    return TZelDatabaseProcedure().CallStoredProcedureSafe(disableErrors, name);
}
