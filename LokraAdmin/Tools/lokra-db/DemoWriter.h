#pragma once
// Writes a demo data set into the product database and the back-office
// database: both must be installed (the product at its newest structure) and
// hold none of the demo's rows, unless `replace` clears those tables first.
// Each database is written in one transaction with COPY; the key counters
// are set past the keys written, and both commit only when both are written.
#include "LokraAdmin/Tools/lokra-db/DemoConnection.h"
#include "LokraAdmin/Tools/lokra-db/DemoDataSet.h"

class TLokraDemoWriter {
public:
    TLokraDemoWriter(TLokraDemoConnection& product, TLokraDemoConnection& kvarn) : mProduct(product), mKvarn(kvarn) {}

    // Checks before anything is made: structure, and emptiness unless replacing.
    bool Check(bool replace);
    bool Write(const TLokraDemoDataSet& data, bool replace);
    const QString& Error() const { return mError; }

    // The tables of each database the demo fills, and so clears.
    static QStringList ProductTables();
    static QStringList KvarnTables();

private:
    bool checkStructure();
    // Tables of the list that hold rows: "Reading (220)".
    std::optional<QStringList> filledTables(TLokraDemoConnection& connection, const QStringList& tables);
    bool clear(TLokraDemoConnection& connection, const QStringList& tables);
    bool copy(TLokraDemoConnection& connection, const TLokraDemoTableSet& tables);
    bool fail(TLokraDemoConnection& connection);
    bool fail(const QString& error);

    TLokraDemoConnection& mProduct;
    TLokraDemoConnection& mKvarn;
    QString mError;
};
