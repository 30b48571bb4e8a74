/*
 * Creates uniquely named PostgreSQL test databases through a superuser connection, each owned by a
 * given login and optionally copied from a template. It keeps a superuser connection for Execute
 * and Value and drops the database on destruction. TTestBackEnd sets up the calling thread's back
 * end as a database's owner and frees it again when destroyed.
 */
#include "tests/support/TestDatabase.h"

#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"
#include "tests/support/TestRoles.h"

#include <QCoreApplication>
#include <QProcess>

#include <atomic>
#include <stdexcept>

namespace {
QString environment(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

[[noreturn]] void fail(const QString& what, const TPgConnection& connection) {
    throw std::runtime_error((what + QStringLiteral(": ") + connection.Error()).toStdString());
}

QString uniqueName(const QString& suite) {
    static std::atomic<int> counter{0};
    // Lower-cased suite, process id, then a counter: suite "Review" in process 4242 gives
    // "lokra_test_review_4242_0", then "..._1", so names never repeat.
    return QStringLiteral("lokra_test_%1_%2_%3")
        .arg(suite.toLower())
        .arg(QCoreApplication::applicationPid())
        .arg(counter++);
}
}  // namespace

QString TTestDatabase::Password() { return environment("LOKRA_TEST_PASSWORD", QStringLiteral("lokra;test=pw}")); }

QString TTestDatabase::Server() { return QStringLiteral("127.0.0.1:") + environment("PGPORT", QStringLiteral("5432")); }

TTestDatabase::TTestDatabase(const QString& suite, const QString& setupSql)
    : TTestDatabase(suite, TTestLogin{Login(), Password()}) {
    if (!setupSql.isEmpty()) Execute(setupSql);
}

TTestDatabase::TTestDatabase(const QString& suite, const TTestLogin& owner, const QString& from)
    : mName(uniqueName(suite)), mOwner(owner) {
    if (const QString& error = EnsureTestRoles(); !error.isEmpty()) throw std::runtime_error(error.toStdString());
    TPgSuperuser admin;
    const QString create =
        from.isEmpty() ? CreateDatabaseStatement(mName, owner.Name)
                       : QStringLiteral("create database %1 owner %2 template %3")
                             .arg(QuoteSQLIdentifier(mName), QuoteSQLIdentifier(owner.Name), QuoteSQLIdentifier(from));
    if (!admin.Exec(create)) fail(QStringLiteral("cannot create the test database ") + mName, admin);
    mConnection = std::make_unique<TPgSuperuser>(mName);
    if (!mConnection->Connected()) {
        // The database just created is dropped before throwing, so a failed connection leaves
        // nothing behind.
        admin.DropDatabase(mName);
        fail(QStringLiteral("cannot connect to the test database ") + mName, *mConnection);
    }
}

TTestDatabase::~TTestDatabase() {
    // The connection closes first, as PostgreSQL will not drop a database that still has sessions.
    mConnection.reset();
    // When the server went away there is nothing left to drop.
    TPgSuperuser().DropDatabase(mName);
}

QString TTestDatabase::DSN() const { return TestDSN(mName); }

void TTestDatabase::Execute(const QString& sql) const {
    // Set role and reset role around the statements make the objects they create belong to the
    // owner.
    const QString asOwner = QStringLiteral("set role %1; ").arg(QuoteSQLIdentifier(mOwner.Name)) + sql +
                            QStringLiteral("; reset role");
    if (!mConnection->Exec(asOwner)) fail(sql, *mConnection);
}

QString TTestDatabase::Value(const QString& sql) const {
    const std::optional<QStringList> row = mConnection->Row(sql);
    if (!row) fail(sql, *mConnection);
    // No rows yields an empty string; a failed query throws with the server's error.
    return row->isEmpty() ? QString() : row->first();
}

QString TTestDatabase::Schema() const {
    QProcess dump;
    dump.start(environment("LOKRA_PGBIN", QStringLiteral("/usr/lib/postgresql/15/bin")) + QStringLiteral("/pg_dump"),
               {QStringLiteral("--schema-only"), QStringLiteral("--dbname=") + mName});
    // Failure or a 60-second timeout is returned as text, not thrown.
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0)
        return QStringLiteral("pg_dump failed: ") + QString::fromUtf8(dump.readAllStandardError());
    QStringList lines = QString::fromUtf8(dump.readAllStandardOutput()).split(u'\n');
    // A fresh random key guards each dump.
    lines.removeIf([](const QString& line) {
        return line.startsWith(QLatin1String("\\restrict")) || line.startsWith(QLatin1String("\\unrestrict"));
    });
    // With those lines dropped, dumps of databases with the same structure compare equal as text.
    return lines.join(u'\n');
}

QString TestDSN(const QString& database) {
    return QStringLiteral("Driver={PostgreSQL Unicode};Servername=127.0.0.1;Port=%1;Database=%2")
        .arg(environment("PGPORT", QStringLiteral("5432")), database);
}

TTestBackEnd::TTestBackEnd(TZelDatabaseConnectionType type) {
    if (!CreateZelDatabase(type)) throw std::runtime_error("cannot create the back end");
}

TTestBackEnd::TTestBackEnd(const TTestDatabase& database, TZelDatabaseConnectionType type)
    : TTestBackEnd(database.DSN(), database.Owner(), type) {}

TTestBackEnd::TTestBackEnd(const QString& dsn, const TTestLogin& login, TZelDatabaseConnectionType type)
    : TTestBackEnd(type) {
    mConnected = MakeDatabaseConnection(dsn, login.Name, login.Password);
}

TTestBackEnd::TTestBackEnd(const TTestDatabase& database, std::shared_ptr<TZelDatabase> backEnd) {
    // Installs the given back end, such as a counting one, instead of creating a new one.
    if (!UseZelDatabase(std::move(backEnd))) throw std::runtime_error("cannot set the back end");
    mConnected = MakeDatabaseConnection(database.DSN(), database.Owner().Name, database.Owner().Password);
}

bool TTestBackEnd::ConnectAlternate(const TTestDatabase& database) {
    mAlternate = MakeAlternateDatabaseConnection(database.DSN(), database.Owner().Name, database.Owner().Password);
    return mAlternate;
}

TTestBackEnd::~TTestBackEnd() {
    // Closes in reverse order: the alternate only if it connected, then the standard connection,
    // then the back end.
    if (mAlternate) CloseAlternateDatabaseConnection();
    CloseDatabaseConnection();
    FreeZelDatabase();
}
