#pragma once
// Running one statement through libpq. Inside a transaction the statement
// runs behind a savepoint, sent with it in one round trip: a statement that
// fails is undone alone and the transaction goes on, as it does through the
// ODBC driver (the failure still fails the transaction's guard, which rolls
// back). Without a transaction the statement runs as it is.
#include "Zel/Database/ZelPGHandles.h"

#include <QByteArray>

#include <vector>

struct TZelPGParameters {
    std::vector<Oid> Types;
    std::vector<const char*> Values;  // null for NULL
    std::vector<int> Lengths;
    std::vector<int> Formats;  // 0 text, 1 binary
    int Count() const { return int(Values.size()); }
};

// One statement with its parameters and binary results. Null when nothing
// could be sent (PQerrorMessage tells why).
TZelPGResult RunPGStatement(PGconn* conn, const QByteArray& sql, const TZelPGParameters& parameters = {});
// A batch of statements separated by ";", with text results: the last statement's.
TZelPGResult RunPGBatch(PGconn* conn, const QByteArray& sql);
