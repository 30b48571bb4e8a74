/*
 * Implements the web-service database back end. It works out the gateway's address from the remote
 * login, allows only https or loopback, and keeps one SOAP service object that two sessions share:
 * the standard and the alternate. Each session has its own number, key and database connection.
 * The selected session decides which key GetZelDatabaseWebServices puts on the service before the
 * query objects call it. Init opens the standard session, MakeDatabaseConnection attaches its
 * database, and the alternate connection opens a session of its own. ReConnect builds a new
 * service, reopens both sessions under the connect timeout, and records whether the gateway
 * refused the login or could not be reached.
 */
#include "Zel/Database/WebService/ZelDatabaseWebServicesClient.h"

#include "Zel/Core/ZelFormat.h"
#include "Zel/Database/WebService/ZelDatabaseQueryWebServicesClient.h"
#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Database/ZelDatabaseBackEnds.h"
#include "Zel/Services/ZelServiceURL.h"
#include "Zel/Services/ZelWsdl.h"

#include <QSslCertificate>
#include <QUrl>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebServicesClient, "lokra.database.webservices", QtWarningMsg)

QString ZelDatabaseWebServicesEndpoint(const TZelRemoteDatabaseLogin& login) {
    if (!login.Url.isEmpty()) return login.Url;
    if (login.TestServer)
        return QStringLiteral("http://localhost:8080/TestServer.TZelDatabaseServerTest/wsdl/IZelDatabaseWebServices");
    QString protocol = login.Protocol.isEmpty() ? QStringLiteral("http") : login.Protocol;
    protocol.remove(u':');
    const QString host = login.Host.isEmpty() ? QStringLiteral("localhost") : login.Host;
    const QString port = login.Port.isEmpty() ? QString() : u':' + login.Port;
    const QString path = login.Path.isEmpty() ? ZelDatabaseWebServicesDefaultPath() : login.Path;
    return protocol + QStringLiteral("://") + host + port + u'/' + path;
}

namespace {
// Logins and statements go only over https, or to this machine.
void requireProtected(const QString& address) {
    const QUrl url(address);
    // The error message shows the address without its user info, so a password written into the
    // URL does not appear in it.
    if (!ZelHttpsOrLoopbackURL(url))
        throw EZelSoapError(EZelSoapError::TKind::Address,
                            Format("Databasgatewayen %s nås bara över https (http bara på den egna datorn)",
                                   url.toString(QUrl::RemoveUserInfo)));
}

// The service of the remote login. The address to call: a WSDL location
// stands for the address it gives the service's port. The gateway's
// certificate is checked against the system's authorities and those of the
// login's file.
std::unique_ptr<TZelDatabaseWebServicesSoap> createService(const TZelRemoteDatabaseLogin& login) {
    QString address = ZelDatabaseWebServicesEndpoint(login);
    requireProtected(address);
    QList<QSslCertificate> authorities;
    if (!login.CertificateAuthorities.isEmpty()) {
        // A named certificate file that yields no certificates is an error, instead of falling
        // back to the system's authorities alone.
        authorities = QSslCertificate::fromPath(login.CertificateAuthorities);
        if (authorities.isEmpty())
            throw EZelSoapError(
                EZelSoapError::TKind::Address,
                Format("Certifikatfilen %s för databasgatewayen kan inte läsas", login.CertificateAuthorities));
    }
    // Any address containing "wsdl" is taken as a WSDL location, fetched with the login's
    // authorities, and replaced by the port address it gives. That address is checked again
    // because it may differ from the WSDL's own.
    if (address.contains(QStringLiteral("wsdl"))) {
        address = FetchWsdlServiceAddress(address, QStringLiteral("IZelDatabaseWebServicesservice"),
                                          QStringLiteral("IZelDatabaseWebServicesPort"), TZelSoapClient::DefaultTimeout,
                                          authorities);
        requireProtected(address);
    }
    auto service = std::make_unique<TZelDatabaseWebServicesSoap>(address);
    // The service client trusts the same authorities that the WSDL fetch used.
    if (!authorities.isEmpty()) service->AddCaCertificates(authorities);
    return service;
}
}  // namespace

bool TZelDatabaseWebServicesClient::Init() {
    if (!TZelDatabase::Init()) return false;
    // The service is built before the standard session is opened; errors from createService and
    // Connect leave Init as exceptions.
    mRemote = ZelDatabaseSelection().RemoteDatabase;
    mService = createService(mRemote);
    return openSession(mStandard);
}

