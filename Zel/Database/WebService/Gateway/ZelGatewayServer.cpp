/*
 * Carries out the gateway's SOAP operations on the server's own thread and hands slow work to
 * worker threads. Logins are checked on a shared login worker against TZelGatewayUsers, gated
 * first by the backoff and by a cap on checks under way. Each session has its own worker and
 * TZelGatewaySessionDatabase, so its statements run off the server's thread and their answers come
 * back through PostTo. A session is reached by its ID together with a random key. It ends on
 * Finish, on idle or lifetime expiry, or when the periodic user check finds its user's stamp
 * changed or missing. The answer to a numbered statement is kept, so a repeated request gets that
 * answer again instead of running the statement a second time.
 */
#include "Zel/Database/WebService/Gateway/ZelGatewayServer.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Database/WebService/Gateway/ZelGatewaySessionDatabase.h"
#include "Zel/Database/WebService/Gateway/ZelGatewayUsers.h"
#include "Zel/Database/WebService/Gateway/ZelGatewayWorker.h"
#include "Zel/Database/ZelDatabaseBackEnds.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Services/ZelSoapEnvelope.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>
#include <optional>

// Sessions opened and ended, logins refused; never a password, a key or a statement.
Q_LOGGING_CATEGORY(lcGateway, "lokra.gateway", QtInfoMsg)

namespace {
using TKind = EZelSoapError::TKind;
using TClock = std::chrono::steady_clock;

// Logins being checked at most; more are refused until the checks catch up.
constexpr int kMostPendingLogins = 64;
// Statements of one session waiting for its connection at most.
constexpr int kMostQueuedStatements = 8;
// The largest answer kept to be given again to a repeated request.
constexpr qsizetype kKeptAnswer = 4 * 1024 * 1024;

// One text is used for an unknown name, a wrong password and an empty one, so a refusal does not
// reveal which case applied.
const QString kWrongLogin = QStringLiteral("Fel användarnamn eller lösenord");

// The fault's text serves as both the exception's message and its fault string.
EZelSoapError gatewayFault(const QString& code, const QString& text) {
    return EZelSoapError(TKind::Fault, text, code, text);
}
EZelSoapError requestFault(const QString& text) { return gatewayFault(QStringLiteral("soap:Client"), text); }
EZelSoapError serverFault(const QString& text) { return gatewayFault(QStringLiteral("soap:Server"), text); }
EZelSoapError loginFault(const QString& text) { return gatewayFault(ZelLoginFaultCode, text); }
EZelSoapError sessionFault() {
    return gatewayFault(ZelSessionFaultCode, QStringLiteral("Sessionen finns inte, har avslutats eller är inte din"));
}

QByteArray envelopeOf(const TZelSoapValue& response) {
    return WriteSoapEnvelope(ZelDatabaseWebServicesNamespace(), response);
}
QByteArray faultEnvelope(const EZelSoapError& e) {
    // A Fault keeps its own code and string. Any other kind of error is reported as a client fault
    // carrying its message.
    const bool fault = e.Kind() == TKind::Fault;
    return WriteSoapFault(
        {fault ? e.FaultCode() : QStringLiteral("soap:Client"), fault ? e.FaultString() : e.Message(), QString()});
}

TZelSoapValue responseOf(const QString& operation, std::vector<TZelSoapValue> members = {}) {
    return TZelSoapValue::Struct(SoapResponseName(operation), std::move(members));
}

const TZelSoapValue& argumentOf(const TZelSoapValue& request, const char* name) {
    return request.Member(QLatin1String(name));
}

// Equal keys, compared in a time that does not tell where they differ.
bool sameKey(const QByteArray& a, const QByteArray& b) {
    // Keys of different lengths never match, and an empty key never matches at all, so a request
    // without a key cannot reach any session.
    if (a.size() != b.size() || a.isEmpty()) return false;
    // Every byte is compared, and the differences are OR-ed together, so the time taken depends
    // only on the length.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QByteArray newKey() {
    // Eight 32-bit words from the system generator make 32 bytes, written out as 64 hex
    // characters.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

// The session a prefixed text names ("[I][D]<number>S..."), with the call.
std::pair<TZelDatabaseSessionID, TZelGatewayCall> parseCall(const QString& prefixed) {
    TZelGatewayCall call;
    qsizetype i = 0;
    if (i < prefixed.size() && prefixed[i] == u'I') {
        call.NullIntegersOff = true;
        ++i;
    }
    if (i < prefixed.size() && prefixed[i] == u'D') {
        call.NullDoublesOff = true;
        ++i;
    }
    const qsizetype digits = i;
    // At most 10 digits are read. An 11th digit then stands where S must be, so the call is
    // refused.
    while (i < prefixed.size() && prefixed[i].isDigit() && i - digits < 10)
        ++i;
    if (i == digits || i >= prefixed.size() || prefixed[i] != u'S') throw sessionFault();
    bool ok = false;
    // Ten digits can exceed the int range, as 9999999999 does. toInt then fails and the session is
    // refused.
    const TZelDatabaseSessionID id = prefixed.mid(digits, i - digits).toInt(&ok);
    if (!ok) throw sessionFault();
    call.Text = prefixed.mid(i + 1);
    return {id, call};
}

qint64 milliseconds(std::chrono::seconds seconds) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(seconds).count();
}
}  // namespace

