#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <libpq-fe.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {
QString environment(const char* name, const QString& fallback = QString()) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// A literal for SQL text built here (names and the password are the fixture's own).
QString literal(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}
}  // namespace

// A libpq connection as the superuser.
class TTestDatabase::TConnection {
public:
    explicit TConnection(const QString& database) {
        if (qEnvironmentVariableIsEmpty("PGHOST"))
            throw std::runtime_error("no database server: run scripts/dev-db start and eval \"$(scripts/dev-db env)\"");
        const QByteArray info = QStringLiteral("dbname=%1").arg(database).toUtf8();
        mConn = PQconnectdb(info.constData());
        if (PQstatus(mConn) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(mConn);
            PQfinish(mConn);
            throw std::runtime_error("cannot connect to the test server: " + message);
        }
    }
    ~TConnection() { PQfinish(mConn); }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    QString Run(const QString& sql) const {
        PGresult* result = PQexec(mConn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error(message + "in: " + sql.toStdString());
        }
        QString value;
        if (status == PGRES_TUPLES_OK && PQntuples(result) > 0 && PQnfields(result) > 0 && !PQgetisnull(result, 0, 0))
            value = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
        return value;
    }

private:
    PGconn* mConn = nullptr;
};

QString TTestDatabase::Login() { return QStringLiteral("lokra_test"); }

QString TTestDatabase::Password() { return environment("LOKRA_TEST_PASSWORD", QStringLiteral("lokra;test=pw}")); }

QString TTestDatabase::Server() { return QStringLiteral("127.0.0.1:") + environment("PGPORT", QStringLiteral("5432")); }

TTestDatabase::TTestDatabase(const QString& suite, const QString& setupSql) {
    static std::atomic<int> counter{0};
    mName = QStringLiteral("lokra_test_%1_%2_%3")
                .arg(suite.toLower())
                .arg(QCoreApplication::applicationPid())
                .arg(counter++);
    TConnection admin(QStringLiteral("postgres"));
    // Several test programs may create the role at once: the loser of the race goes on.
    admin.Run(QStringLiteral("do $$ begin create role %1 login; exception when duplicate_object or unique_violation "
                             "then null; end $$")
                  .arg(Login()));
    for (int attempt = 0;; ++attempt) {
        try {
            admin.Run(QStringLiteral("alter role %1 password %2").arg(Login(), literal(Password())));
            break;
        } catch (const std::runtime_error&) {  // "tuple concurrently updated"
            if (attempt == 10) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    admin.Run(QStringLiteral("create database %1 owner %2 template template0 encoding 'UTF8'").arg(mName, Login()));
    mConnection = std::make_unique<TConnection>(mName);
    if (!setupSql.isEmpty()) Execute(setupSql);
}

TTestDatabase::~TTestDatabase() {
    mConnection.reset();
    try {
        TConnection(QStringLiteral("postgres")).Run(QStringLiteral("drop database if exists %1 with (force)").arg(mName));
    } catch (const std::exception&) {
        // The server went away: nothing left to drop.
    }
}

QString TTestDatabase::DSN() const {
    return QStringLiteral("Driver={%1};Servername=127.0.0.1;Port=%2;Database=%3")
        .arg(QStringLiteral("PostgreSQL Unicode"), environment("PGPORT", QStringLiteral("5432")), mName);
}

void TTestDatabase::Execute(const QString& sql) const {
    mConnection->Run(QStringLiteral("set role %1; ").arg(Login()) + sql + QStringLiteral("; reset role"));
}

QString TTestDatabase::Value(const QString& sql) const { return mConnection->Run(sql); }

TTestBackEnd::TTestBackEnd(TZelDatabaseConnectionType type) {
    if (!CreateZelDatabase(type)) throw std::runtime_error("cannot create the back end");
}

TTestBackEnd::TTestBackEnd(const TTestDatabase& database, TZelDatabaseConnectionType type) : TTestBackEnd(type) {
    mConnected = MakeDatabaseConnection(database.DSN(), TTestDatabase::Login(), TTestDatabase::Password());
}

TTestBackEnd::~TTestBackEnd() {
    CloseDatabaseConnection();
    FreeZelDatabase();
}
