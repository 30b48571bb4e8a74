/*
 * Wraps a libpq connection. The constructor turns the parameters into libpq's keyword and value
 * arrays and keeps the error of a failed connect. Every query goes through Rows, which records the
 * server's error in mError. Exec, Row and Value narrow Rows down, and RunScript builds a
 * transaction out of Exec calls. mError always holds the last failure, and RunScript keeps the
 * first one.
 */
#include "LokraAdmin/Tools/lokra-db/PgConnection.h"

#include "Zel/Database/ZelSQLBatches.h"

#include <libpq-fe.h>

#include <vector>

namespace {
using TResult = std::unique_ptr<PGresult, decltype(&PQclear)>;
}  // namespace

TPgConnection::TPgConnection(const TPgConnectionParameters& parameters) : mConn(nullptr, &PQfinish) {
    // Empty values are left out, so that libpq falls back on its environment.
    std::vector<QByteArray> texts;
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    // Room for all six values, so the vector never reallocates while values points into its
    // elements.
    texts.reserve(6);
    const auto add = [&](const char* keyword, const QString& value) {
        if (value.isEmpty()) return;
        texts.push_back(value.toUtf8());
        keywords.push_back(keyword);
        values.push_back(texts.back().constData());
    };
    add("dbname", parameters.Database);
    add("host", parameters.Host);
    add("port", parameters.Port);
    add("user", parameters.User);
    add("password", parameters.Password);
    add("application_name", parameters.ApplicationName);
    // The arrays end with null entries as PQconnectdbParams needs. The last argument 0 takes
    // dbname literally rather than as a connection string.
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    mConn.reset(PQconnectdbParams(keywords.data(), values.data(), 0));
    // PQconnectdbParams returns null only when it cannot allocate the connection.
    if (!mConn) {
        mError = QStringLiteral("out of memory");
        return;
    }
    // Notices ("role ... is already a member", "table ... does not exist, skipping") say nothing a caller needs.
    PQsetNoticeProcessor(mConn.get(), [](void*, const char*) {}, nullptr);
    // A failed connection still has its PGconn, which holds the error message; mConn is kept and
    // Connected reports the status.
    if (!Connected()) mError = QString::fromUtf8(PQerrorMessage(mConn.get())).trimmed();
}

TPgConnection::~TPgConnection() = default;

bool TPgConnection::Connected() const { return mConn && PQstatus(mConn.get()) == CONNECTION_OK; }

std::optional<QList<QStringList>> TPgConnection::Rows(const QString& sql) {
    if (!Connected()) return std::nullopt;
    // TResult clears the result on every return. A null result gives PGRES_FATAL_ERROR, which the
    // check below treats as failure.
    const TResult result(PQexec(mConn.get(), sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    // PGRES_COMMAND_OK covers statements without rows. Every other status, COPY states included,
    // is a failure.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        mError = QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed();
        // A null result has no error message of its own, so the connection's message is used.
        if (mError.isEmpty()) mError = QString::fromUtf8(PQerrorMessage(mConn.get())).trimmed();
        return std::nullopt;
    }
    QList<QStringList> rows;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        QStringList row;
        for (int c = 0; c < PQnfields(result.get()); ++c)
            row << (PQgetisnull(result.get(), r, c) ? QString() : QString::fromUtf8(PQgetvalue(result.get(), r, c)));
        rows << row;
    }
    return rows;
}

bool TPgConnection::Exec(const QString& sql) { return Rows(sql).has_value(); }

std::optional<QStringList> TPgConnection::Row(const QString& sql) {
    const auto rows = Rows(sql);
    if (!rows) return std::nullopt;
    // An empty list for no rows stays distinct from nullopt for a failure.
    return rows->isEmpty() ? QStringList() : rows->first();
}

QString TPgConnection::Value(const QString& sql) {
    const auto row = Row(sql);
    return row && !row->isEmpty() ? row->first() : QString();
}

bool TPgConnection::RunScript(const QString& script) {
    // Each batch runs as its own Exec inside this transaction, so the first failing batch ends the
    // loop.
    if (!Exec(QStringLiteral("begin"))) return false;
    bool ok = true;
    for (const QString& batch : SplitSQLBatches(script)) {
        ok = Exec(batch);
        if (!ok) break;
    }
    if (ok && Exec(QStringLiteral("commit"))) return true;
    // The error is saved because rollback would replace it; the caller sees the batch's or the
    // commit's error.
    const QString error = mError;
    Exec(QStringLiteral("rollback"));
    mError = error;
    return false;
}

QString PgLiteral(const QString& text) {
    QString quoted = text;
    // Only single quotes are doubled: a'b becomes 'a''b'.
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}
