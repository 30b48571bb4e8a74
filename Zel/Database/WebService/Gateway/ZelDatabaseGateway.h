#pragma once
// The database gateway's HTTP side: SOAP requests POSTed to the service path
// are answered by the gateway's server (ZelGatewayServer.h) when it is done,
// without holding other connections meanwhile; a GET of an address with
// "wsdl" in it is answered with a service description that names the
// service path; anything else is refused.
//
// What a connection may bring is bounded before the server sees it
// (ZelHttpRequestLimit.h): a request without an open session's key is at
// most the configuration's MaxRequestKiB, one with it the SOAP layer's
// limit; each request's header and body must arrive in time; the
// connections are capped in total and per address; and the SOAP reader
// bounds the markup (ZelSoapEnvelope.h). Served with TLS when given a
// certificate and its key; plain HTTP only on a loopback address, where
// nothing leaves the machine.
#include "Zel/Database/WebService/Gateway/ZelGatewayServer.h"

#include <QAbstractHttpServer>
#include <QHostAddress>

#include <memory>

struct TZelHttpLimits;

class TZelDatabaseGateway : public QAbstractHttpServer {
public:
    TZelDatabaseGateway(TZelGatewayServer& server, const QString& servicePath);

    // Listens on address and port (0: a free one); the port, or 0 with the reason in error.
    quint16 Listen(const QHostAddress& address, quint16 port, const QString& certificateFile, const QString& keyFile,
                   QString& error);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    TZelGatewayServer& mServer;
    QString mServicePath;
    bool mTls = false;
    std::shared_ptr<const TZelHttpLimits> mLimits;
};