// A numbered statement on its way, with everyone waiting for its answer.
struct TZelGatewayServer::TPending {
    // Holds the reply of the first request and of every repeat, all of which receive the same
    // envelope once the statement finishes.
    std::vector<TZelGatewayReply> Replies;
};

struct TZelGatewayServer::TSession {
    TZelDatabaseSessionID ID = 0;
    QByteArray Key;
    int UserID = -1;
    QString Login;
    QByteArray Stamp;  // the user's as the last check found it
    QElapsedTimer Opened;
    QElapsedTimer LastUsed;
    std::unique_ptr<TZelGatewayWorker> Worker;
    // The database is shared with tasks already posted, so it outlives the session that ends
    // before they run.
    std::shared_ptr<TZelGatewaySessionDatabase> Database;  // used on Worker's thread only
    // Counts statements posted but not yet answered, bounded by kMostQueuedStatements.
    int Queued = 0;
    // The last numbered statement: on its way, or its answer (none when too
    // large to keep), given again to a repeated request.
    quint64 LastRequest = 0;
    // This is set only while the last numbered statement is still running. It is compared by
    // identity when that statement's answer returns.
    std::shared_ptr<TPending> InFlight;
    std::optional<QByteArray> LastAnswer;
    bool LastAnswerFault = false;
};

TZelGatewayServer::TZelGatewayServer(TZelGatewayConfig config)
    : mConfig(std::move(config)),
      mBackoff(mConfig.Limits.FreeFailedLoginsPerUser, mConfig.Limits.FreeFailedLoginsPerAddress,
               mConfig.Limits.MaxLoginWait),
      mLoginWorker(std::make_unique<TZelGatewayWorker>()),
      mUsers(std::make_shared<TZelGatewayUsers>(mConfig.Users())) {
    // Once a second, this ends expired sessions and drops retired workers whose threads have
    // finished.
    QObject::connect(&mHousekeeping, &QTimer::timeout, this, [this] {
        endExpiredSessions();
        std::erase_if(mEndedWorkers, [](const auto& worker) { return worker->Finished(); });
    });
    mHousekeeping.start(1000);
    QObject::connect(&mUserCheck, &QTimer::timeout, this, [this] { checkUsers(); });
    mUserCheck.start(std::chrono::duration_cast<std::chrono::milliseconds>(mConfig.Limits.UserCheckInterval));
}

TZelGatewayServer::~TZelGatewayServer() {
    // Each session is ended just as Finish ends it, and its worker is retired into mEndedWorkers.
    while (!mSessions.empty())
        endSession(mSessions.begin()->first, "the gateway stops");
    mLoginWorker->Post([users = std::move(mUsers)] {});  // closes the users' connection on its thread
    mLoginWorker.reset();
    mEndedWorkers.clear();  // each waits for its thread
}

