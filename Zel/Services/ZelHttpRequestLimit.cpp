/*
 * Guards the HTTP server's connections in two places. Listeners turn away connections beyond the
 * count limits before any socket object exists, and attach a request limit to each socket they
 * hand out. The limit is a child of its socket and sees each readyRead before the server. It peeks
 * the header for its end and Content-Length, counts body bytes, and runs one timer whose stored
 * status decides whether a timeout answers 408 or only closes. The server must call RequestRead
 * once a request is whole and ResponseWritten once it is answered, so counting restarts per
 * request.
 */
#include "Zel/Services/ZelHttpRequestLimit.h"

#include "Zel/Services/ZelSoapEnvelope.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// The Content-Length of a request header (without its blank line); -1 when it has none.
qint64 contentLength(const QByteArray& header) {
    const QList<QByteArray> lines = header.split('\n');
    // Starts after the request line. Lines end in "\r\n", so trimmed drops the '\r':
    // "Content-Length: 12\r" gives 12. The first such line decides.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0 || lines[i].left(colon).trimmed().toLower() != "content-length") continue;
        bool ok = false;
        const qint64 length = lines[i].mid(colon + 1).trimmed().toLongLong(&ok);
        return ok ? length : -1;  // a malformed one is the HTTP server's to refuse
    }
    return -1;
}

QByteArray plainAnswer(const QByteArray& status, const QString& reason) {
    // The length counts the UTF-8 bytes of the reason plus its newline, not its characters; each
    // Swedish letter takes two bytes.
    const QByteArray text = (reason + u'\n').toUtf8();
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(text.size()) +
           "\r\nConnection: close\r\n\r\n" + text;
}

// The peer of a connection not yet wrapped in a socket object.
QHostAddress peerOf(qintptr handle) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    // Works on the raw descriptor because the socket object is made only after the connection is
    // admitted.
    if (::getpeername(int(handle), reinterpret_cast<sockaddr*>(&peer), &length) != 0) return QHostAddress();
    return QHostAddress(reinterpret_cast<const sockaddr*>(&peer));
}

// Closes a connection beyond the limits; a plain one is told so first.
void turnAway(qintptr handle, bool plain) {
    // Only the plain listener sends text; a TLS client expects a handshake and is only closed.
    if (plain) {
        static const QByteArray busy =
            plainAnswer("503 Service Unavailable", QStringLiteral("För många förbindelser, försök igen senare"));
        // MSG_DONTWAIT keeps a full send buffer from stalling the listener, and MSG_NOSIGNAL keeps
        // a vanished peer from raising SIGPIPE. Whether the answer went out is not checked: the
        // descriptor is closed either way.
        [[maybe_unused]] const ssize_t sent =
            ::send(int(handle), busy.constData(), size_t(busy.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    ::close(int(handle));
}

// The socket object the server just made for handle.
QTcpSocket* socketOf(QObject& server, qintptr handle) {
    // The newest socket is the last direct child, so the search runs from the end. When none has
    // the descriptor the result is null, and the connection goes uncounted.
    const QList<QTcpSocket*> sockets = server.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly);
    for (auto it = sockets.crbegin(); it != sockets.crend(); ++it)
        if ((*it)->socketDescriptor() == handle) return *it;
    return nullptr;
}
}  // namespace

// A child of the socket, so it is destroyed with it, and of finds it among the socket's children.
TZelHttpRequestLimit::TZelHttpRequestLimit(QTcpSocket* socket, std::shared_ptr<const TZelHttpLimits> limits)
    : QObject(socket), mSocket(socket), mLimits(std::move(limits)) {
    connect(socket, &QTcpSocket::readyRead, this, &TZelHttpRequestLimit::arrived);
    mTimer.setSingleShot(true);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        // An empty status, as set for idle waits and for waits after a refusal, closes without a
        // word; otherwise the request is answered with that status first.
        if (mTimeoutStatus.isEmpty()) {
            mSocket->disconnectFromHost();
        } else {
            refuse(mTimeoutStatus, QStringLiteral("Begäran kom inte fram i tid"));
            mSocket->disconnectFromHost();
        }
    });
    // Without limits no timer ever runs. The idle wait covers a connection that never sends
    // anything.
    if (mLimits) wait(mLimits->IdleTimeout, QByteArray());
}