bool TZelDatabaseWebServicesClient::openSession(TSession& session) {
    // The session is reset first, so a failed or raising Connect leaves it closed (ID 0, no key),
    // which SessionLost and endSession rely on.
    session.ID = 0;
    session.Key.clear();
    session.Connected = false;
    // With a remote user the session is that user's (version 3); without, the
    // fixed name of version 1, which a service that checks logins refuses.
    const bool user = !mRemote.User.isEmpty();
    TZelDatabaseSessionID id = 0;
    QByteArray key;
    const QString answer = user ? mService->Connect(3, mRemote.User + u'|' + mRemote.Password, id, key)
                                : mService->Connect(1, QStringLiteral("Orvast"), id, key);
    // The pack version is set even when the answer is not "OK". It depends only on whether a
    // remote user is configured, and both sessions share it.
    mPackVersion = user ? PackVersion3 : PackVersion1;
    if (answer != u"OK") return false;
    session.ID = id;
    session.Key = key;
    return true;
}

bool TZelDatabaseWebServicesClient::connectDatabase(TSession& session) {
    // This session's key must be on the shared service before its number is named; the last key
    // set may belong to the other session.
    mService->SetSessionKey(session.Key);
    // The gateway holds the database's logins: it is given the remote user
    // again, and works as the role it has for that user.
    session.Connected = mService->MakeDatabaseConnection(session.ID, session.DSN, mRemote.User, mRemote.Password);
    return session.Connected;
}

void TZelDatabaseWebServicesClient::endSession(TSession& session) {
    // A session is ended on the server only when it was opened on an existing service, and its
    // database connection is closed before Finish. Failures are logged and swallowed, and the
    // local state is cleared in every case.
    if (mService && session.ID != 0) {
        try {
            mService->SetSessionKey(session.Key);
            if (session.Connected) mService->CloseDatabaseConnection(session.ID);
            mService->Finish(session.ID);
        } catch (const EZelError& e) {
            qCDebug(lcWebServicesClient) << "ending a session:" << e.Message();
        }
    }
    session.ID = 0;
    session.Key.clear();
    session.Connected = false;
}

void TZelDatabaseWebServicesClient::Finish() {
    // The service is dropped only after both sessions have ended, because endSession calls through
    // it.
    endSession(mAlternate);
    endSession(mStandard);
    mService.reset();
    TZelDatabase::Finish();
}

bool TZelDatabaseWebServicesClient::MakeDatabaseConnection(const QString& dsn, const QString& login,
                                                           const QString& password) {
    // The caller's dsn, login and password are kept for reconnecting, while connectDatabase sends
    // the remote user's login instead.
    if (!mService || mStandard.ID == 0) return false;
    mStandard.DSN = dsn;
    mStandard.Login = login;
    mStandard.Password = password;
    if (!connectDatabase(mStandard)) return false;
    ConnectionOpened(false);
    return true;
}

void TZelDatabaseWebServicesClient::CloseDatabaseConnection() {
    // Only the standard session's database connection ends; the session itself stays open, so
    // MakeDatabaseConnection can attach a database again.
    CloseAlternateDatabaseConnection();
    ConnectionClosed(false);
    if (mService && mStandard.Connected) {
        try {
            mService->SetSessionKey(mStandard.Key);
            mService->CloseDatabaseConnection(mStandard.ID);
        } catch (const EZelError& e) {
            qCDebug(lcWebServicesClient) << "closing the database connection:" << e.Message();
        }
    }
    mStandard.Connected = false;
}

bool TZelDatabaseWebServicesClient::MakeAlternateDatabaseConnection(const QString& dsn, const QString& login,
                                                                    const QString& password) {
    if (!mService) return false;
    // Any earlier alternate session is ended first, so reopening never leaves two alternate
    // sessions on the gateway.
    endSession(mAlternate);
    // The DSN is stored before the session opens, so even after a failed attempt ReConnect sees an
    // alternate connection to restore.
    mAlternate.DSN = dsn;
    mAlternate.Login = login;
    mAlternate.Password = password;
    // Both must succeed: a session without its database is no connection.
    if (!openSession(mAlternate) || !connectDatabase(mAlternate)) return false;
    ConnectionOpened(true);
    return true;
}

