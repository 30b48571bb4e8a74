#include "LokraAdmin/Tools/lokra-db/DemoConnection.h"

namespace {
struct TResult {
    explicit TResult(PGresult* r) : result(r) {}
    ~TResult() { PQclear(result); }
    TResult(const TResult&) = delete;
    TResult& operator=(const TResult&) = delete;
    PGresult* result;
};
}  // namespace

TLokraDemoConnection::TLokraDemoConnection(const TLokraDemoDataSource& source, const QString& login,
                                           const QString& password)
    : mConn(nullptr, &PQfinish) {
    const QByteArray host = source.Host.toUtf8(), port = source.Port.toUtf8(), database = source.Database.toUtf8(),
                     user = login.toUtf8(), secret = password.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", "password", "application_name", nullptr};
    const char* values[] = {host.isEmpty() ? nullptr : host.constData(),
                            port.isEmpty() ? nullptr : port.constData(),
                            database.constData(),
                            user.constData(),
                            secret.constData(),
                            "lokra-db demo",
                            nullptr};
    mConn.reset(PQconnectdbParams(keys, values, 0));
    if (!Connected()) failed(QStringLiteral("cannot connect to %1").arg(source.Database));
}

bool TLokraDemoConnection::Connected() const { return mConn && PQstatus(mConn.get()) == CONNECTION_OK; }

QString TLokraDemoConnection::Database() const { return QString::fromUtf8(PQdb(mConn.get())); }

bool TLokraDemoConnection::failed(const QString& what) {
    // The first failure is the one worth telling; a rollback after it would only echo it.
    if (mError.isEmpty()) mError = what + QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(mConn.get())).trimmed();
    return false;
}

bool TLokraDemoConnection::Exec(const QString& sql) {
    const TResult r(PQexec(mConn.get(), sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(r.result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? true : failed(sql.left(200));
}

std::optional<QString> TLokraDemoConnection::Value(const QString& sql) {
    const TResult r(PQexec(mConn.get(), sql.toUtf8().constData()));
    if (PQresultStatus(r.result) != PGRES_TUPLES_OK) {
        failed(sql.left(200));
        return std::nullopt;
    }
    if (PQntuples(r.result) == 0 || PQgetisnull(r.result, 0, 0)) return QString();
    return QString::fromUtf8(PQgetvalue(r.result, 0, 0));
}

bool TLokraDemoConnection::Copy(const TLokraDemoTable& table) {
    if (table.Rows() == 0) return true;
    {
        const TResult r(PQexec(mConn.get(), table.CopyStatement().toUtf8().constData()));
        if (PQresultStatus(r.result) != PGRES_COPY_IN) return failed(table.CopyStatement());
    }
    // In pieces, so that libpq never holds more than one of them.
    constexpr qsizetype kPiece = 1 << 20;
    const QByteArray& text = table.Text();
    for (qsizetype from = 0; from < text.size(); from += kPiece) {
        const int length = int(std::min(kPiece, text.size() - from));
        if (PQputCopyData(mConn.get(), text.constData() + from, length) != 1) return failed(table.Name());
    }
    if (PQputCopyEnd(mConn.get(), nullptr) != 1) return failed(table.Name());
    bool ok = true;
    while (PGresult* result = PQgetResult(mConn.get())) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) ok = ok && failed(QStringLiteral("copy into ") + table.Name());
        PQclear(result);
    }
    return ok;
}

TLokraDemoTransaction::TLokraDemoTransaction(TLokraDemoConnection& connection)
    : mConnection(connection), mStarted(connection.Exec(QStringLiteral("begin"))) {}

TLokraDemoTransaction::~TLokraDemoTransaction() {
    if (mStarted && !mDone) mConnection.Exec(QStringLiteral("rollback"));
}

bool TLokraDemoTransaction::Commit() {
    mDone = true;
    return mConnection.Exec(QStringLiteral("commit"));
}