bool TZelGatewayServer::CheckRoles(QString& error) const {
    for (const auto& [name, source] : mConfig.DataSources) {
        // Each data source's Role gets a trial connection, and so does its AdministratorRole when
        // one is given.
        for (const bool administrator : {false, true}) {
            if (administrator && !source.AdministratorRole) continue;
            const TZelGatewayRole& role = source.RoleOf(administrator);
            const std::shared_ptr<TZelDatabase> database = CreateZelDatabaseBackEnd(ctODBCPrefetch);
            const TZelDatabaseScope scope(database);
            if (!database || !database->Init() ||
                !database->MakeDatabaseConnection(source.DataSource, role.Name, role.Password)) {
                error = QStringLiteral("Kan inte ansluta till datakällan %1 som %2").arg(source.DataSource, role.Name);
                if (database) database->Finish();
                return false;
            }
            // One query asks whether the role is a superuser, may create roles or databases, may
            // replicate or bypass row security, or is a member of a role for server files or
            // programs. Any one of these makes beyond 1.
            const int beyond = GetSQLInteger(QStringLiteral(
                "select (r.rolsuper or r.rolcreaterole or r.rolcreatedb or r.rolreplication or r.rolbypassrls"
                " or pg_has_role(current_user, 'pg_read_server_files', 'member')"
                " or pg_has_role(current_user, 'pg_write_server_files', 'member')"
                " or pg_has_role(current_user, 'pg_execute_server_program', 'member'))::int"
                " from pg_roles r where r.rolname = current_user"));
            // The connection closes before the verdict, so a refused role leaves no connection
            // open.
            database->CloseDatabaseConnection();
            database->Finish();
            if (beyond != 0) {
                error = QStringLiteral(
                            "Rollen %1 i datakällan %2 har rättigheter utöver programmets data "
                            "(superanvändare, roller, databaser, replikering eller serverns filer); "
                            "gatewayen arbetar inte som den")
                            .arg(role.Name, source.DataSource);
                return false;
            }
        }
    }
    return true;
}

void TZelGatewayServer::Handle(const TZelSoapValue& request, const QByteArray& sessionKey, quint64 requestNumber,
                               const QHostAddress& peer, TZelGatewayReply reply) {
    try {
        if (request.NamespaceUri() != ZelDatabaseWebServicesNamespace())
            throw requestFault(
                QStringLiteral("Namnrymden %1 hör inte till IZelDatabaseWebServices").arg(request.NamespaceUri()));
        const QString operation = request.Name();
        // Each operation answers through reply, either now or later from a worker. Errors thrown
        // before the work is handed off come back to the catch clauses below as fault replies.
        if (operation == u"Connect") return openSession(request, peer, reply);
        if (operation == u"MakeDatabaseConnection") return makeDatabaseConnection(request, sessionKey, peer, reply);
        if (operation == u"ExecuteSQL" || operation == u"CallStoredProcedureNoParams" ||
            operation == u"CallStoredProcedure" || operation == u"CallStoredProcedureNoResultSet")
            return statement(operation, request, sessionKey, requestNumber, reply);
        if (operation == u"Finish" || operation == u"CloseDatabaseConnection") {
            const TZelDatabaseSessionID id = argumentOf(request, "ZelDatabaseSessionID").ToInt();
            TSession& s = session(id, sessionKey);
            // Finish ends the whole session. CloseDatabaseConnection only closes the session's
            // database on its worker, and the session stays open.
            if (operation == u"Finish") endSession(id, "finished");
            else s.Worker->Post([database = s.Database] { database->Close(); });
            return reply(envelopeOf(responseOf(operation)), false);
        }
        throw requestFault(QStringLiteral("Operationen %1 finns inte i IZelDatabaseWebServices").arg(operation));
    } catch (const EZelSoapError& e) {
        reply(faultEnvelope(e.Kind() == TKind::Fault ? e : requestFault(e.Message())),
              true);  // else a malformed argument
    } catch (const EZelError& e) {
        reply(faultEnvelope(requestFault(e.Message())), true);
    }
}

