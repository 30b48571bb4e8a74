#pragma once
// The database web service as the gateway serves it, apart from HTTP: the
// operations of IZelDatabaseWebServices, the sessions they run in, and who
// may open one.
//
// A session belongs to the program user who opened it with Connect
// (version 3, the user's login and password, checked as the program's
// login checks them) and is named by its number and its key; every other
// request must name an open session and carry its key, else it is refused
// with the session fault and nothing is done. MakeDatabaseConnection names
// a data source of the configuration and gives the same user's login and
// password again; the session then works as the role the configuration
// maps that user to (ZelGatewayConfig.h). A client never names a role.
//
// The event loop never waits for the database: the password checks run on
// a thread of their own, each session's statements on the session's own
// thread and connection, so that a long statement holds nobody else.
// Failed logins slow further tries (ZelGatewayLoginBackoff.h). A session
// ends when it is finished, idle too long or older than its lifetime, when
// its user is disabled or his password changed (found within the check
// interval), and with the server.
#include "Zel/Database/WebService/Gateway/ZelGatewayConfig.h"
#include "Zel/Database/WebService/Gateway/ZelGatewayLoginBackoff.h"
#include "Zel/Database/WebService/ZelDatabaseWebServices.h"
#include "Zel/Login/ZelLogin.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TZelGatewayWorker;
class TZelGatewayUsers;

// Takes the answer to a request: a SOAP envelope, a fault or not.
using TZelGatewayReply = std::function<void(const QByteArray& envelope, bool fault)>;

class TZelGatewayServer : public QObject {
public:
    explicit TZelGatewayServer(TZelGatewayConfig config);
    ~TZelGatewayServer() override;

    // Connects once as every role of the configuration: false, with the
    // reason, when one cannot or has rights beyond the program's data
    // (superuser, roles, databases, replication, the server's files).
    bool CheckRoles(QString& error) const;

    // Answers one request (the body element of its envelope) that came from
    // peer with sessionKey and requestNumber (ZelRequestNumberHeader; 0 for
    // none): reply is called once, on this thread, at once or later.
    void Handle(const TZelSoapValue& request, const QByteArray& sessionKey, quint64 requestNumber,
                const QHostAddress& peer, TZelGatewayReply reply);
    // Whether key is that of an open session (its requests may be larger).
    bool IsSessionKey(const QByteArray& key) const { return mKeys.count(key) > 0; }
    int NumberOfSessions() const { return int(mSessions.size()); }
    const TZelGatewayConfig& Config() const { return mConfig; }

private:
    struct TSession;
    struct TPending;

    void openSession(const TZelSoapValue& request, const QHostAddress& peer, TZelGatewayReply reply);
    void makeDatabaseConnection(const TZelSoapValue& request, const QByteArray& key, const QHostAddress& peer,
                                TZelGatewayReply reply);
    void statement(const QString& operation, const TZelSoapValue& request, const QByteArray& key, quint64 requestNumber,
                   TZelGatewayReply reply);
    // The password check on its thread, then done(user, why it was
    // refused) here; refused at once, without a check, while the login name
    // or the address must wait and when there is no password.
    using TUserChecked = std::function<void(const TZelRemoteUser& user, const QString& refusal)>;
    void checkUser(const QString& login, const QString& password, const QHostAddress& peer, TUserChecked done,
                   const TZelGatewayReply& reply);
    TSession& session(TZelDatabaseSessionID id, const QByteArray& key);
    void endSession(TZelDatabaseSessionID id, const char* why);
    void endExpiredSessions();
    void checkUsers();

    TZelGatewayConfig mConfig;
    TZelGatewayLoginBackoff mBackoff;
    std::unique_ptr<TZelGatewayWorker> mLoginWorker;
    std::shared_ptr<TZelGatewayUsers> mUsers;  // used on mLoginWorker's thread only
    int mPendingLogins = 0;
    std::map<TZelDatabaseSessionID, std::unique_ptr<TSession>> mSessions;
    std::map<QByteArray, TZelDatabaseSessionID> mKeys;
    std::vector<std::unique_ptr<TZelGatewayWorker>> mEndedWorkers;  // finishing their last work
    QTimer mHousekeeping;
    QTimer mUserCheck;
    bool mCheckingUsers = false;
};
