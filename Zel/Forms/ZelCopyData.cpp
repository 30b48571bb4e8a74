/*
 * Carries the copy-data message between programs over a QLocalSocket. CopyDataRequest frames a
 * code, a byte count and the bytes, and SendCopyData connects, writes the frame and blocks for a
 * four-byte big-endian reply. TZelCopyDataServer listens under a per-user name and keeps each
 * connection's bytes in mPending until a whole frame has arrived. It then calls the handler,
 * writes the reply and hangs up. CopyDataFromText and CopyDataText turn text into UTF-16 with a
 * terminating zero character and back.
 */
#include "Zel/Forms/ZelCopyData.h"

#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcCopyData, "lokra.copydata")

namespace {
// The code (4 bytes) followed by the byte count (4 bytes).
constexpr int kHeaderSize = 8;
// A favourite path is a few hundred bytes; anything far larger is not ours.
constexpr quint32 kMaxByteCount = 1 << 20;
}  // namespace

QByteArray CopyDataFromText(const QString& text) {
    // Two bytes per UTF-16 unit, then a two-byte zero terminator: "ab" gives 6 bytes.
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    bytes.append(2, '\0');
    return bytes;
}

QString CopyDataText(const QByteArray& data) {
    // Dropping the last byte before halving keeps the terminator out of the loop. With 6 bytes the
    // count is (6-1)/2 = 2; with 1 byte or an empty array it is 0. The units are read
    // little-endian.
    const qsizetype count = data.size() < 1 ? 0 : (data.size() - 1) / 2;
    QString text;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = qFromLittleEndian<char16_t>(data.constData() + 2 * i);
        if (c == 0) break;
        text.append(QChar(c));
    }
    return text;
}

QByteArray CopyDataRequest(qint32 code, const QByteArray& data) {
    QByteArray request;
    // QDataStream writes big-endian by default, matching the server's qFromBigEndian. writeRawData
    // adds no length prefix of its own, so the frame is exactly 8 header bytes plus the data.
    QDataStream out(&request, QIODevice::WriteOnly);
    out << code << quint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
    return request;
}

QString CopyDataServerName(const QString& programName) { return programName + u'-' + GetAccountName(); }

// Each wait, to connect and then for every read, may take up to timeoutMs, so the whole call can
// last longer than one timeout.
std::optional<qint32> SendCopyData(const QString& serverName, qint32 code, const QByteArray& data, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs)) {
        qCInfo(lcCopyData) << "no program listens at" << serverName;
        return std::nullopt;
    }
    socket.write(CopyDataRequest(code, data));
    socket.flush();
    QByteArray answer;
    // Waiting to read also sends what is still to be written.
    while (answer.size() < 4) {
        // This stops on a timeout, or when the server hangs up before all four bytes have come.
        // Reading only the missing count never takes bytes past the reply.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs)) break;
        answer += socket.read(4 - answer.size());
    }
    if (answer.size() < 4) {
        qCWarning(lcCopyData) << "no answer from" << serverName << socket.errorString();
        return std::nullopt;
    }
    return qFromBigEndian<qint32>(answer.constData());
}

TZelCopyDataServer::TZelCopyDataServer(TZelCopyDataHandler handler, QObject* parent)
    : QObject(parent), mHandler(std::move(handler)) {}

TZelCopyDataServer::~TZelCopyDataServer() = default;

QString TZelCopyDataServer::DefaultServerName() { return CopyDataServerName(GetProgramName()); }

// Deletes any earlier server first, so calling Listen again replaces it. UserAccessOption lets
// only the same user connect.
bool TZelCopyDataServer::Listen(const QString& name) {
    delete mServer;
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(mServer, &QLocalServer::newConnection, this, &TZelCopyDataServer::Accept);
    if (mServer->listen(name)) return true;
    // The name is in use. A probe answered within 500 ms means a live program holds it; otherwise
    // the name is removed and listening is tried once more.
    if (mServer->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) {
            qCInfo(lcCopyData) << "another program answers at" << name;
            return false;
        }
        QLocalServer::removeServer(name);
        if (mServer->listen(name)) return true;
    }
    qCWarning(lcCopyData) << "cannot listen at" << name << mServer->errorString();
    return false;
}

QString TZelCopyDataServer::ServerName() const { return mServer ? mServer->serverName() : QString(); }

// Drains every pending connection. The lambdas use this as their context, so they end with the
// server; a disconnected socket's buffer is dropped and the socket is deleted later.
void TZelCopyDataServer::Accept() {
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            mPending.remove(socket);
            socket->deleteLater();
        });
    }
}

void TZelCopyDataServer::Read(QLocalSocket* socket) {
    // operator[] creates an empty buffer on a socket's first read.
    QByteArray& buffer = mPending[socket];
    buffer += socket->readAll();
    if (buffer.size() < kHeaderSize) return;
    const qint32 code = qFromBigEndian<qint32>(buffer.constData());
    const quint32 count = qFromBigEndian<quint32>(buffer.constData() + 4);
    // An oversized count is refused from the header alone, before the bytes are buffered.
    if (count > kMaxByteCount) {
        qCWarning(lcCopyData) << "refused a message of" << count << "bytes";
        mPending.remove(socket);
        socket->abort();
        return;
    }
    // Waits for the whole frame. Bytes past the frame are dropped together with the buffer.
    if (buffer.size() < kHeaderSize + qsizetype(count)) return;
    const QByteArray data = buffer.mid(kHeaderSize, count);
    mPending.remove(socket);

    // The handler may let pending events run, and with them the sender's hang-up.
    const QPointer<QLocalSocket> guard(socket);
    const TZelCopyDataReply reply = mHandler(code, data);
    if (guard) {
        // The sender waits for the reply; it must not wait for a message box.
        QByteArray answer(4, '\0');
        qToBigEndian<qint32>(reply.reply, answer.data());
        socket->write(answer);
        socket->flush();
        socket->disconnectFromServer();
    }
    // Shown only after the reply has been written, or when the socket has gone, so the sender
    // never waits on the dialog.
    if (!reply.message.isEmpty()) ShowMessageDialog(reply.message);
}