void TZelGatewayServer::checkUser(const QString& login, const QString& password, const QHostAddress& peer,
                                  TUserChecked done, const TZelGatewayReply& reply) {
    // done always receives an empty user here, and its loginFault for the refusal is turned into a
    // fault reply.
    const auto answer = [&](const QString& refusal) {
        try {
            done(TZelRemoteUser(), refusal);
        } catch (const EZelSoapError& e) {
            reply(faultEnvelope(e), true);
        }
    };
    const auto wait = mBackoff.Wait(login, peer, TClock::now());
    // The wait is rounded up to whole seconds, so 1500 ms left reads as 2.
    if (wait.count() > 0)
        return answer(Format("För många misslyckade inloggningar. Försök igen om %d sekunder.",
                             int((wait.count() + 999) / 1000)));
    // An empty password is refused without any check, but it still counts as a failure for both
    // the name and the address.
    if (password.isEmpty()) {
        mBackoff.Failed(login, peer, TClock::now());
        qCInfo(lcGateway) << "login refused:" << login;
        return answer(kWrongLogin);
    }
    // Once kMostPendingLogins checks are under way, further logins are refused at once without
    // counting as failures.
    if (mPendingLogins >= kMostPendingLogins)
        return answer(QStringLiteral("Gatewayen är upptagen. Försök igen om en stund."));
    ++mPendingLogins;
    // The check runs on the login worker with its own copies of the name, password and address and
    // a shared reference to the users. Only the PostTo task changes the backoff and the counter.
    mLoginWorker->Post([this, users = mUsers, login, password, peer, done = std::move(done), reply] {
        TZelRemoteUser user;
        try {
            user = users->Check(login, password);
        } catch (const std::exception&) {
            user = TZelRemoteUser();  // a failing check lets nobody in
        }
        PostTo(this, [this, login, peer, user, done, reply] {
            --mPendingLogins;
            // UserID -1 marks a refused login, whether from a wrong password or a failed check.
            if (user.UserID == -1) {
                mBackoff.Failed(login, peer, TClock::now());
                qCInfo(lcGateway) << "login refused:" << login;
            } else {
                mBackoff.Succeeded(login);
            }
            try {
                // If done throws, as it does for a refusal, the fault is sent as the reply.
                done(user, user.UserID == -1 ? kWrongLogin : QString());
            } catch (const EZelSoapError& e) {
                reply(faultEnvelope(e), true);
            }
        });
    });
}

