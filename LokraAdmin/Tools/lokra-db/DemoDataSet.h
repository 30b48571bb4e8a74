#pragma once
// The whole demo data set of both databases, made in memory from a scale and
// a seed: the same options give the same rows, byte for byte.
#include "LokraAdmin/Tools/lokra-db/DemoDevices.h"
#include "LokraAdmin/Tools/lokra-db/DemoTableSet.h"

#include <QDate>

#include <cstdint>

struct TLokraDemoOptions {
    int Scale = 1;
    std::uint64_t Seed = 1;
    QDate Today;  // the day the data is made for; dates lie before it
    TLokraDemoAccount Account;
};

struct TLokraDemoDataSet {
    TLokraDemoTableSet Product;
    TLokraDemoTableSet Kvarn;
};

TLokraDemoDataSet BuildLokraDemoDataSet(const TLokraDemoOptions& options);
