#pragma once
// libpq's connection and result, freed when their owner goes.
#include <libpq-fe.h>

#include <memory>

struct TZelPGConnectionClose {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct TZelPGResultClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using TZelPGConnection = std::unique_ptr<PGconn, TZelPGConnectionClose>;
using TZelPGResult = std::unique_ptr<PGresult, TZelPGResultClear>;
