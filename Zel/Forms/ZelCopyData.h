#pragma once
// The copy-data message between programs of the family: a 32-bit code and a
// block of bytes, answered with one integer. It travels over a local socket
// that only the same user may open, one per program name and user.
//
// Request: code (qint32), byte count (quint32), the bytes; reply: qint32.
// All integers in network byte order.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// A favourite path to go to: UTF-16 text with a terminating zero character.
constexpr qint32 ZELIPC_COPYDATA_GOTOFAVORITE = 10000;

struct TZelCopyDataReply {
    qint32 reply = 0;
    QString message;  // shown to the user after the reply has been sent
};
using TZelCopyDataHandler = std::function<TZelCopyDataReply(qint32 code, const QByteArray& data)>;

// The bytes of a text as the message carries it: UTF-16 and a zero character.
QByteArray CopyDataFromText(const QString& text);
// At most (byte count - 1) div 2 characters, ending early at a zero character.
QString CopyDataText(const QByteArray& data);
QByteArray CopyDataRequest(qint32 code, const QByteArray& data);

// Where a program of the family run by this user listens: its name + "-" + the account name.
QString CopyDataServerName(const QString& programName);
// Sends the message to the program listening under serverName and waits for
// its reply (at most timeoutMs to connect, and again for the answer); none
// when no program listens there or it does not answer. Blocks the caller.
std::optional<qint32> SendCopyData(const QString& serverName, qint32 code, const QByteArray& data,
                                   int timeoutMs = 5000);

class TZelCopyDataServer : public QObject {
    Q_OBJECT
public:
    explicit TZelCopyDataServer(TZelCopyDataHandler handler, QObject* parent = nullptr);
    ~TZelCopyDataServer() override;

    // CopyDataServerName of this program.
    static QString DefaultServerName();

    // Listens under the name, unless a running program already answers there
    // (then false). A name left behind by a program that died is taken over.
    bool Listen(const QString& name);
    QString ServerName() const;

private:
    void Accept();
    void Read(QLocalSocket* socket);

    TZelCopyDataHandler mHandler;
    QLocalServer* mServer = nullptr;
    QHash<QLocalSocket*, QByteArray> mPending;
};
