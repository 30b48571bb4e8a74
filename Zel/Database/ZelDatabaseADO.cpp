/*
 * Implements the PostgreSQL back end over libpq, with a standard and an alternate connection. Each
 * connection keeps its DSN, login and password, so connect can open it again after a loss with the
 * same parameters and session options. Statements get their libpq connection from GetConn. GetConn
 * first records a break it finds, lets the base PrepareConnection check or reopen the connection,
 * and sends begin when autocommit is off. Transactions are plain begin, commit and rollback
 * commands. Failures go to the thread's database error reporting and come back as false.
 */
#include "Zel/Database/ZelDatabaseADO.h"

#include "Zel/Core/ZelProgram.h"
#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Database/ZelDatabaseErrorLog.h"
#include "Zel/Database/ZelDatabaseQueryADO.h"
#include "Zel/Database/ZelPostgreSQLSession.h"

namespace {
// The server's notices (a dropped object that did not exist, ...) are not errors.
void dropNotice(void*, const char*) {}

// All session statements are sent in one PQexec. Any other status, a null result included, is
// reported and fails the connect.
bool applySessionOptions(PGconn* conn) {
    const TZelPGResult result(PQexec(conn, PostgreSQLSessionOptions(true).toUtf8().constData()));
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) return true;
    ReportADOResult(result.get(), conn, QString());
    return false;
}

// Trimmed because libpq ends its messages with a newline.
QString errorText(PGconn* conn) { return QString::fromUtf8(PQerrorMessage(conn)).trimmed(); }
}  // namespace

void ReportADOError(const QString& text) { ReportDatabaseError(QStringLiteral("ZelDatabaseADO error: "), text); }

// Writes nothing while errors are hidden. SQLSTATE appears only when the result carries one. With
// a null result or an empty result message, the connection's message is used instead.
void ReportADOResult(const PGresult* result, PGconn* conn, const QString& sql) {
    if (!DatabaseErrorsShown()) return;
    ReportADOError(QStringLiteral("SQL=\"%1\"").arg(sql));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state) ReportADOError(QStringLiteral("State=\"%1\"").arg(QString::fromLatin1(state)));
    const QString message = result && *PQresultErrorMessage(result)
                                ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed()
                                : errorText(conn);
    ReportADOError(QStringLiteral("Error=\"%1\"").arg(message));
}

// The DSN has the form server[,port][:database]; the first colon splits off the database. Example:
// "db1,5433:sales" gives host db1, port 5433 and dbname sales, while "db1" gives only host. Empty
// values are left out, so libpq's defaults apply.
std::vector<std::pair<QByteArray, QByteArray>> TZelDatabaseADO::ConnectionParameters(const QString& dsn,
                                                                                     const QString& login,
                                                                                     const QString& password) {
    const qsizetype colon = dsn.indexOf(u':');
    const QString server = colon < 0 ? dsn : dsn.left(colon);
    const QString database = colon < 0 ? QString() : dsn.mid(colon + 1);
    const qsizetype comma = server.indexOf(u',');
    std::vector<std::pair<QByteArray, QByteArray>> parameters;
    const auto add = [&](const char* keyword, const QString& value) {
        if (!value.isEmpty()) parameters.emplace_back(keyword, value.toUtf8());
    };
    add("host", comma < 0 ? server : server.left(comma));
    add("port", comma < 0 ? QString() : server.mid(comma + 1));
    add("dbname", database);
    add("user", login);
    add("password", password);
    add("client_encoding", QStringLiteral("UTF8"));
    add("application_name", GetProgramName());
    add("connect_timeout", QString::number(ZelDatabaseConnectTimeout()));
    return parameters;
}

