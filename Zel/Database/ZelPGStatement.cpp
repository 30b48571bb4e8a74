/*
 * Runs statements through libpq, wrapping them in a savepoint when a transaction is open.
 * RunPGStatement sends savepoint, statement and release in one pipeline and reads their results in
 * send order. RunPGBatch does the same with separate PQexec calls. Both return the statement's
 * last result.
 */
#include "Zel/Database/ZelPGStatement.h"

namespace {
const char* const savepoint = "savepoint zel_statement";
const char* const release = "release savepoint zel_statement";
const char* const undo = "rollback to savepoint zel_statement";

bool inTransaction(PGconn* conn) { return PQtransactionStatus(conn) == PQTRANS_INTRANS; }

bool send(PGconn* conn, const char* sql, const TZelPGParameters& parameters) {
    // The final 1 asks for every result column in binary form.
    return PQsendQueryParams(conn, sql, parameters.Count(), parameters.Types.data(), parameters.Values.data(),
                             parameters.Lengths.data(), parameters.Formats.data(), 1) == 1;
}

// The results of the query sent first, up to the null that ends them; the last one.
TZelPGResult collect(PGconn* conn) {
    TZelPGResult last;
    while (PGresult* result = PQgetResult(conn)) last.reset(result);
    return last;
}

bool succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

// The result is freed at once and its status is not checked.
void simple(PGconn* conn, const char* sql) { TZelPGResult(PQexec(conn, sql)); }
}  // namespace

TZelPGResult RunPGStatement(PGconn* conn, const QByteArray& sql, const TZelPGParameters& parameters) {
    if (!inTransaction(conn)) return send(conn, sql.constData(), parameters) ? collect(conn) : TZelPGResult();
    // Pipeline mode lets all three queries travel in one round trip.
    if (PQenterPipelineMode(conn) != 1) return TZelPGResult();
    const TZelPGParameters none;
    const bool sent = send(conn, savepoint, none) && send(conn, sql.constData(), parameters) &&
                      send(conn, release, none) && PQpipelineSync(conn) == 1;
    TZelPGResult result;
    if (sent) {
        // Results come in send order. marked and released are held only so that they are freed.
        const TZelPGResult marked = collect(conn);
        result = collect(conn);
        const TZelPGResult released = collect(conn);
        collect(conn);  // the sync
    }
    PQexitPipelineMode(conn);
    // A failed statement leaves the transaction in error. Rolling back to the savepoint clears
    // that, and the release then drops the savepoint.
    if (sent && !succeeded(result.get()) && PQtransactionStatus(conn) == PQTRANS_INERROR) {
        simple(conn, undo);
        simple(conn, release);
    }
    return result;
}

TZelPGResult RunPGBatch(PGconn* conn, const QByteArray& sql) {
    const bool guarded = inTransaction(conn);
    if (guarded) simple(conn, savepoint);
    TZelPGResult result(PQexec(conn, sql.constData()));
    // On failure the savepoint is rolled back to and then released.
    if (guarded) simple(conn, succeeded(result.get()) ? release : undo);
    if (guarded && !succeeded(result.get())) simple(conn, release);
    return result;
}
