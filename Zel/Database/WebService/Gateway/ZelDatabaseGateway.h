#pragma once
// The database gateway's HTTP side: SOAP requests POSTed to the service path
// are answered by the web-service server (ZelDatabaseWebServicesServer.h); a
// GET of an address with "wsdl" in it is answered with a service description
// that names the service path; anything else is refused. A request larger than the SOAP layer reads is
// refused with 413 before it is read (ZelHttpRequestLimit.h). Served with
// TLS when given a certificate and its key; plain HTTP only on a loopback
// address, where nothing leaves the machine.
#include "Zel/Database/WebService/ZelDatabaseWebServicesServer.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QTimer>

class TZelDatabaseGateway : public QAbstractHttpServer {
public:
    TZelDatabaseGateway(TZelDatabaseWebServicesServer& service, const QString& servicePath,
                        std::chrono::milliseconds idleCheck);

    // Listens on address and port (0: a free one); the port, or 0 with the reason in error.
    quint16 Listen(const QHostAddress& address, quint16 port, const QString& certificateFile, const QString& keyFile,
                   QString& error);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    TZelDatabaseWebServicesServer& mService;
    QString mServicePath;
    bool mTls = false;
    QTimer mIdleCheck;
};