bool TZelDatabaseADO::connect(TConnection& connection) {
    const auto parameters = ConnectionParameters(connection.DSN, connection.Login, connection.Password);
    // libpq expects keyword and value arrays closed by a null. The pointers refer into parameters,
    // which lives until the end of this method.
    std::vector<const char*> keywords, values;
    for (const auto& [keyword, value] : parameters) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // An expand_dbname of 0 keeps a dbname that looks like a connection string from being parsed
    // as one.
    connection.Conn.reset(PQconnectdbParams(keywords.data(), values.data(), 0));
    // A reconnect also starts with autocommit on, whatever the connection had before the loss.
    connection.AutoCommit = true;
    PGconn* conn = connection.Conn.get();
    if (conn && PQstatus(conn) == CONNECTION_OK) {
        PQsetNoticeProcessor(conn, dropNotice, nullptr);
        if (applySessionOptions(conn)) return true;
    } else {
        ReportADOError(QStringLiteral("Kan inte ansluta till databasen"));
        // libpq's message names the server and the reason, never the password.
        ReportADOError(conn ? errorText(conn) : QStringLiteral("libpq har slut på minne"));
    }
    // A connection that opened but failed its session options is dropped, so Conn is null after
    // every failure.
    connection.Conn.reset();
    return false;
}

bool TZelDatabaseADO::open(bool alternate, const QString& dsn, const QString& login, const QString& password) {
    // The credentials are stored before connecting, so ReConnectConnection can reuse them later.
    TConnection& c = connection(alternate);
    c.DSN = dsn;
    c.Login = login;
    c.Password = password;
    c.AutoCommitOffByCaller = false;
    if (!connect(c)) return false;
    // Health starts only on success; after a failure the connection stays closed for
    // PrepareConnection.
    ConnectionOpened(alternate);
    return true;
}

bool TZelDatabaseADO::MakeDatabaseConnection(const QString& dsn, const QString& login, const QString& password) {
    // Closing the standard connection also closes the alternate one.
    CloseDatabaseConnection();
    return open(false, dsn, login, password);
}

void TZelDatabaseADO::CloseDatabaseConnection() {
    CloseAlternateDatabaseConnection();
    TransactionConnectionClosed(false);
    ConnectionClosed(false);
    // The transaction and health are updated before the libpq connection is freed.
    mStandard.Conn.reset();
}

bool TZelDatabaseADO::MakeAlternateDatabaseConnection(const QString& dsn, const QString& login,
                                                      const QString& password) {
    CloseAlternateDatabaseConnection();
    return open(true, dsn, login, password);
}

void TZelDatabaseADO::CloseAlternateDatabaseConnection() {
    TransactionConnectionClosed(true);
    ConnectionClosed(true);
    mAlternate.Conn.reset();
    // After the alternate connection closes, statements go to the standard one.
    mAlternateSelected = false;
}

bool TZelDatabaseADO::ReConnectConnection(bool alternate) {
    // With autocommit off the connection's work is one transaction, gone with the connection.
    TConnection& c = connection(alternate);
    // Refused while the caller keeps autocommit off on this connection.
    return !c.AutoCommitOffByCaller && connect(c);
}

// A missing connection counts as not answering.
bool TZelDatabaseADO::ConnectionAnswers(bool alternate) {
    PGconn* conn = connection(alternate).Conn.get();
    if (!conn) return false;
    // The server's last word (the message of a session it ended) is read and
    // parsed first; the end of the connection shows at the next read.
    for (int read = 0; read < 2; ++read) {
        // PQconsumeInput returns 0 when reading fails; PQisBusy parses what was read.
        if (PQconsumeInput(conn) != 1) return false;
        PQisBusy(conn);
    }
    return PQstatus(conn) == CONNECTION_OK;
}

// Acts on the selected connection. A statement that failed on a connection libpq reports as bad is
// taken as a loss in which the statement may have run.
void TZelDatabaseADO::StatementFailed() {
    TransactionStatementFailed(mAlternateSelected);
    PGconn* conn = connection(mAlternateSelected).Conn.get();
    if (conn && PQstatus(conn) == CONNECTION_BAD) ConnectionLost(mAlternateSelected);
}

bool TZelDatabaseADO::command(TConnection& connection, const char* sql, const char* expectedTag) {
    PGconn* conn = connection.Conn.get();
    if (!conn) return false;
    const TZelPGResult result(PQexec(conn, sql));
    // With expectedTag given, success also needs that command tag. A commit of a failed
    // transaction returns COMMAND_OK with the tag ROLLBACK, and this check catches it.
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK &&
        (!expectedTag || qstrcmp(PQcmdStatus(result.get()), expectedTag) == 0))
        return true;
    // A commit of a transaction in which a statement failed ends as a rollback.
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        ReportADOError(
            QStringLiteral("%1 misslyckades: transaktionen rullades tillbaka").arg(QString::fromLatin1(sql)));
    else ReportADOResult(result.get(), conn, QString::fromLatin1(sql));
    return false;
}