void TZelGatewayServer::openSession(const TZelSoapValue& request, const QHostAddress& peer, TZelGatewayReply reply) {
    const int version = argumentOf(request, "version").ToInt();
    // Only version 3 is served, because only that version carries a password.
    if (version != 3)
        throw loginFault(
            QStringLiteral("Version %1 stöds inte: sessionen kräver användarnamn och lösenord").arg(version));
    const QString userName = argumentOf(request, "userName").ToString();
    // The password follows the first "|": "ab|c|d" gives the login "ab" and the password "c|d".
    // Without a "|" the password is empty and the login is refused.
    const qsizetype bar = userName.indexOf(u'|');
    const QString login = bar < 0 ? userName : userName.left(bar);
    const QString password = bar < 0 ? QString() : userName.mid(bar + 1);
    checkUser(
        login, password, peer,
        [this, login, reply](const TZelRemoteUser& user, const QString& refusal) {
            if (user.UserID == -1) throw loginFault(refusal);
            // Expired sessions are ended first, so they do not count toward either session limit.
            endExpiredSessions();
            const auto ofUser = std::count_if(mSessions.begin(), mSessions.end(),
                                              [&](const auto& s) { return s.second->UserID == user.UserID; });
            if (int(mSessions.size()) >= mConfig.Limits.MaxSessions || ofUser >= mConfig.Limits.MaxSessionsPerUser)
                throw serverFault(QStringLiteral("För många sessioner"));
            auto s = std::make_unique<TSession>();
            // IDs are drawn from 1 up to one below the int maximum, so an ID is never 0. A draw is
            // repeated while its ID is taken.
            do
                s->ID = TZelDatabaseSessionID(QRandomGenerator::system()->bounded(1, std::numeric_limits<int>::max()));
            while (mSessions.count(s->ID));
            s->Key = newKey();
            s->UserID = user.UserID;
            s->Login = login;
            s->Stamp = user.Stamp;
            s->Opened.start();
            s->LastUsed.start();
            s->Worker = std::make_unique<TZelGatewayWorker>();
            s->Database = std::make_shared<TZelGatewaySessionDatabase>(mConfig.Limits.StatementTimeout,
                                                                       mConfig.Limits.MaxResultSize);
            const TZelDatabaseSessionID id = s->ID;
            const QByteArray key = s->Key;
            // mKeys maps each key back to its session. endSession removes the key again.
            mKeys.emplace(key, id);
            mSessions.emplace(id, std::move(s));
            qCInfo(lcGateway) << "session" << id << "opened for" << login;
            reply(
                envelopeOf(responseOf(QStringLiteral("Connect"),
                                      {TZelSoapValue::String(QStringLiteral("ConnectResult"), QStringLiteral("OK")),
                                       TZelSoapValue::Int(kZelDatabaseSessionID, id),
                                       TZelSoapValue::String(QStringLiteral("SessionKey"), QString::fromLatin1(key))})),
                false);
        },
        reply);
}

void TZelGatewayServer::makeDatabaseConnection(const TZelSoapValue& request, const QByteArray& key,
                                               const QHostAddress& peer, TZelGatewayReply reply) {
    const TZelDatabaseSessionID id = argumentOf(request, "ZelDatabaseSessionID").ToInt();
    // This only confirms that the session exists with this key and refreshes its last use. The
    // reference is not kept because the session may end before the login check returns.
    session(id, key);
    const QString dsn = argumentOf(request, "DSN").ToString();
    const QString login = argumentOf(request, "login").ToString();
    const QString password = argumentOf(request, "password").ToString();
    const auto answer = [reply](bool connected) {
        reply(envelopeOf(responseOf(QStringLiteral("MakeDatabaseConnection"),
                                    {TZelSoapValue::Bool(QStringLiteral("MakeDatabaseConnectionResult"), connected)})),
              false);
    };
    // Only the data sources this gateway serves: a client names one, never a connection string of its own.
    const TZelGatewayDataSource* source = mConfig.Find(dsn);
    if (!source) {
        qCInfo(lcGateway) << "session" << id << "asked for a data source not served";
        // A data source that is not served gets a plain false, not a fault.
        return answer(false);
    }
    // The login is the session's program user again, never a database role.
    checkUser(
        login, password, peer,
        [this, id, source, answer](const TZelRemoteUser& user, const QString&) {
            // The session is looked up again, since it may have ended while the login was being
            // checked.
            const auto found = mSessions.find(id);
            if (found == mSessions.end()) return answer(false);
            TSession& s = *found->second;
            // A refused login also ends here as a plain false, because this done ignores the
            // refusal text. The check still counts toward the backoff.
            if (user.UserID == -1 || user.UserID != s.UserID) {
                qCInfo(lcGateway) << "session" << id << "gave another user's login for its database connection";
                return answer(false);
            }
            // The fresh stamp becomes what later user checks compare against.
            s.Stamp = user.Stamp;
            s.Worker->Post([this, id, database = s.Database, dataSource = source->DataSource,
                            role = source->RoleOf(user.Administrator), answer] {
                bool connected = false;
                try {
                    // A connection attempt that throws is reported as not connected.
                    connected = database->Connect(dataSource, role);
                } catch (const std::exception&) {
                    connected = false;
                }
                PostTo(this, [id, connected, answer] {
                    if (!connected) qCInfo(lcGateway) << "session" << id << "could not connect to its data source";
                    answer(connected);
                });
            });
        },
        reply);
}