void TZelDatabaseWebServicesClient::CloseAlternateDatabaseConnection() {
    ConnectionClosed(true);
    endSession(mAlternate);
    // An empty DSN is what tells ReConnect and SessionLost that there is no alternate connection;
    // selection falls back to the standard session.
    mAlternate.DSN.clear();
    mCurrentConnectionIsAlternate = false;
}

TZelDatabaseWebServicesSoap* TZelDatabaseWebServicesClient::GetZelDatabaseWebServices() {
    // Each fetch sets the selected session's key, since both sessions share one service whose
    // header may still carry the other session's key.
    if (mService) mService->SetSessionKey(selected().Key);
    return mService.get();
}

bool TZelDatabaseWebServicesClient::ReConnect() {
    mReConnectRefused = false;
    // endSession leaves the DSN in place, so this flag also reflects an alternate whose session
    // was already lost.
    const bool alternate = !mAlternate.DSN.isEmpty();
    // The old sessions may be gone with the server; ending them is tried, not required.
    endSession(mAlternate);
    endSession(mStandard);
    try {
        // A new service replaces the old one, with the address, WSDL and certificates read afresh,
        // under the shorter connect timeout; ReConnectConnection restores the normal timeout
        // afterwards.
        mService = createService(mRemote);
        mService->SetTimeout(std::chrono::seconds(ZelDatabaseConnectTimeout()));
        if (!openSession(mStandard) || !connectDatabase(mStandard)) return false;
        // The alternate connection comes back too, else its statements would
        // name a session the server no longer has, for ever.
        return !alternate || (openSession(mAlternate) && connectDatabase(mAlternate));
    } catch (const EZelSoapError& e) {
        // Only a SOAP fault counts as refused, since the gateway answered. Address, transport and
        // other errors leave the flag false, so a later retry may succeed.
        mReConnectRefused = e.Kind() == EZelSoapError::TKind::Fault;
        qCInfo(lcWebServicesClient) << "reconnecting:" << e.Message();
        return false;
    } catch (const EZelError& e) {
        qCInfo(lcWebServicesClient) << "reconnecting:" << e.Message();
        return false;
    }
}

bool TZelDatabaseWebServicesClient::ReConnectConnection(bool alternate) {
    // The standard connection comes back through a full ReConnect on a new service. The alternate
    // alone reopens its session on the current service, and the normal timeout is restored on
    // success and on failure.
    if (!alternate) {
        const bool reconnected = ReConnect();
        if (mService) mService->SetTimeout(TZelDatabaseWebServicesSoap::Timeout);
        return reconnected;
    }
    if (!mService || mAlternate.DSN.isEmpty()) return false;
    endSession(mAlternate);
    try {
        mService->SetTimeout(std::chrono::seconds(ZelDatabaseConnectTimeout()));
        const bool reconnected = openSession(mAlternate) && connectDatabase(mAlternate);
        mService->SetTimeout(TZelDatabaseWebServicesSoap::Timeout);
        return reconnected;
    } catch (const EZelError& e) {
        mService->SetTimeout(TZelDatabaseWebServicesSoap::Timeout);
        qCInfo(lcWebServicesClient) << "reconnecting the alternate session:" << e.Message();
        return false;
    }
}

std::shared_ptr<IZelDatabaseWebServicesClientInternal> TZelDatabaseWebServicesClient::internal() {
    // The pointer shares ownership with the client's own shared_ptr while pointing at the
    // interface. shared_from_this needs the client to be owned by a shared_ptr, as the registered
    // factory makes it.
    return std::shared_ptr<IZelDatabaseWebServicesClientInternal>(shared_from_this(), this);
}

IZelDatabaseQueryPtr TZelDatabaseWebServicesClient::CreateNewQuery(bool needResultSet) {
    // The query holds the client through this interface, which keeps the client alive as long as
    // the query exists.
    return std::make_shared<TZelDatabaseQueryWebServicesClient>(internal(), needResultSet);
}

IZelDatabaseProcedurePtr TZelDatabaseWebServicesClient::CreateNewProcedure(bool needResultSet) {
    return std::make_shared<TZelDatabaseProcedureWebServicesClient>(internal(), needResultSet);
}

void RegisterZelDatabaseWebServices() {
    // Each client is made with make_shared, which internal() needs for shared_from_this.
    RegisterZelDatabaseBackEnd(ctWebServices, [] { return std::make_shared<TZelDatabaseWebServicesClient>(); });
}
