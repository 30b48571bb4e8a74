#pragma once
// Bounds what one HTTP request may bring into a server of the project (the
// simulators, the database gateway). The HTTP server (QAbstractHttpServer)
// keeps a whole request in memory before it hands it over, so the size is
// checked on the connection, ahead of the server: a request whose
// Content-Length, or whose body as it arrives, goes beyond the listener's
// limit for it (SoapMaxMessageSize unless the listener says otherwise), or
// whose header goes beyond MaxHeaderSize, is answered "413 Payload Too
// Large" with the reason and never reaches the server. The connection is
// closed once the declared body has arrived (and thrown away), so that the
// client, still sending, is not cut off before it can read the answer;
// without a declared length the client closes it.
//
// A listener may also bound the time (the header of a request, its body,
// and an open connection that sends nothing: "408 Request Timeout", or
// closed) and the number of connections, in total and from one address
// (beyond them a connection is closed at once, "503 Service Unavailable"
// where it can still be told).
#include <QObject>
#include <QSslServer>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QTcpSocket;

struct TZelHttpLimits {
    // The largest body of a request, given its header (without the blank line).
    std::function<qint64(const QByteArray& header)> MaxBody;
    // 0: no limit.
    std::chrono::milliseconds HeaderTimeout{0};  // from a request's first byte to the end of its header
    std::chrono::milliseconds BodyTimeout{0};    // from the end of the header to the body's last byte
    std::chrono::milliseconds IdleTimeout{0};    // an open connection waiting for a request
    int MaxConnections = 0;
    int MaxConnectionsPerAddress = 0;
};

class TZelHttpRequestLimit : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MaxHeaderSize = 64 * 1024;

    // Puts a limit on socket; it must come before anyone else reads the socket.
    static void Attach(QTcpSocket* socket, std::shared_ptr<const TZelHttpLimits> limits = nullptr);
    // The request being read on socket is whole: the next one is counted
    // afresh, and no time runs until its answer is written.
    static void RequestRead(QTcpSocket* socket);
    // The answer to the last request is written: the connection waits for the next.
    static void ResponseWritten(QTcpSocket* socket);

private:
    TZelHttpRequestLimit(QTcpSocket* socket, std::shared_ptr<const TZelHttpLimits> limits);
    static TZelHttpRequestLimit* of(QTcpSocket* socket);
    void arrived();
    void refuse(const QByteArray& status, const QString& reason);
    void discard();
    void closeWhenDrained();
    void wait(std::chrono::milliseconds timeout, const QByteArray& status);

    QTcpSocket* mSocket;
    std::shared_ptr<const TZelHttpLimits> mLimits;
    QByteArray mHeader;           // the request's first bytes, until its header is complete
    qint64 mHeaderSize = -1;      // with the blank line; -1 while incomplete
    qint64 mDeclaredLength = -1;  // Content-Length; -1 when none
    qint64 mMaxBody = 0;
    qint64 mReceived = 0;  // bytes of this request so far
    bool mRefused = false;
    QTimer mTimer;
    QByteArray mTimeoutStatus;  // what a timeout answers; empty: it only closes
};

// Counts the connections of a listener, in total and by address.
class TZelHttpConnectionCount {
public:
    // False when one more from the address would go beyond the limits.
    bool Admits(const QHostAddress& address, const TZelHttpLimits& limits) const;
    // Counts socket until it is destroyed.
    void Add(QTcpSocket* socket);

    int Total() const { return mState->Total; }

private:
    // Shared with the sockets, which may outlive the listener.
    struct TState {
        std::map<QString, int> ByAddress;
        int Total = 0;
    };
    std::shared_ptr<TState> mState = std::make_shared<TState>();
};

// Servers that put the limits on every connection they hand out: plain, and
// with TLS (connections handed out once encrypted).
class TZelHttpListener : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    void SetLimits(std::shared_ptr<const TZelHttpLimits> limits) { mLimits = std::move(limits); }
    QTcpSocket* nextPendingConnection() override;

protected:
    void incomingConnection(qintptr handle) override;

private:
    std::shared_ptr<const TZelHttpLimits> mLimits;
    TZelHttpConnectionCount mCount;
};

class TZelHttpsListener : public QSslServer {
public:
    using QSslServer::QSslServer;
    void SetLimits(std::shared_ptr<const TZelHttpLimits> limits) { mLimits = std::move(limits); }
    QTcpSocket* nextPendingConnection() override;

protected:
    void incomingConnection(qintptr handle) override;

private:
    std::shared_ptr<const TZelHttpLimits> mLimits;
    TZelHttpConnectionCount mCount;
};
