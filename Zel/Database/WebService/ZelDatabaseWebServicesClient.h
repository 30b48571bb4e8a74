#pragma once
// The web-service database back end (switch "webservices"): no database
// driver on this machine; every statement and procedure call travels as a
// SOAP request to the database web service (lokra-db-gateway), which runs it
// and sends the whole result back packed. The results are served from
// memory like the prefetch back end's.
//
// Where and as whom: the start-up's choice (ZelDatabaseSelection.h): the
// address ("url", else protocol, host, port and path), and the remote
// database user and password, which the service checks as the program's
// login does. The database logins stay with the service: a database
// connection is asked for with the remote user's login and password, not
// with the login and password the caller passes, and the service maps that
// user to a role of its own. The service has no transactions: a transaction
// guard on this back end is not active, and only fails when a statement in
// it failed.
#include "Zel/Database/WebService/ZelDatabaseWebServices.h"
#include "Zel/Database/ZelDatabase.h"
#include "Zel/Database/ZelDatabaseSelection.h"

#include <memory>

// What the query objects hold on their connection.
class IZelDatabaseWebServicesClientInternal {
public:
    virtual ~IZelDatabaseWebServicesClientInternal() = default;
    // The current service client, set to name the selected session's key.
    virtual TZelDatabaseWebServicesSoap* GetZelDatabaseWebServices() = 0;
    // The selected session; 0 when it is not open.
    virtual TZelDatabaseSessionID GetZelDatabaseSessionID() = 0;
    // The selected connection was made and its session is gone (a reconnect failed): the next reconnect may bring it
    // back.
    virtual bool SessionLost() = 0;
    virtual TZelDatabase& GetZelDatabase() = 0;
    virtual TPackVersion GetPackVersion() = 0;
    // A number for the next statement, sent again with each of its repetitions.
    virtual quint64 NextRequestNumber() = 0;
    // Opens the sessions anew (never raises); false when that failed.
    virtual bool ReConnect() = 0;
    // The last ReConnect failed because the service refused the login, not
    // because it could not be reached: trying again will not help.
    virtual bool ReConnectRefused() = 0;
};

// The address of the service for a remote login.
QString ZelDatabaseWebServicesEndpoint(const TZelRemoteDatabaseLogin& login);

class TZelDatabaseWebServicesClient : public TZelDatabase,
                                      public IZelDatabaseWebServicesClientInternal,
                                      public std::enable_shared_from_this<TZelDatabaseWebServicesClient> {
public:
    // Opens the standard session; a service that cannot be reached raises the
    // SOAP layer's error, a refused login fails.
    bool Init() override;
    // Ends the session and drops the client, whatever fails on the way.
    void Finish() override;
    bool MakeDatabaseConnection(const QString& dsn, const QString& login, const QString& password) override;
    void CloseDatabaseConnection() override;
    // A second session with its own database connection.
    bool MakeAlternateDatabaseConnection(const QString& dsn, const QString& login, const QString& password) override;
    // The service has no transactions: autocommit, commit and rollback of the
    // alternate connection fail (the base class's), so that work that must be
    // all or nothing (the structure upgrade) is not started.
    void CloseAlternateDatabaseConnection() override;
    void SelectDatabaseConnection(bool alternate) override { mCurrentConnectionIsAlternate = alternate; }
    bool AlternateConnectionSelected() const override { return mCurrentConnectionIsAlternate; }
    IZelDatabaseQueryPtr CreateNewQuery(bool needResultSet) override;
    IZelDatabaseProcedurePtr CreateNewProcedure(bool needResultSet) override;

    TZelDatabaseWebServicesSoap* GetZelDatabaseWebServices() override;
    TZelDatabaseSessionID GetZelDatabaseSessionID() override { return selected().ID; }
    bool SessionLost() override { return selected().ID == 0 && !selected().DSN.isEmpty(); }
    TZelDatabase& GetZelDatabase() override { return *this; }
    TPackVersion GetPackVersion() override { return mPackVersion; }
    quint64 NextRequestNumber() override { return ++mRequestNumber; }
    bool ReConnect() override;
    bool ReConnectRefused() override { return mReConnectRefused; }

protected:
    // A new session for the connection (the standard one on a new client,
    // with the alternate one when it was open), within the connect timeout.
    bool ReConnectConnection(bool alternate) override;

private:
    struct TSession {
        TZelDatabaseSessionID ID = 0;
        QByteArray Key;
        // What the session's database connection was opened with, for reconnecting.
        QString DSN, Login, Password;
        bool Connected = false;
    };
    TSession& selected() { return mCurrentConnectionIsAlternate ? mAlternate : mStandard; }
    // Connect: a new session on the current client. Raises the SOAP layer's errors.
    bool openSession(TSession& session);
    bool connectDatabase(TSession& session);
    void endSession(TSession& session);
    std::shared_ptr<IZelDatabaseWebServicesClientInternal> internal();

    TZelRemoteDatabaseLogin mRemote;
    std::unique_ptr<TZelDatabaseWebServicesSoap> mService;
    TSession mStandard;
    TSession mAlternate;
    TPackVersion mPackVersion = PackVersion3;
    bool mCurrentConnectionIsAlternate = false;
    bool mReConnectRefused = false;
    quint64 mRequestNumber = 0;
};

// Makes the back end of the switch "webservices"; the program calls it once at start.
void RegisterZelDatabaseWebServices();
