#pragma once
// Bounds what one HTTP request may bring into a server of the project (the
// simulators, the database gateway). The HTTP server (QAbstractHttpServer)
// keeps a whole request in memory before it hands it over, so the size is
// checked on the connection, ahead of the server: a request whose
// Content-Length, or whose body as it arrives, goes beyond the SOAP layer's
// SoapMaxMessageSize, or whose header goes beyond MaxHeaderSize, is answered
// "413 Payload Too Large" with the reason and never reaches the server. The
// connection is closed once the declared body has arrived (and thrown away),
// so that the client, still sending, is not cut off before it can read the
// answer; without a declared length the client closes it.
#include <QObject>
#include <QSslServer>
#include <QTcpServer>

class QTcpSocket;

class TZelHttpRequestLimit : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MaxHeaderSize = 64 * 1024;

    // Puts a limit on socket; it must come before anyone else reads the socket.
    static void Attach(QTcpSocket* socket);
    // The request being read on socket is whole: the next one is counted afresh.
    static void RequestRead(QTcpSocket* socket);

private:
    explicit TZelHttpRequestLimit(QTcpSocket* socket);
    void arrived();
    void refuse();
    void discard();
    void closeWhenDrained();

    QTcpSocket* mSocket;
    QByteArray mHeader;           // the request's first bytes, until its header is complete
    qint64 mHeaderSize = -1;      // with the blank line; -1 while incomplete
    qint64 mDeclaredLength = -1;  // Content-Length; -1 when none
    qint64 mReceived = 0;         // bytes of this request so far
};

// Servers that put the limit on every connection they hand out: plain, and
// with TLS (connections handed out once encrypted).
class TZelHttpListener : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    QTcpSocket* nextPendingConnection() override;
};

class TZelHttpsListener : public QSslServer {
public:
    using QSslServer::QSslServer;
    QTcpSocket* nextPendingConnection() override;
};