void TZelGatewayServer::statement(const QString& operation, const TZelSoapValue& request, const QByteArray& key,
                                  quint64 requestNumber, TZelGatewayReply reply) {
    // CallStoredProcedureNoResultSet carries its call packed in transferValue. ExecuteSQL gives
    // its text in sqlClause, and the other procedure calls give it in name.
    const bool encoded = operation == u"CallStoredProcedureNoResultSet";
    const QString named = argumentOf(request, encoded                      ? "transferValue"
                                              : operation == u"ExecuteSQL" ? "sqlClause"
                                                                           : "name")
                              .ToString();
    std::pair<TZelDatabaseSessionID, TZelGatewayCall> call;
    QByteArray row;
    if (encoded) {
        const std::optional<QByteArray> bytes = TransferBytes(named);
        if (!bytes) throw requestFault(QStringLiteral("Anropet är ingen packad text"));
        // The prefix is ASCII, so the call can be found in the text as it came.
        const qsizetype end = bytes->indexOf('S');
        if (end < 0) throw sessionFault();
        call = parseCall(QString::fromLatin1(bytes->left(end + 1)));
        row = bytes->mid(end + 1);
    } else {
        call = parseCall(named);
    }
    const TZelDatabaseSessionID id = call.first;
    TSession& s = session(id, key);
    // Request number 0 marks an unnumbered request and never matches. A repeat of the last
    // numbered request joins the run under way, gets the kept answer, or gets a fault when that
    // answer was too large to keep.
    if (requestNumber != 0 && requestNumber == s.LastRequest) {
        if (s.InFlight) return s.InFlight->Replies.push_back(reply);
        if (s.LastAnswer) return reply(*s.LastAnswer, s.LastAnswerFault);
        throw serverFault(QStringLiteral("Svaret på anropet gick förlorat och är för stort för att sparas"));
    }
    if (s.Queued >= kMostQueuedStatements) throw serverFault(QStringLiteral("Sessionen har för många anrop på väg"));
    auto pending = std::make_shared<TPending>();
    pending->Replies.push_back(reply);
    // Only numbered requests replace the kept answer, so unnumbered statements leave the last one
    // in place for its repeats.
    if (requestNumber != 0) {
        s.LastRequest = requestNumber;
        s.LastAnswer.reset();
        s.InFlight = pending;
    }
    ++s.Queued;
    // The task captures copies of the request, the call and the row, so nothing it uses belongs to
    // the session table.
    s.Worker->Post([this, id, database = s.Database, operation, request, call = call.second, row, encoded, pending] {
        QByteArray envelope;
        bool fault = false;
        try {
            envelope = envelopeOf(
                encoded ? responseOf(operation, {TZelSoapValue::String(SoapResultName(operation),
                                                                       TransferText(database->RunEncoded(row, call)))})
                        : database->Run(operation, request, call));
        } catch (const EZelSoapError& e) {
            // Every failure becomes a fault envelope. SOAP faults pass through as they are, errors
            // from the database layer become client faults, and anything else becomes a server
            // fault.
            envelope = faultEnvelope(e.Kind() == TKind::Fault ? e : requestFault(e.Message()));
            fault = true;
        } catch (const EZelError& e) {
            envelope = faultEnvelope(requestFault(e.Message()));  // refused by the database layer
            fault = true;
        } catch (const std::exception& e) {
            envelope = faultEnvelope(serverFault(QString::fromUtf8(e.what())));
            fault = true;
        }
        PostTo(this, [this, id, pending, envelope, fault] {
            // The session may have ended meanwhile, but its waiting requests are answered all the
            // same.
            const auto found = mSessions.find(id);
            if (found != mSessions.end()) {
                TSession& current = *found->second;
                --current.Queued;
                // The answer is kept only if this is still the session's latest numbered request,
                // and only up to kKeptAnswer bytes.
                if (current.InFlight == pending) {
                    current.InFlight.reset();
                    if (envelope.size() <= kKeptAnswer) {
                        current.LastAnswer = envelope;
                        current.LastAnswerFault = fault;
                    }
                }
            }
            for (const TZelGatewayReply& waiting : pending->Replies)
                waiting(envelope, fault);
        });
    });
}

