#include "Zel/Services/ZelHttpRequestLimit.h"

#include "Zel/Services/ZelSoapEnvelope.h"

#include <QTcpSocket>

#include <algorithm>

namespace {
// The Content-Length of a request header (without its blank line); -1 when it has none.
qint64 contentLength(const QByteArray& header) {
    const QList<QByteArray> lines = header.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0 || lines[i].left(colon).trimmed().toLower() != "content-length") continue;
        bool ok = false;
        const qint64 length = lines[i].mid(colon + 1).trimmed().toLongLong(&ok);
        return ok ? length : -1;  // a malformed one is the HTTP server's to refuse
    }
    return -1;
}
}  // namespace

TZelHttpRequestLimit::TZelHttpRequestLimit(QTcpSocket* socket) : QObject(socket), mSocket(socket) {
    connect(socket, &QTcpSocket::readyRead, this, &TZelHttpRequestLimit::arrived);
}

void TZelHttpRequestLimit::Attach(QTcpSocket* socket) { new TZelHttpRequestLimit(socket); }

void TZelHttpRequestLimit::RequestRead(QTcpSocket* socket) {
    if (auto* limit = socket->findChild<TZelHttpRequestLimit*>(QString(), Qt::FindDirectChildrenOnly)) {
        limit->mHeader.clear();
        limit->mHeaderSize = -1;
        limit->mDeclaredLength = -1;
        limit->mReceived = 0;
    }
}

// Runs before the HTTP server's own slot (connected first), on bytes it has
// not read yet: it reads all that has arrived each time.
void TZelHttpRequestLimit::arrived() {
    const qint64 count = mSocket->bytesAvailable();
    mReceived += count;
    if (mHeaderSize < 0) {
        mHeader += mSocket->peek(std::min(count, MaxHeaderSize + 1 - mHeader.size()));
        const qsizetype end = mHeader.indexOf("\r\n\r\n");
        if (end < 0) {
            if (mHeader.size() > MaxHeaderSize) refuse();
            return;
        }
        mHeaderSize = end + 4;
        mDeclaredLength = contentLength(mHeader.left(end));
        mHeader.clear();
    }
    if (mDeclaredLength > SoapMaxMessageSize || mReceived - mHeaderSize > SoapMaxMessageSize) refuse();
}

void TZelHttpRequestLimit::refuse() {
    // The HTTP server reads nothing more of this connection, and lets go of what it holds.
    disconnect(mSocket, &QTcpSocket::readyRead, nullptr, nullptr);
    if (mSocket->isTransactionStarted()) mSocket->commitTransaction();
    mSocket->skip(mSocket->bytesAvailable());  // counted already
    connect(mSocket, &QTcpSocket::readyRead, this, &TZelHttpRequestLimit::discard);
    const QByteArray text = (SoapTooLargeError().Message() + u'\n').toUtf8();
    mSocket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                   QByteArray::number(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
    closeWhenDrained();
}

void TZelHttpRequestLimit::discard() {
    mReceived += mSocket->skip(mSocket->bytesAvailable());
    closeWhenDrained();
}

void TZelHttpRequestLimit::closeWhenDrained() {
    if (mHeaderSize >= 0 && mDeclaredLength >= 0 && mReceived >= mHeaderSize + mDeclaredLength)
        mSocket->disconnectFromHost();
}

QTcpSocket* TZelHttpListener::nextPendingConnection() {
    QTcpSocket* socket = QTcpServer::nextPendingConnection();
    if (socket) TZelHttpRequestLimit::Attach(socket);
    return socket;
}

QTcpSocket* TZelHttpsListener::nextPendingConnection() {
    QTcpSocket* socket = QSslServer::nextPendingConnection();
    if (socket) TZelHttpRequestLimit::Attach(socket);
    return socket;
}
