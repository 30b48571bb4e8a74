/*
 * Serves the database web service's operations over sessions kept in a map from session number to
 * TSession, each with a random key, its user, its own database connection and the last numbered
 * answer. Handle checks the namespace and dispatches by operation name; every operation but
 * Connect first finds its session through session(), which checks the key and idle time and
 * restarts the idle clock. Statement operations parse an "[I][D]<number>S" prefix from their text
 * into a TCall, run it under a TSessionWork that makes the session's database the thread's and
 * collects its errors, and pack result rows into transfer text. A numbered statement's answer is
 * kept, so a repeat of that number gets the same answer without running the statement twice.
 */
#include "Zel/Database/WebService/ZelDatabaseWebServicesServer.h"

#include "Zel/Database/WebService/ZelDatabaseParamArrayEncoded.h"
#include "Zel/Database/WebService/ZelDatabaseParamVariables.h"
#include "Zel/Database/ZelDatabaseBackEnds.h"
#include "Zel/Database/ZelDatabaseSwitches.h"
#include "Zel/Core/ZelLog.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>
#include <optional>

// Sessions opened and ended, logins refused; never a password, a key or a statement.
Q_LOGGING_CATEGORY(lcGateway, "lokra.gateway", QtInfoMsg)

namespace {
using TKind = EZelSoapError::TKind;

// Every fault built here is of kind Fault, which Handle rethrows unchanged instead of turning it
// into a client fault.
EZelSoapError fault(const QString& code, const QString& text) { return EZelSoapError(TKind::Fault, text, code, text); }
EZelSoapError clientFault(const QString& text) { return fault(QStringLiteral("soap:Client"), text); }
EZelSoapError sessionFault() {
    return fault(ZelSessionFaultCode, QStringLiteral("Sessionen finns inte, har avslutats eller är inte din"));
}

// Equal keys, compared in a time that does not tell where they differ.
bool sameKey(const QByteArray& a, const QByteArray& b) {
    // Keys of different lengths, and an empty key, never match. Otherwise every byte difference is
    // ORed into one accumulator and only the total is tested, so the loop runs the full length
    // whether the first or the last byte differs.
    if (a.size() != b.size() || a.isEmpty()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QByteArray newKey() {
    // Eight 32-bit words from the system generator give 32 random bytes, returned as 64 hex
    // characters; this is the session key Connect hands out.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

// The errors one operation of a session reports, for its answer.
class TErrorCapture : public TZelLogBase {
public:
    using TZelLogBase::LogText;
    // Keeps each logged line, with the error prefix removed when it is present; the colour and the
    // flag are ignored.
    void LogText(const QString& text, TZelColor, bool) override {
        static const QString errorPrefix = QStringLiteral("Fel:  ");
        Lines << (text.startsWith(errorPrefix) ? text.mid(errorPrefix.size()) : text);
    }
    // TSessionWork::Errors joins these with newlines into a result's ErrorText.
    QStringList Lines;
};

const TZelSoapValue& argument(const TZelSoapValue& request, const char* name) {
    return request.Member(QLatin1String(name));
}

// An empty member list gives a bare response element, as Finish and CloseDatabaseConnection
// answer.
TZelSoapValue response(const QString& operation, std::vector<TZelSoapValue> members = {}) {
    return TZelSoapValue::Struct(SoapResponseName(operation), std::move(members));
}
}  // namespace

struct TZelDatabaseWebServicesServer::TSession {
    TZelDatabaseSessionID ID = 0;
    QByteArray Key;
    // Stays -1 until Connect sets it. Connect refuses a login whose check returns -1, so an open
    // session never has -1 here.
    int UserID = -1;
    QString User;
    std::shared_ptr<TZelDatabase> Database;  // connected, or none
    // Each successful session() lookup restarts this clock. Sessions idle longer than IdleTimeout
    // are refused, and EndIdleSessions later ends them.
    QElapsedTimer LastUsed;
    // The last numbered statement and its answer, kept to be given again
    // (none when it was too large to keep).
    quint64 LastRequest = 0;
    // Empty while LastRequest names an answer too large to keep, so a repeat of that number gets a
    // server fault instead of the answer.
    std::optional<TZelSoapValue> LastAnswer;
};

// A statement or call named by a prefixed text, and the null switches it asks for.
struct TZelDatabaseWebServicesServer::TCall {
    // A reference into the map's TSession, so a TCall is used only within the one operation that
    // made it, while the session still exists.
    TSession& Session;
    QString Text;
    bool NullIntegersOff = false;
    bool NullDoublesOff = false;
};

namespace {
// The session's database as this thread's for one operation, with its errors collected.
class TSessionWork {
public:
    // Members are built in declaration order, so the scope exists before errors are redirected.
    // The destructor body runs before the members are destroyed, so the database never logs into a
    // capture that is already gone.
    explicit TSessionWork(const std::shared_ptr<TZelDatabase>& database) : mDatabase(database), mScope(database) {
        mDatabase->SetZelLogErrors(&mErrors);
    }
    ~TSessionWork() { mDatabase->SetZelLogErrors(nullptr); }
    TSessionWork(const TSessionWork&) = delete;
    TSessionWork& operator=(const TSessionWork&) = delete;
    QString Errors() const { return mErrors.Lines.join(u'\n'); }

private:
    TErrorCapture mErrors;
    // This extra owner keeps the database alive for as long as the work lasts, whatever happens to
    // the session's pointer.
    std::shared_ptr<TZelDatabase> mDatabase;
    TZelDatabaseScope mScope;
};

// The null switches a call asked for, for its duration.
class TNullSwitches {
public:
    // Only a switch that was asked for gets a guard, built with false; an empty optional builds
    // nothing and leaves that setting alone.
    TNullSwitches(bool integersOff, bool doublesOff) {
        if (integersOff) mIntegers.emplace(false);
        if (doublesOff) mDoubles.emplace(false);
    }

private:
    std::optional<TZelUseNullIntegers> mIntegers;
    std::optional<TZelUseNullDoubles> mDoubles;
};
}  // namespace

namespace {
// The session number of a prefixed text ("[I][D]<number>S..."); 0 for none.
TZelDatabaseSessionID sessionOf(const QString& prefixed) {
    qsizetype i = 0;
    while (i < prefixed.size() && i < 2 && (prefixed[i] == u'I' || prefixed[i] == u'D')) ++i;
    const qsizetype digits = i;
    while (i < prefixed.size() && prefixed[i].isDigit() && i - digits < 10) ++i;
    if (i == digits || i >= prefixed.size() || prefixed[i] != u'S') return 0;
    // A number too large for int makes toInt return 0 as well. Connect never gives out 0, so
    // session() refuses such a text.
    return prefixed.mid(digits, i - digits).toInt();
}
}  // namespace

TZelDatabaseWebServicesServer::TZelDatabaseWebServicesServer(TZelDatabaseGatewayOptions options,
                                                             TZelLoginCheck checkLogin)
    : mOptions(std::move(options)), mCheckLogin(std::move(checkLogin)) {}

// endSession erases the entry each time, so taking begin() again walks the map until every
// session's connection has been closed.
TZelDatabaseWebServicesServer::~TZelDatabaseWebServicesServer() {
    while (!mSessions.empty()) endSession(mSessions.begin()->first);
}

TZelSoapValue TZelDatabaseWebServicesServer::Handle(const TZelSoapValue& request, const QByteArray& sessionKey,
                                                    quint64 requestNumber) {
    // This check sits outside the try, so its fault is thrown as it is.
    if (request.NamespaceUri() != ZelDatabaseWebServicesNamespace())
        throw clientFault(QStringLiteral("Namnrymden %1 hör inte till IZelDatabaseWebServices").arg(request.NamespaceUri()));
    const QString operation = request.Name();
    try {
        if (operation == u"Connect") return connect(request);
        if (operation == u"Finish") {
            // The key is checked through session() first, because endSession alone would end any
            // numbered session without checking the key.
            session(argument(request, "ZelDatabaseSessionID").ToInt(), sessionKey);
            endSession(argument(request, "ZelDatabaseSessionID").ToInt());
            return response(operation);
        }
        if (operation == u"MakeDatabaseConnection") {
            TSession& s = session(argument(request, "ZelDatabaseSessionID").ToInt(), sessionKey);
            const bool connected = makeDatabaseConnection(s, argument(request, "DSN").ToString(),
                                                          argument(request, "login").ToString(),
                                                          argument(request, "password").ToString());
            return response(operation, {TZelSoapValue::Bool(SoapResultName(operation), connected)});
        }
        if (operation == u"CloseDatabaseConnection") {
            TSession& s = session(argument(request, "ZelDatabaseSessionID").ToInt(), sessionKey);
            // The session stays open without a connection; later statements answer that it has
            // none.
            if (s.Database) {
                const TZelDatabaseScope scope(s.Database);
                s.Database->CloseDatabaseConnection();
                s.Database->Finish();
                s.Database.reset();
            }
            return response(operation);
        }
        if (operation == u"ExecuteSQL" || operation == u"CallStoredProcedureNoParams" ||
            operation == u"CallStoredProcedure" || operation == u"CallStoredProcedureNoResultSet")
            return statement(operation, request, sessionKey, requestNumber);
    } catch (const EZelSoapError& e) {
        // A fault already built here passes unchanged. Any other kind of EZelSoapError comes from
        // reading a malformed argument and becomes a client fault.
        if (e.Kind() == TKind::Fault) throw;
        throw clientFault(e.Message());  // a malformed argument
    } catch (const EZelError& e) {
        throw clientFault(e.Message());  // refused by the database layer: an impossible parameter array, ...
    }
    // Reached only when the operation name matched none of the branches above.
    throw clientFault(QStringLiteral("Operationen %1 finns inte i IZelDatabaseWebServices").arg(operation));
}

TZelSoapValue TZelDatabaseWebServicesServer::statement(const QString& operation, const TZelSoapValue& request,
                                                       const QByteArray& key, quint64 requestNumber) {
    // CallStoredProcedureNoResultSet carries its call packed in transferValue; the other
    // operations carry the prefixed text in sqlClause or name.
    const bool encoded = operation == u"CallStoredProcedureNoResultSet";
    const QString named = argument(request, encoded ? "transferValue" : operation == u"ExecuteSQL" ? "sqlClause" : "name").ToString();
    // The session and key are checked before the repeat test, so a stored answer goes only to a
    // holder of the key.
    TSession& s = session(sessionOf(named), key);
    // Example: a client that lost the answer to request 7 sends 7 again and gets the stored
    // answer, and the statement does not run a second time. Any other number runs normally.
    if (requestNumber != 0 && requestNumber == s.LastRequest) {
        if (s.LastAnswer) return *s.LastAnswer;
        throw fault(QStringLiteral("soap:Server"), QStringLiteral("Svaret på anropet gick förlorat och är för stort för att sparas"));
    }
    TZelSoapValue answer;
    if (encoded) {
        answer = response(operation, {TZelSoapValue::String(SoapResultName(operation),
                                                            TransferText(callProcedureNoResultSet(named, key)))});
    } else {
        // call() parses the prefix again, strictly this time, and checks the session a second
        // time.
        TCall c = call(named, key);
        if (operation == u"ExecuteSQL") {
            answer = response(operation,
                              {executeSQL(c, argument(request, "needResultSet").ToBool()).ToSoap(SoapResultName(operation))});
        } else if (operation == u"CallStoredProcedureNoParams") {
            answer = response(operation, {callProcedure(c, argument(request, "disableErrors").ToBool(), nullptr,
                                                        argument(request, "needResultSet").ToBool())
                                              .ToSoap(SoapResultName(operation))});
        } else {
            TZelDatabaseRemotableParamArray params =
                TZelDatabaseRemotableParamArray::FromSoap(argument(request, "ZelDatabaseRemotableParamArray"));
            const TZelDatabaseRemotableResult result = callProcedure(c, argument(request, "disableErrors").ToBool(), &params,
                                                                     argument(request, "needResultSet").ToBool());
            // The parameter array goes back in the answer with the out values that callProcedure
            // filled in.
            answer = response(operation, {result.ToSoap(SoapResultName(operation)),
                                          params.ToSoap(QStringLiteral("ZelDatabaseRemotableParamArray"))});
        }
    }
    // LastRequest is set even when the answer is not kept, so a repeat of a too-large answer gets
    // the fault above rather than a second run.
    if (requestNumber != 0) {
        s.LastRequest = requestNumber;
        constexpr qsizetype kept = 4 * 1024 * 1024;  // characters of a packed result kept for a repeated request
        const TZelSoapValue* result = answer.FindMember(SoapResultName(operation));
        const TZelSoapValue* rows = result ? result->FindMember(QStringLiteral("ResultSet")) : nullptr;
        const TZelSoapValue* text = rows ? rows->FindMember(QStringLiteral("TransferValue")) : nullptr;
        // Example: packed rows longer than 4194304 characters are not kept. Smaller answers, and
        // answers without rows, replace the previous one.
        if (text && text->Text().size() > kept)
            s.LastAnswer.reset();
        else
            s.LastAnswer = answer;
    }
    return answer;
}

TZelSoapValue TZelDatabaseWebServicesServer::connect(const TZelSoapValue& request) {
    const int version = argument(request, "version").ToInt();
    // Only version 3 carries a password; any other version is refused before the login check runs.
    if (version != 3)
        throw fault(ZelLoginFaultCode,
                    QStringLiteral("Version %1 stöds inte: sessionen kräver användarnamn och lösenord").arg(version));
    const QString userName = argument(request, "userName").ToString();
    // userName carries "login|password" and is split at the first bar, so "clerk|a|b" gives login
    // "clerk" and password "a|b". With no bar, or nothing after it, the login is refused without
    // calling the check.
    const qsizetype bar = userName.indexOf(u'|');
    const QString login = bar < 0 ? userName : userName.left(bar);
    const QString password = bar < 0 ? QString() : userName.mid(bar + 1);
    const int userID = password.isEmpty() ? -1 : mCheckLogin(login, password);
    if (userID == -1) {
        qCInfo(lcGateway) << "login refused:" << login;
        throw fault(ZelLoginFaultCode, QStringLiteral("Fel användarnamn eller lösenord"));
    }
    // Expired sessions are ended first, so they do not count against MaxSessions or the user's own
    // limit.
    EndIdleSessions();
    const auto ofUser = std::count_if(mSessions.begin(), mSessions.end(),
                                      [&](const auto& s) { return s.second->UserID == userID; });
    if (int(mSessions.size()) >= mOptions.MaxSessions || ofUser >= mOptions.MaxSessionsPerUser)
        throw fault(QStringLiteral("soap:Server"), QStringLiteral("För många sessioner"));
    auto s = std::make_unique<TSession>();
    // Numbers are drawn from 1 up to INT_MAX - 1 and drawn again while one is taken, so 0 never
    // names a session.
    do s->ID = TZelDatabaseSessionID(QRandomGenerator::system()->bounded(1, std::numeric_limits<int>::max()));
    while (mSessions.count(s->ID));
    s->Key = newKey();
    s->UserID = userID;
    s->User = login;
    s->LastUsed.start();
    // The number and key are copied out before the unique_ptr is moved into the map.
    const TZelDatabaseSessionID id = s->ID;
    const QByteArray key = s->Key;
    mSessions.emplace(id, std::move(s));
    qCInfo(lcGateway) << "session" << id << "opened for" << login;
    return response(QStringLiteral("Connect"), {TZelSoapValue::String(QStringLiteral("ConnectResult"), QStringLiteral("OK")),
                                                TZelSoapValue::Int(kZelDatabaseSessionID, id),
                                                TZelSoapValue::String(QStringLiteral("SessionKey"), QString::fromLatin1(key))});
}

TZelDatabaseWebServicesServer::TSession& TZelDatabaseWebServicesServer::session(TZelDatabaseSessionID id,
                                                                                const QByteArray& key) {
    // An unknown number, a wrong key and a session idle beyond IdleTimeout all give the same
    // fault. An expired session is not removed here; EndIdleSessions removes it.
    const auto found = mSessions.find(id);
    if (found == mSessions.end() || !sameKey(found->second->Key, key) ||
        found->second->LastUsed.elapsed() > mOptions.IdleTimeout.count())
        throw sessionFault();
    found->second->LastUsed.start();
    return *found->second;
}


TZelDatabaseWebServicesServer::TCall TZelDatabaseWebServicesServer::call(const QString& prefixed, const QByteArray& key) {
    qsizetype i = 0;
    bool integersOff = false, doublesOff = false;
    if (i < prefixed.size() && prefixed[i] == u'I') {
        integersOff = true;
        ++i;
    }
    if (i < prefixed.size() && prefixed[i] == u'D') {
        doublesOff = true;
        ++i;
    }
    const qsizetype digits = i;
    while (i < prefixed.size() && prefixed[i].isDigit() && i - digits < 10) ++i;
    if (i == digits || i >= prefixed.size() || prefixed[i] != u'S') throw sessionFault();
    bool ok = false;
    // Ten digits can exceed int; toInt then fails and the text is refused. Example: "I17Sproc_x"
    // gives integers off, session 17 and the text "proc_x".
    const TZelDatabaseSessionID id = prefixed.mid(digits, i - digits).toInt(&ok);
    if (!ok) throw sessionFault();
    return TCall{session(id, key), prefixed.mid(i + 1), integersOff, doublesOff};
}

void TZelDatabaseWebServicesServer::endSession(TZelDatabaseSessionID id) {
    const auto found = mSessions.find(id);
    if (found == mSessions.end()) return;
    // Both connections are closed with this database as the thread's. Only then is the entry
    // erased, which destroys the session and its pointer to the database.
    if (const std::shared_ptr<TZelDatabase>& database = found->second->Database) {
        const TZelDatabaseScope scope(database);
        database->CloseAlternateDatabaseConnection();
        database->CloseDatabaseConnection();
        database->Finish();
    }
    qCInfo(lcGateway) << "session" << id << "ended";
    mSessions.erase(found);
}

void TZelDatabaseWebServicesServer::EndIdleSessions() {
    // The ids are collected first, because endSession erases map entries and would break an
    // iteration still running over the map.
    std::vector<TZelDatabaseSessionID> idle;
    for (const auto& [id, s] : mSessions)
        if (s->LastUsed.elapsed() > mOptions.IdleTimeout.count()) idle.push_back(id);
    for (TZelDatabaseSessionID id : idle) endSession(id);
}

bool TZelDatabaseWebServicesServer::makeDatabaseConnection(TSession& s, const QString& dsn, const QString& login,
                                                           const QString& password) {
    // Any connection the session had is closed first, so a failed attempt leaves the session with
    // none.
    if (s.Database) {
        const TZelDatabaseScope scope(s.Database);
        s.Database->CloseDatabaseConnection();
        s.Database->Finish();
        s.Database.reset();
    }
    // Only the data sources this gateway serves: a client names one, never a connection string of its own.
    if (!mOptions.DataSources.contains(dsn, Qt::CaseInsensitive)) {
        qCInfo(lcGateway) << "session" << s.ID << "asked for a data source not served";
        return false;
    }
    // A back end that cannot be made answers false, like a refused connection.
    std::shared_ptr<TZelDatabase> database = CreateZelDatabaseBackEnd(mOptions.BackEnd);
    if (!database) return false;
    {
        // Init and the connect run with this database as the thread's and their errors collected.
        // The block ends that work before the database is handed to the session.
        const TSessionWork work(database);
        if (!database->Init() || !database->MakeDatabaseConnection(dsn, login, password)) {
            // Finish runs after a failed Init too; the database is then dropped with its last
            // pointer.
            database->Finish();
            qCInfo(lcGateway) << "session" << s.ID << "could not connect to" << dsn;
            return false;
        }
    }
    s.Database = std::move(database);
    return true;
}

TZelDatabaseRemotableResult TZelDatabaseWebServicesServer::executeSQL(TCall& c, bool needResultSet) {
    TZelDatabaseRemotableResult result;
    // Without a connection, the answer carries only the error text and nothing is run.
    if (!c.Session.Database) {
        result.ErrorText = QStringLiteral("Sessionen har ingen databasförbindelse");
        return result;
    }
    const TSessionWork work(c.Session.Database);
    TZelQuery query;
    query.NeedResultSet = needResultSet;
    result.ResultOK = query.ExecuteSQL(c.Text);
    if (result.ResultOK && needResultSet) {
        // Each field as the server's text, packed; an answer the client would refuse is not made.
        constexpr qsizetype largest = TZelDatabaseWebServicesSoap::MaxAnswerSize / 2;
        TZelDatabaseRemotableResultSet rows;
        rows.NumberOfFields = query.NumberOfFields();
        for (; !query.EoF() && result.ResultOK; query.Next(), ++rows.NumberOfRows) {
            // Fields are numbered from 1. A null field is packed with its null flag and no bytes.
            for (int field = 1; field <= rows.NumberOfFields; ++field) {
                IZelDatabaseField& value = query.DatabaseFieldRef(field);
                const bool isNull = value.IsNull();
                AppendTransferField(rows.TransferValue, isNull, isNull ? QByteArray() : value.AsBlobAnsiString(),
                                    PackVersion3);
            }
            // The size is tested after each whole row, so the limit can be passed by at most one
            // row before the answer is given up. The rows read so far are then dropped, and
            // ErrorText names the limit in whole MiB.
            if (rows.TransferValue.size() > largest) {
                result.ResultOK = false;
                result.ErrorText = QStringLiteral("Resultatet är större än webbtjänsten kan skicka (%1 MiB)")
                                       .arg(largest / (1024 * 1024));
                return result;
            }
        }
        result.ResultSet = std::move(rows);
    }
    result.ErrorText = work.Errors();
    return result;
}

TZelDatabaseRemotableResult TZelDatabaseWebServicesServer::callProcedure(TCall& c, bool disableErrors,
                                                                         TZelDatabaseRemotableParamArray* params,
                                                                         bool needResultSet) {
    TZelDatabaseRemotableResult result;
    if (!c.Session.Database) {
        result.ErrorText = QStringLiteral("Sessionen har ingen databasförbindelse");
        return result;
    }
    TZelDatabaseParamVariables variables;
    // Every parameter's type is checked before anything runs, so an unknown type ends the call
    // with a client fault and leaves the database untouched.
    if (params) {
        for (const TZelDatabaseRemotableParam& p : params->ParamArray) {
            if (!TZelDatabaseRemotableParamArray::Remotable(p.ParamType))
                throw clientFault(QStringLiteral("Unknown type"));
            variables.Add(p.ParamType, p.IsOutParameter);
        }
        // In values are copied into the variables; the out values are read back after the call.
        params->AssignInsTo(variables.Params());
    }
    const TSessionWork work(c.Session.Database);
    // Built after the work, so the null switches end before the database stops being the thread's.
    const TNullSwitches nulls(c.NullIntegersOff, c.NullDoublesOff);
    TZelProcedure procedure;
    procedure.NeedResultSet = needResultSet;
    result.ResultOK = procedure.CallStoredProcedure(disableErrors, c.Text, variables.Params());
    if (params) {
        // The caller's array gets the out values and the call's outcome, and goes back in the
        // answer.
        params->AssignOutsFrom(variables.Params());
        params->ResultOK = result.ResultOK;
    }
    if (result.ResultOK && needResultSet) {
        TZelDatabaseRemotableResultSet rows;
        rows.NumberOfFields = procedure.NumberOfFields();
        for (; !procedure.EoF(); procedure.Next(), ++rows.NumberOfRows)
            for (int field = 1; field <= rows.NumberOfFields; ++field) {
                IZelDatabaseField& value = procedure.DatabaseFieldRef(field);
                AppendTransferField(rows.TransferValue, value.IsNull(), value.AsBlobAnsiString(), PackVersion3);
            }
        result.ResultSet = std::move(rows);
    }
    result.ErrorText = work.Errors();
    return result;
}

QByteArray TZelDatabaseWebServicesServer::callProcedureNoResultSet(const QString& transferValue, const QByteArray& key) {
    // transferValue must decode to bytes; anything else is a client fault.
    const std::optional<QByteArray> bytes = TransferBytes(transferValue);
    if (!bytes) throw clientFault(QStringLiteral("Anropet är ingen packad text"));
    // The prefix is ASCII, so the call can be found in the text as it came.
    qsizetype end = 0;
    while (end < bytes->size() && (*bytes)[end] != 'S') ++end;
    // The bytes up to and including the first S are the prefix that call() reads. With no S at
    // all, the whole text is passed and call() refuses it.
    TCall c = call(QString::fromLatin1(bytes->left(end + 1)), key);
    TZelDatabaseParamArrayEncodedInput input;
    // The rest unpacks into the procedure name and each parameter's type, out flag and value.
    input.UnPackTransferValue(bytes->mid(end + 1), PackVersion3);
    TZelDatabaseParamVariables variables;
    for (int i = 0; i < input.NumberOfParameters(); ++i) {
        // Add gives the storage for each parameter. Only in parameters get a value read into it;
        // out parameters are left for the call to fill.
        void* variable = variables.Add(input.ParamTypes(i), input.ParamOuts(i));
        if (!input.ParamOuts(i)) ReadEncodedParameter(input.ParameterValues(i), variable, input.ParamTypes(i));
    }
    // Without a connection, the parameters are still encoded back, with false and the error text.
    if (!c.Session.Database)
        return TZelDatabaseParamArrayEncodedOutput::Encode(false, variables.Params(), PackVersion3,
                                                           QStringLiteral("Sessionen har ingen databasförbindelse"));
    const TSessionWork work(c.Session.Database);
    const TNullSwitches nulls(c.NullIntegersOff, c.NullDoublesOff);
    // The procedure name comes from the packed parameters, not from the text after the prefix.
    // Errors are sent back only when the call failed.
    const bool ran = CallStoredProcedure(false, input.ProcedureName(), variables.Params());
    return TZelDatabaseParamArrayEncodedOutput::Encode(ran, variables.Params(), PackVersion3, ran ? QString() : work.Errors());
}
