/*
 * Wraps a TPgConnection for the demo writer. Exec and Value run SQL, and Copy streams a table's
 * prepared text through its copy statement in pieces. Every failure goes through failed, which
 * keeps only the first message in mError and always returns false. TLokraDemoTransaction sends
 * begin when it is built and rollback when it is destroyed, unless Commit was called.
 */
#include "LokraAdmin/Tools/lokra-db/DemoConnection.h"

#include <libpq-fe.h>

#include <memory>

TLokraDemoConnection::TLokraDemoConnection(const TLokraDemoDataSource& source, const QString& login,
                                           const QString& password)
    : mConnection({.Database = source.Database,
                   .Host = source.Host,
                   .Port = source.Port,
                   .User = login,
                   .Password = password,
                   .ApplicationName = QStringLiteral("lokra-db demo")}) {
    // A failed connection is recorded at once, so Error() is set before the caller checks
    // Connected().
    if (!Connected()) failed(QStringLiteral("cannot connect to %1").arg(source.Database));
}

bool TLokraDemoConnection::Connected() const { return mConnection.Connected(); }

QString TLokraDemoConnection::Database() const { return QString::fromUtf8(PQdb(mConnection.Handle())); }

// Always returns false, so callers can write "return failed(...)" or "ok || failed(...)". The
// wrapper's own error is preferred, and libpq's message is used only when that is empty.
bool TLokraDemoConnection::failed(const QString& what) {
    // The first failure is the one worth telling; a rollback after it would only echo it.
    if (mError.isEmpty()) {
        const QString reason = mConnection.Error().isEmpty()
                                   ? QString::fromUtf8(PQerrorMessage(mConnection.Handle())).trimmed()
                                   : mConnection.Error();
        mError = what + QStringLiteral(": ") + reason;
    }
    return false;
}

// Only the first 200 characters of the statement go into the message.
bool TLokraDemoConnection::Exec(const QString& sql) { return mConnection.Exec(sql) || failed(sql.left(200)); }

std::optional<QString> TLokraDemoConnection::Value(const QString& sql) {
    const std::optional<QStringList> row = mConnection.Row(sql);
    if (!row) {
        failed(sql.left(200));
        return std::nullopt;
    }
    // A query that returns no row gives a null string, the same as a NULL value.
    return row->isEmpty() ? QString() : row->first();
}
bool TLokraDemoConnection::Copy(const TLokraDemoTable& table) {
    // An empty table sends nothing, not even the copy statement.
    if (table.Rows() == 0) return true;
    {
        const std::unique_ptr<PGresult, decltype(&PQclear)> started(
            PQexec(mConnection.Handle(), table.CopyStatement().toUtf8().constData()), &PQclear);
        // The server must answer the copy statement by entering COPY IN; the start result is
        // cleared at the end of this block, before any data is sent.
        if (PQresultStatus(started.get()) != PGRES_COPY_IN) return failed(table.CopyStatement());
    }
    // In pieces, so that libpq never holds more than one of them.
    constexpr qsizetype kPiece = 1 << 20;
    const QByteArray& text = table.Text();
    for (qsizetype from = 0; from < text.size(); from += kPiece) {
        // A piece is at most 1 << 20 bytes, so the cast to int cannot overflow. The last piece is
        // the remainder.
        const int length = int(std::min(kPiece, text.size() - from));
        if (PQputCopyData(mConnection.Handle(), text.constData() + from, length) != 1) return failed(table.Name());
    }
    if (PQputCopyEnd(mConnection.Handle(), nullptr) != 1) return failed(table.Name());
    bool ok = true;
    // Results are drained until libpq returns null, so the connection is idle for the next
    // command. Only the first bad result is recorded, and ok stays false.
    while (PGresult* result = PQgetResult(mConnection.Handle())) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) ok = ok && failed(QStringLiteral("copy into ") + table.Name());
        PQclear(result);
    }
    return ok;
}

TLokraDemoTransaction::TLokraDemoTransaction(TLokraDemoConnection& connection)
    : mConnection(connection), mStarted(connection.Exec(QStringLiteral("begin"))) {}

TLokraDemoTransaction::~TLokraDemoTransaction() {
    // Rolls back only when begin succeeded and Commit was never called.
    if (mStarted && !mDone) mConnection.Exec(QStringLiteral("rollback"));
}

bool TLokraDemoTransaction::Commit() {
    // Set before the commit runs, so a failed commit is not followed by a rollback.
    mDone = true;
    return mConnection.Exec(QStringLiteral("commit"));
}
