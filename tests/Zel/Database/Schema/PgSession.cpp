/*
 * Wraps a libpq connection for the schema tests: a superuser session runs SQL text and returns
 * results as rows of strings. TScratchDatabase uses such a session to create a named database and
 * to drop it again on destruction. Every query goes through Rows, which gives nullopt when not
 * connected, and collect, which frees the result and keeps the server's message in mError on
 * failure. RunScript runs its batches between begin and commit on the same connection.
 */
#include "tests/Zel/Database/Schema/PgSession.h"

#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"
#include "Zel/Database/ZelSQLBatches.h"

#include <QCoreApplication>

namespace {
// Backslashes are escaped before quotes so the quote escapes are not doubled; for example it's
// becomes 'it\'s' in conninfo syntax.
QString quotedValue(const QString& value) {
    QString v = value;
    v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}
}  // namespace

TPgSession::TPgSession(const QString& conninfo)
    : mConn(PQconnectdb(conninfo.toUtf8().constData()), &PQfinish) {
    // Setting client_min_messages to warning keeps notices such as "if exists" messages out of the
    // output.
    if (!Connected()) mError = QString::fromUtf8(PQerrorMessage(mConn.get()));
    else Exec(QStringLiteral("set client_min_messages = warning"));
}

TPgSession TPgSession::Superuser(const QString& database) {
    return TPgSession(QStringLiteral("dbname=%1").arg(quotedValue(database)));
}

bool TPgSession::Connected() const { return mConn && PQstatus(mConn.get()) == CONNECTION_OK; }

std::optional<QList<QStringList>> TPgSession::collect(PGresult* result) {
    // The guard clears the result on every return path, including the early failure return.
    const std::unique_ptr<PGresult, decltype(&PQclear)> guard(result, &PQclear);
    const auto status = PQresultStatus(result);
    // COMMAND_OK (a statement without rows) yields an empty list, not nullopt.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        mError = QString::fromUtf8(PQresultErrorMessage(result));
        return std::nullopt;
    }
    QList<QStringList> rows;
    for (int r = 0; r < PQntuples(result); ++r) {
        QStringList row;
        for (int c = 0; c < PQnfields(result); ++c)
            row << (PQgetisnull(result, r, c) ? QString() : QString::fromUtf8(PQgetvalue(result, r, c)));
        rows << row;
    }
    return rows;
}

bool TPgSession::Exec(const QString& sql) { return Rows(sql).has_value(); }


std::optional<QList<QStringList>> TPgSession::Rows(const QString& sql) {
    if (!Connected()) return std::nullopt;
    return collect(PQexec(mConn.get(), sql.toUtf8().constData()));
}

std::optional<QStringList> TPgSession::Row(const QString& sql) {
    const auto rows = Rows(sql);
    if (!rows) return std::nullopt;
    // A success with no rows gives an empty row rather than nullopt, so Value returns a null
    // string for it.
    return rows->isEmpty() ? QStringList() : rows->first();
}

QString TPgSession::Value(const QString& sql) {
    const auto row = Row(sql);
    return row && !row->isEmpty() ? row->first() : QString();
}

bool TPgSession::RunScript(const QString& script) {
    if (!Exec(QStringLiteral("begin"))) return false;
    for (const QString& batch : SplitSQLBatches(script)) {
        if (!Exec(batch)) {
            // The batch text is appended after the server's message for that batch.
            mError += QStringLiteral("in the batch:") + batch;
            // Ending the transaction leaves the session usable for later statements.
            Exec(QStringLiteral("rollback"));
            return false;
        }
    }
    return Exec(QStringLiteral("commit"));
}

TScratchDatabase::TScratchDatabase(const QString& purpose, const QString& owner)
    : mName(QStringLiteral("zeltest_%1_%2").arg(purpose).arg(QCoreApplication::applicationPid())) {
    TPgSession admin = TPgSession::Superuser(QStringLiteral("postgres"));
    // Removes a database left behind by an earlier run that had the same name.
    admin.Exec(QStringLiteral("drop database if exists %1").arg(mName));
    mCreated = admin.Exec(owner.isEmpty() ? QStringLiteral("create database %1").arg(mName)
                                          : CreateDatabaseStatement(mName, owner));
}

TScratchDatabase::~TScratchDatabase() {
    // Only a database this object created is dropped. "with (force)" ends sessions still connected
    // to it, so open connections do not block the drop.
    if (mCreated)
        TPgSession::Superuser(QStringLiteral("postgres"))
            .Exec(QStringLiteral("drop database if exists %1 with (force)").arg(mName));
}
