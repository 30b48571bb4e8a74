/*
 * Implements the SOAP calls of the database web service over one TZelSoapClient that is bound to
 * the service namespace and given the large answer size and long timeout when it is built. A
 * session is named in two ways. Its number travels as a message member called
 * kZelDatabaseSessionID. Its key and the request number travel as HTTP headers that stay on the
 * client until changed, so the right key must be set before each call that names a session. The
 * statement operations share one private helper: it finds the operation's result member, turns a
 * missing or nil one into no result, and copies back any parameter array the answer carries.
 */
#include "Zel/Database/WebService/ZelDatabaseWebServices.h"

namespace {
// The member name under which a procedure's parameter array is both sent and read back, so
// CallStoredProcedure and result() must use the same name.
const QString kParamArray = QStringLiteral("ZelDatabaseRemotableParamArray");
}  // namespace

QString ZelDatabaseWebServicesNamespace() { return QStringLiteral("urn:ZelDatabaseWebServices-IZelDatabaseWebServices#"); }

QString ZelDatabaseWebServicesDefaultPath() {
    return QStringLiteral("ZelDatabaseWebServices/ZelDatabaseWebServicesServer.dll/SOAP/IZelDatabaseWebServices");
}

QString ZelSessionPrefix(TZelDatabaseSessionID sessionID) { return QString::number(sessionID) + u'S'; }

// The answer limit and timeout are set here once; SetTimeout can change the timeout later, but the
// answer limit stays for the client's life.
TZelDatabaseWebServicesSoap::TZelDatabaseWebServicesSoap(const QString& endpoint)
    : mClient(endpoint, ZelDatabaseWebServicesNamespace()) {
    mClient.SetMaxAnswerSize(MaxAnswerSize);
    mClient.SetTimeout(Timeout);
}

void TZelDatabaseWebServicesSoap::SetSessionKey(const QByteArray& key) {
    mClient.SetRequestHeader(QByteArray(ZelSessionKeyHeader), key);
}

void TZelDatabaseWebServicesSoap::SetRequestNumber(quint64 number) {
    // For 0 an empty value is passed instead of the text "0", so calls outside a statement, such
    // as Connect, carry no number; 7 is sent as "7".
    mClient.SetRequestHeader(QByteArray(ZelRequestNumberHeader), number == 0 ? QByteArray() : QByteArray::number(number));
}

QString TZelDatabaseWebServicesSoap::Connect(int version, const QString& userName, TZelDatabaseSessionID& sessionID,
                                             QByteArray& sessionKey) {
    // Connect starts a new session, so the previous session's key and request number are blanked
    // first; otherwise the request would carry an older session's headers.
    SetSessionKey(QByteArray());
    SetRequestNumber(0);
    return mClient.Call(QStringLiteral("Connect"),
                        {TZelSoapValue::Int(QStringLiteral("version"), version),
                         TZelSoapValue::String(QStringLiteral("userName"), userName),
                         TZelSoapValue::Int(kZelDatabaseSessionID, sessionID)},
                        [&](const TZelSoapValue& response) {
                            // Only an "OK" answer updates sessionID and sessionKey; on any other
                            // answer both keep the values the caller passed in, and the answer
                            // text is returned for the caller to judge.
                            const QString result = response.Member(QStringLiteral("ConnectResult")).ToString();
                            if (result == u"OK") {
                                sessionID = response.Member(kZelDatabaseSessionID).ToInt();
                                // The key arrives as text and is turned back into bytes one
                                // character per byte, the Latin-1 mapping that TransferText uses
                                // when sending bytes.
                                sessionKey = response.Member(QStringLiteral("SessionKey")).ToString().toLatin1();
                            }
                            return result;
                        });
}

// No handler is passed, so whatever the answer holds is not read; only the SOAP layer's errors
// reach the caller.
void TZelDatabaseWebServicesSoap::Finish(TZelDatabaseSessionID sessionID) {
    mClient.Call(QStringLiteral("Finish"), {TZelSoapValue::Int(kZelDatabaseSessionID, sessionID)});
}