TZelGatewayServer::TSession& TZelGatewayServer::session(TZelDatabaseSessionID id, const QByteArray& key) {
    const auto found = mSessions.find(id);
    // An unknown ID and a wrong key give the same fault, so the reply does not reveal which one
    // was wrong.
    if (found == mSessions.end() || !sameKey(found->second->Key, key)) throw sessionFault();
    TSession& s = *found->second;
    // A session found expired when it is used is ended here, before the housekeeping timer would
    // end it.
    if (s.LastUsed.elapsed() > milliseconds(mConfig.Limits.IdleTimeout) ||
        s.Opened.elapsed() > milliseconds(mConfig.Limits.SessionLifetime)) {
        endSession(id, "expired");
        throw sessionFault();
    }
    // Only a request that reaches its session restarts the idle clock.
    s.LastUsed.start();
    return s;
}

void TZelGatewayServer::endSession(TZelDatabaseSessionID id, const char* why) {
    const auto found = mSessions.find(id);
    if (found == mSessions.end()) return;
    TSession& s = *found->second;
    mKeys.erase(s.Key);
    // Statements already posted still run and are answered; then the connection closes.
    s.Worker->Retire([database = std::move(s.Database)] { database->Close(); });
    // The worker is kept until the housekeeping timer finds its thread finished.
    mEndedWorkers.push_back(std::move(s.Worker));
    qCInfo(lcGateway) << "session" << id << "ended:" << why;
    mSessions.erase(found);
}

void TZelGatewayServer::endExpiredSessions() {
    // IDs are collected first, because endSession erases from mSessions while this loop walks it.
    std::vector<TZelDatabaseSessionID> expired;
    for (const auto& [id, s] : mSessions)
        if (s->LastUsed.elapsed() > milliseconds(mConfig.Limits.IdleTimeout) ||
            s->Opened.elapsed() > milliseconds(mConfig.Limits.SessionLifetime))
            expired.push_back(id);
    for (const TZelDatabaseSessionID id : expired)
        endSession(id, "expired");
}

void TZelGatewayServer::checkUsers() {
    // Only one check runs at a time, and there is none while no session is open.
    if (mCheckingUsers || mSessions.empty()) return;
    std::vector<int> userIDs;
    // A user with several sessions appears here once per session.
    for (const auto& [id, s] : mSessions)
        userIDs.push_back(s->UserID);
    mCheckingUsers = true;
    mLoginWorker->Post([this, users = mUsers, userIDs] {
        std::optional<std::map<int, QByteArray>> stamps;
        try {
            // A failing query gives no stamps, and no session is ended for it.
            stamps = users->Stamps(userIDs);
        } catch (const std::exception&) {
            stamps.reset();
        }
        PostTo(this, [this, stamps, userIDs] {
            mCheckingUsers = false;
            if (!stamps) return;  // not known now; asked again at the next check
            std::vector<TZelDatabaseSessionID> changed;
            for (const auto& [id, s] : mSessions) {
                // A session opened meanwhile is judged at the next check.
                if (std::find(userIDs.begin(), userIDs.end(), s->UserID) == userIDs.end()) continue;
                const auto found = stamps->find(s->UserID);
                // A user who is missing from the answer, or whose stamp differs from the one
                // stored at login or at MakeDatabaseConnection, has all of that user's checked
                // sessions ended.
                if (found == stamps->end() || found->second != s->Stamp) changed.push_back(id);
            }
            for (const TZelDatabaseSessionID id : changed)
                endSession(id, "its user is disabled or has a new password");
        });
    });
}
