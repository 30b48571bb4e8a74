#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"

#include "Zel/Database/ZelSQLBatches.h"

#include <libpq-fe.h>

#include <QThread>

namespace {
using TResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

QString literal(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}
}  // namespace

TPgSuperuser::TPgSuperuser(const QString& database) : mConn(nullptr, &PQfinish) {
    const QByteArray name = database.toUtf8();
    const char* keywords[] = {"dbname", "fallback_application_name", nullptr};
    const char* values[] = {name.constData(), "lokra-db", nullptr};
    mConn.reset(PQconnectdbParams(keywords, values, 0));
    // Notices ("role ... is already a member") say nothing the caller needs.
    if (mConn)
        PQsetNoticeProcessor(
            mConn.get(), [](void*, const char*) {}, nullptr);
    if (!mConn || PQstatus(mConn.get()) != CONNECTION_OK)
        mError = mConn ? QString::fromUtf8(PQerrorMessage(mConn.get())).trimmed() : QStringLiteral("out of memory");
}

TPgSuperuser::~TPgSuperuser() = default;

bool TPgSuperuser::Connected() const { return mConn && PQstatus(mConn.get()) == CONNECTION_OK; }

bool TPgSuperuser::Exec(const QString& sql) {
    if (!Connected()) return false;
    const TResult result(PQexec(mConn.get(), sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    mError = QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed();
    return false;
}

QString TPgSuperuser::Value(const QString& sql) {
    if (!Connected()) return QString();
    const TResult result(PQexec(mConn.get(), sql.toUtf8().constData()), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        mError = QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed();
        return QString();
    }
    if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0 || PQgetisnull(result.get(), 0, 0))
        return QString();
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

bool TPgSuperuser::RunScript(const QString& script) {
    if (!Exec(QStringLiteral("begin"))) return false;
    bool ok = true;
    for (const QString& batch : SplitSQLBatches(script)) {
        ok = Exec(batch);
        if (!ok) break;
    }
    if (ok && Exec(QStringLiteral("commit"))) return true;
    const QString error = mError;
    Exec(QStringLiteral("rollback"));
    mError = error;
    return false;
}

bool TPgSuperuser::CreateRoles(const TZelDatabaseLogins& logins) {
    const QString script = CreateRolesScript(logins);
    if (script.isEmpty()) {
        mError = QStringLiteral("cannot compute the password verifiers");
        return false;
    }
    // Installations on one server take turns; a concurrent change of the
    // same role by someone else ("tuple concurrently updated") is retried.
    const QString locked = QStringLiteral("select pg_advisory_xact_lock(hashtext('lokra-db roles'));\nGo\n") + script;
    for (int attempt = 1;; ++attempt) {
        if (RunScript(locked)) return true;
        if (attempt == 5 || !mError.contains(QLatin1String("concurrently"))) return false;
        QThread::msleep(100 * attempt);
    }
}

bool TPgSuperuser::DatabaseExists(const QString& database) {
    return Value(QStringLiteral("select count(*) from pg_database where datname = ") + literal(database)) ==
           QLatin1String("1");
}

bool TPgSuperuser::CreateDatabase(const QString& database, const QString& owner, bool& created) {
    created = false;
    if (DatabaseExists(database)) return true;
    if (Exec(CreateDatabaseStatement(database, owner))) {
        created = true;
        return true;
    }
    // Created meanwhile by someone else.
    return DatabaseExists(database);
}

bool TPgSuperuser::DropDatabase(const QString& database) {
    return Exec(QStringLiteral("drop database if exists %1 with (force)").arg(QuoteSQLIdentifier(database)));
}