bool TZelDatabaseWebServicesSoap::MakeDatabaseConnection(TZelDatabaseSessionID sessionID, const QString& dsn,
                                                         const QString& login, const QString& password) {
    // The answer's result member is read as a single boolean: true when the gateway attached the
    // database to the session.
    return mClient.CallResult(QStringLiteral("MakeDatabaseConnection"),
                              {TZelSoapValue::Int(kZelDatabaseSessionID, sessionID), TZelSoapValue::String(QStringLiteral("DSN"), dsn),
                               TZelSoapValue::String(QStringLiteral("login"), login),
                               TZelSoapValue::String(QStringLiteral("password"), password)},
                              [](const TZelSoapValue& result) { return result.ToBool(); });
}

void TZelDatabaseWebServicesSoap::CloseDatabaseConnection(TZelDatabaseSessionID sessionID) {
    mClient.Call(QStringLiteral("CloseDatabaseConnection"), {TZelSoapValue::Int(kZelDatabaseSessionID, sessionID)});
}

std::optional<TZelDatabaseRemotableResult> TZelDatabaseWebServicesSoap::result(
    const QString& operation, const std::vector<TZelSoapValue>& parameters, TZelDatabaseRemotableParamArray* paramArray) {
    return mClient.Call(operation, parameters, [&](const TZelSoapValue& response) -> std::optional<TZelDatabaseRemotableResult> {
        // A missing or nil result returns no result before the parameter array is looked at, so on
        // that path the caller's array keeps the values it was sent with.
        const TZelSoapValue* found = response.FindMember(SoapResultName(operation));
        if (!found || found->IsNil()) return std::nullopt;
        // The array is overwritten only when the caller passed one and the answer carries it;
        // ExecuteSQL and CallStoredProcedureNoParams pass none.
        if (paramArray)
            if (const TZelSoapValue* array = response.FindMember(kParamArray))
                *paramArray = TZelDatabaseRemotableParamArray::FromSoap(*array);
        return TZelDatabaseRemotableResult::FromSoap(*found);
    });
}

std::optional<TZelDatabaseRemotableResult> TZelDatabaseWebServicesSoap::ExecuteSQL(const QString& sqlClause,
                                                                                   bool needResultSet) {
    return result(QStringLiteral("ExecuteSQL"), {TZelSoapValue::String(QStringLiteral("sqlClause"), sqlClause),
                                                 TZelSoapValue::Bool(QStringLiteral("needResultSet"), needResultSet)});
}

std::optional<TZelDatabaseRemotableResult> TZelDatabaseWebServicesSoap::CallStoredProcedureNoParams(
    bool disableErrors, const QString& name, bool needResultSet) {
    return result(QStringLiteral("CallStoredProcedureNoParams"),
                  {TZelSoapValue::Bool(QStringLiteral("disableErrors"), disableErrors),
                   TZelSoapValue::String(QStringLiteral("name"), name),
                   TZelSoapValue::Bool(QStringLiteral("needResultSet"), needResultSet)});
}

// The packed call goes out as Latin-1 text and its answer is turned back into bytes; an answer
// that is not Latin-1 throughout raises a Protocol error instead of returning bytes.
QByteArray TZelDatabaseWebServicesSoap::CallStoredProcedureNoResultSet(const QByteArray& transferValue) {
    return mClient.CallResult(QStringLiteral("CallStoredProcedureNoResultSet"),
                              {TZelSoapValue::String(QStringLiteral("transferValue"), TransferText(transferValue))},
                              [](const TZelSoapValue& result) {
                                  const std::optional<QByteArray> bytes = TransferBytes(result.ToString());
                                  if (!bytes)
                                      throw EZelSoapError(EZelSoapError::TKind::Protocol,
                                                          QStringLiteral("svaret är ingen packad text"));
                                  return *bytes;
                              });
}

std::optional<TZelDatabaseRemotableResult> TZelDatabaseWebServicesSoap::CallStoredProcedure(
    bool disableErrors, const QString& name, TZelDatabaseRemotableParamArray& paramArray, bool needResultSet) {
    // The same paramArray is sent under kParamArray and passed by pointer, so after a call whose
    // answer carries the array it holds the server's out-values.
    return result(QStringLiteral("CallStoredProcedure"),
                  {TZelSoapValue::Bool(QStringLiteral("disableErrors"), disableErrors),
                   TZelSoapValue::String(QStringLiteral("name"), name), paramArray.ToSoap(kParamArray),
                   TZelSoapValue::Bool(QStringLiteral("needResultSet"), needResultSet)},
                  &paramArray);
}
