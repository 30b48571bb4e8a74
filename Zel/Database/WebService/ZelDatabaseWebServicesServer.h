#pragma once
// The database web service as the gateway serves it, apart from HTTP: the
// operations of IZelDatabaseWebServices and the sessions they run in.
//
// A session belongs to the user who opened it with Connect (version 3, the
// user's login and password, checked as the program's login checks them)
// and is named by its number and its key; every other request must name an
// open session and carry its key, else it is refused with the session fault
// and nothing is done. Each session runs its statements on a database
// connection of its own, to one of the data sources the gateway serves, and
// ends when it is finished, when its client is idle too long, or with the
// server. Only the operations of the interface are answered; a malformed request
// is refused with a fault.
#include "Zel/Database/WebService/ZelDatabaseWebServices.h"
#include "Zel/Database/ZelDatabaseModule.h"

#include <QElapsedTimer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

struct TZelDatabaseGatewayOptions {
    QStringList DataSources;  // where sessions may connect (names compared without regard to case)
    std::chrono::milliseconds IdleTimeout = std::chrono::minutes(30);
    int MaxSessions = 256;
    int MaxSessionsPerUser = 16;
    TZelDatabaseConnectionType BackEnd = ctODBCPrefetch;  // of the sessions' connections
};

// The user's id when the login name and password are right, else -1.
using TZelLoginCheck = std::function<int(const QString& loginName, const QString& password)>;

class TZelDatabaseWebServicesServer {
public:
    TZelDatabaseWebServicesServer(TZelDatabaseGatewayOptions options, TZelLoginCheck checkLogin);
    ~TZelDatabaseWebServicesServer();
    TZelDatabaseWebServicesServer(const TZelDatabaseWebServicesServer&) = delete;
    TZelDatabaseWebServicesServer& operator=(const TZelDatabaseWebServicesServer&) = delete;

    // The response to one request (the body element of its envelope) that
    // carried sessionKey and requestNumber (ZelRequestNumberHeader; 0 for
    // none). A refused request raises EZelSoapError of kind Fault with the
    // fault to answer.
    TZelSoapValue Handle(const TZelSoapValue& request, const QByteArray& sessionKey, quint64 requestNumber = 0);
    // Ends the sessions idle for longer than the timeout.
    void EndIdleSessions();
    int NumberOfSessions() const { return int(mSessions.size()); }

private:
    struct TSession;
    struct TCall;

    TZelSoapValue connect(const TZelSoapValue& request);
    // A statement operation: the answer to a repeated request number again, else run.
    TZelSoapValue statement(const QString& operation, const TZelSoapValue& request, const QByteArray& key,
                            quint64 requestNumber);
    TSession& session(TZelDatabaseSessionID id, const QByteArray& key);
    // The session a prefixed text names ("[I][D]<number>S..."), with the rest of the text.
    TCall call(const QString& prefixed, const QByteArray& key);
    void endSession(TZelDatabaseSessionID id);
    bool makeDatabaseConnection(TSession& s, const QString& dsn, const QString& login, const QString& password);
    TZelDatabaseRemotableResult executeSQL(TCall& c, bool needResultSet);
    TZelDatabaseRemotableResult callProcedure(TCall& c, bool disableErrors, TZelDatabaseRemotableParamArray* params,
                                              bool needResultSet);
    QByteArray callProcedureNoResultSet(const QString& transferValue, const QByteArray& key);

    TZelDatabaseGatewayOptions mOptions;
    TZelLoginCheck mCheckLogin;
    std::map<TZelDatabaseSessionID, std::unique_ptr<TSession>> mSessions;
};
