#pragma once
// The database web service IZelDatabaseWebServices: its operations, in the
// order and with the argument names of the interface, over the SOAP layer.
// The gateway (lokra-db-gateway) serves it; this class calls it.
//
// Besides its number, a session has a key that only its owner knows: Connect
// returns it, and every later request carries it in the HTTP header
// ZelSessionKeyHeader; the gateway refuses a request whose key is not that
// of the session it names. (The number alone could be guessed.)
#include "Zel/Database/WebService/ZelDatabaseRemotable.h"
#include "Zel/Services/ZelSoapClient.h"

#include <chrono>

using TZelDatabaseSessionID = std::int32_t;

// The namespace of the service's messages (the SOAP action is it and the operation).
QString ZelDatabaseWebServicesNamespace();
// The service's path unless configured otherwise (without the leading "/").
QString ZelDatabaseWebServicesDefaultPath();
inline constexpr char ZelSessionKeyHeader[] = "Zel-Session-Key";
// A statement's number, the same when the client sends it again: the gateway
// answers a repeated number with the answer it gave (it does not run the
// statement twice), so a request whose answer was lost may be sent again.
inline constexpr char ZelRequestNumberHeader[] = "Zel-Request";
// The fault codes of the gateway: the session is unknown, ended or not the
// sender's (nothing was done; a new session may do it), and the login was refused.
inline const QString ZelSessionFaultCode = QStringLiteral("soap:Client.Session");
inline const QString ZelLoginFaultCode = QStringLiteral("soap:Client.Authentication");

// The session prefix of a statement or procedure name: "42S" for session 42.
QString ZelSessionPrefix(TZelDatabaseSessionID sessionID);

class TZelDatabaseWebServicesSoap {
public:
    // Whole results come back in one answer: far more than other services send.
    static constexpr qint64 MaxAnswerSize = qint64(512) * 1024 * 1024;
    // Long statements (an upgrade, a report) may take this long.
    static constexpr std::chrono::milliseconds Timeout{10 * 60 * 1000};

    explicit TZelDatabaseWebServicesSoap(const QString& endpoint);

    const TZelSoapClient& Client() const { return mClient; }
    // How long the next calls may take (Timeout unless set).
    void SetTimeout(std::chrono::milliseconds timeout) { mClient.SetTimeout(timeout); }

    // Authorities whose certificates the gateway's may be signed by, beside the system's.
    void AddCaCertificates(const QList<QSslCertificate>& certificates) { mClient.AddCaCertificates(certificates); }
    // The key of the session the next requests name.
    void SetSessionKey(const QByteArray& key);
    // The number of the next statement (0: none).
    void SetRequestNumber(quint64 number);

    // "OK" on success, with the new session's number and key.
    QString Connect(int version, const QString& userName, TZelDatabaseSessionID& sessionID, QByteArray& sessionKey);
    void Finish(TZelDatabaseSessionID sessionID);
    bool MakeDatabaseConnection(TZelDatabaseSessionID sessionID, const QString& dsn, const QString& login,
                                const QString& password);
    void CloseDatabaseConnection(TZelDatabaseSessionID sessionID);
    // The operations that run statements: no result when the answer carries none.
    std::optional<TZelDatabaseRemotableResult> ExecuteSQL(const QString& sqlClause, bool needResultSet);
    std::optional<TZelDatabaseRemotableResult> CallStoredProcedureNoParams(bool disableErrors, const QString& name,
                                                                           bool needResultSet);
    QByteArray CallStoredProcedureNoResultSet(const QByteArray& transferValue);
    std::optional<TZelDatabaseRemotableResult> CallStoredProcedure(bool disableErrors, const QString& name,
                                                                   TZelDatabaseRemotableParamArray& paramArray,
                                                                   bool needResultSet);

private:
    std::optional<TZelDatabaseRemotableResult> result(const QString& operation,
                                                      const std::vector<TZelSoapValue>& parameters,
                                                      TZelDatabaseRemotableParamArray* paramArray = nullptr);

    TZelSoapClient mClient;
};