void TZelHttpRequestLimit::Attach(QTcpSocket* socket, std::shared_ptr<const TZelHttpLimits> limits) {
    new TZelHttpRequestLimit(socket, std::move(limits));
}

TZelHttpRequestLimit* TZelHttpRequestLimit::of(QTcpSocket* socket) {
    return socket ? socket->findChild<TZelHttpRequestLimit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TZelHttpRequestLimit::RequestRead(QTcpSocket* socket) {
    if (TZelHttpRequestLimit* limit = of(socket)) {
        limit->mHeader.clear();
        limit->mHeaderSize = -1;
        limit->mDeclaredLength = -1;
        limit->mReceived = 0;
        limit->mTimer.stop();
    }
}

void TZelHttpRequestLimit::ResponseWritten(QTcpSocket* socket) {
    TZelHttpRequestLimit* limit = of(socket);
    // Runs only when nothing of a next request has arrived. If a pipelined request has begun, its
    // header timer is already running and is kept.
    if (limit && limit->mLimits && limit->mReceived == 0) limit->wait(limit->mLimits->IdleTimeout, QByteArray());
}

void TZelHttpRequestLimit::wait(std::chrono::milliseconds timeout, const QByteArray& status) {
    mTimer.stop();
    mTimeoutStatus = status;
    // A zero timeout leaves the timer stopped. That phase has no limit, and the previous phase's
    // timer no longer runs either.
    if (timeout.count() > 0) mTimer.start(timeout);
}

// Runs before the HTTP server's own slot (connected first), on bytes it has
// not read yet: it reads all that has arrived each time.
void TZelHttpRequestLimit::arrived() {
    const qint64 count = mSocket->bytesAvailable();
    if (count <= 0) return;
    // The first bytes of a request replace the idle wait, or the stopped timer after RequestRead,
    // with the header limit.
    if (mReceived == 0 && mLimits) wait(mLimits->HeaderTimeout, "408 Request Timeout");
    mReceived += count;
    if (mHeaderSize < 0) {
        // Peeks rather than reads, so the server still gets every byte. The buffer stops at
        // MaxHeaderSize + 1: with 65000 bytes held and 2000 arriving, 537 are taken, making 65537,
        // which is refused.
        mHeader += mSocket->peek(std::min(count, MaxHeaderSize + 1 - mHeader.size()));
        const qsizetype end = mHeader.indexOf("\r\n\r\n");
        if (end < 0) {
            if (mHeader.size() > MaxHeaderSize) refuse("413 Payload Too Large", SoapTooLargeError().Message());
            return;
        }
        // Counts the blank line. Bytes after it in the same arrival are already body and are
        // counted through mReceived.
        mHeaderSize = end + 4;
        mDeclaredLength = contentLength(mHeader.left(end));
        mMaxBody = mLimits && mLimits->MaxBody ? mLimits->MaxBody(mHeader.left(end)) : SoapMaxMessageSize;
        mHeader.clear();
        if (mLimits) wait(mLimits->BodyTimeout, "408 Request Timeout");
    }
    // A declared length over the limit is refused before its body comes: a Content-Length of
    // 5000000 against a limit of 1000000 gives 413 at once. Without a declared length, the body is
    // refused once its bytes pass the limit.
    if (mDeclaredLength > mMaxBody || mReceived - mHeaderSize > mMaxBody)
        refuse("413 Payload Too Large", SoapTooLargeError(mMaxBody).Message());
}

void TZelHttpRequestLimit::refuse(const QByteArray& status, const QString& reason) {
    mTimer.stop();
    // Answers at most once per connection. mRefused is never reset, not even by RequestRead, so
    // the connection stays refused.
    if (mRefused) return;
    mRefused = true;
    // The HTTP server reads nothing more of this connection, and lets go of what it holds.
    disconnect(mSocket, &QTcpSocket::readyRead, nullptr, nullptr);
    // Committed first, so that the skip below discards the bytes instead of leaving them kept for
    // a rollback.
    if (mSocket->isTransactionStarted()) mSocket->commitTransaction();
    mSocket->skip(mSocket->bytesAvailable());  // counted already
    // From here on, each arrival is counted and thrown away, which lets closeWhenDrained tell when
    // the declared body has passed.
    connect(mSocket, &QTcpSocket::readyRead, this, &TZelHttpRequestLimit::discard);
    mSocket->write(plainAnswer(status, reason));
    closeWhenDrained();
}

void TZelHttpRequestLimit::discard() {
    mReceived += mSocket->skip(mSocket->bytesAvailable());
    closeWhenDrained();
}

void TZelHttpRequestLimit::closeWhenDrained() {
    // Closes once the header and declared body have passed: with a 300-byte header and
    // Content-Length 10000000, it closes at 10000300 bytes. disconnectFromHost still sends the
    // pending 413 before closing.
    if (mHeaderSize >= 0 && mDeclaredLength >= 0 && mReceived >= mHeaderSize + mDeclaredLength)
        mSocket->disconnectFromHost();
    // A client that goes on sending without end is not waited for.
    else if (mLimits && mLimits->BodyTimeout.count() > 0 && !mTimer.isActive())
        wait(mLimits->BodyTimeout, QByteArray());
}

bool TZelHttpConnectionCount::Admits(const QHostAddress& address, const TZelHttpLimits& limits) const {
    // Zero for either limit means no limit. The total is checked first: MaxConnections 100 with
    // 100 open refuses every address.
    if (limits.MaxConnections > 0 && mState->Total >= limits.MaxConnections) return false;
    if (limits.MaxConnectionsPerAddress <= 0) return true;
    const auto found = mState->ByAddress.find(address.toString());
    return found == mState->ByAddress.end() || found->second < limits.MaxConnectionsPerAddress;
}

void TZelHttpConnectionCount::Add(QTcpSocket* socket) {
    const QString address = socket->peerAddress().toString();
    ++mState->ByAddress[address];
    ++mState->Total;
    // The lambda holds the shared state, so it stays valid after the listener is gone. An
    // address's entry is erased at zero, so the map holds only addresses with open connections.
    QObject::connect(socket, &QObject::destroyed, [state = mState, address] {
        --state->Total;
        if (--state->ByAddress[address] <= 0) state->ByAddress.erase(address);
    });
}

void TZelHttpListener::incomingConnection(qintptr handle) {
    // Refused before the base class makes a socket, so nextPendingConnection never sees this
    // connection.
    if (mLimits && !mCount.Admits(peerOf(handle), *mLimits)) return turnAway(handle, true);
    QTcpServer::incomingConnection(handle);
    // Counted when the socket is made, not when it is handed out, so connections still waiting in
    // the queue count too.
    if (QTcpSocket* socket = socketOf(*this, handle)) mCount.Add(socket);
}

QTcpSocket* TZelHttpListener::nextPendingConnection() {
    QTcpSocket* socket = QTcpServer::nextPendingConnection();
    // Attached here, before the caller can connect its own slots, as Attach requires.
    if (socket) TZelHttpRequestLimit::Attach(socket, mLimits);
    return socket;
}

// Counted from the start of the handshake, which QSslServer bounds in time.
void TZelHttpsListener::incomingConnection(qintptr handle) {
    if (mLimits && !mCount.Admits(peerOf(handle), *mLimits)) return turnAway(handle, false);
    QSslServer::incomingConnection(handle);
    if (QTcpSocket* socket = socketOf(*this, handle)) mCount.Add(socket);
}

QTcpSocket* TZelHttpsListener::nextPendingConnection() {
    QTcpSocket* socket = QSslServer::nextPendingConnection();
    if (socket) TZelHttpRequestLimit::Attach(socket, mLimits);
    return socket;
}