PGconn* TZelDatabaseADO::GetConn() {
    TConnection& selected = connection(mAlternateSelected);
    // Found broken by a command of the connection itself (a begin, ...) rather than a statement.
    if (PGconn* conn = selected.Conn.get();
        conn && PQstatus(conn) == CONNECTION_BAD && !ConnectionIsLost(mAlternateSelected))
        ConnectionLost(mAlternateSelected, false);
    if (!PrepareConnection(mAlternateSelected)) return nullptr;
    PGconn* conn = selected.Conn.get();
    if (!conn) {
        ReportADOError(QStringLiteral("Ingen förbindelse med databasen"));
        return nullptr;
    }
    // With autocommit off and no server transaction open, begin is sent first, so statements run
    // in one transaction until it is committed or rolled back.
    if (!selected.AutoCommit && PQtransactionStatus(conn) == PQTRANS_IDLE && !command(selected, "begin"))
        return nullptr;
    return conn;
}

bool TZelDatabaseADO::endTransaction(TConnection& connection, bool commit) {
    PGconn* conn = connection.Conn.get();
    if (!conn) return false;
    // IDLE means begin was never sent, so there is nothing to commit or roll back.
    if (PQtransactionStatus(conn) == PQTRANS_IDLE) return true;  // nothing ran since it began
    if (!commit) return command(connection, "rollback");
    if (command(connection, "commit", "COMMIT")) return true;
    // After a failed commit the rollback runs only if the server still holds a transaction; the
    // result stays false.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE) command(connection, "rollback");
    return false;
}

bool TZelDatabaseADO::setAutoCommit(TConnection& connection, bool autoCommitOn) {
    if (!connection.Conn) return false;
    // As with ODBC, turning autocommit on commits what is open.
    const bool ended = !autoCommitOn || endTransaction(connection, true);
    connection.AutoCommit = autoCommitOn;
    return ended;
}

bool TZelDatabaseADO::SetAlternateConnectionAutoCommit(bool autoCommitOn) {
    // Recorded so ReConnectConnection refuses this connection while autocommit is off.
    mAlternate.AutoCommitOffByCaller = !autoCommitOn;
    return setAutoCommit(mAlternate, autoCommitOn);
}

bool TZelDatabaseADO::CommitAlternateConnection() { return endTransaction(mAlternate, true); }

bool TZelDatabaseADO::RollbackAlternateConnection() { return endTransaction(mAlternate, false); }

bool TZelDatabaseADO::BeginTransaction(bool alternate) {
    TConnection& c = connection(alternate);
    if (!c.Conn) return false;
    c.AutoCommit = false;
    // Sends no second begin while a server transaction is already open.
    return PQtransactionStatus(c.Conn.get()) != PQTRANS_IDLE || command(c, "begin");
}

bool TZelDatabaseADO::EndTransaction(bool alternate, bool commit) {
    TConnection& c = connection(alternate);
    const bool ended = endTransaction(c, commit);
    // Autocommit is back on whether or not the end succeeded.
    c.AutoCommit = true;
    return ended;
}

std::shared_ptr<IZelDatabaseADOInternal> TZelDatabaseADO::internal() {
    // The aliasing pointer shares ownership of the whole back end. shared_from_this requires the
    // back end to be owned by a shared_ptr.
    return std::shared_ptr<IZelDatabaseADOInternal>(shared_from_this(), this);
}

IZelDatabaseQueryPtr TZelDatabaseADO::CreateNewQuery(bool needResultSet) {
    // Each query holds the back end through internal, which keeps the back end alive while the
    // query lives.
    return std::make_shared<TZelDatabaseQueryADO>(internal(), needResultSet);
}

IZelDatabaseProcedurePtr TZelDatabaseADO::CreateNewProcedure(bool needResultSet) {
    return std::make_shared<TZelDatabaseProcedureADO>(internal(), needResultSet);
}
