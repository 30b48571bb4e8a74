#pragma once
// This thread's back end (the one the command line chooses), connected to
// the product database as the program connects to it; closed and freed at
// the end.
#include "LokraAdmin/Database/LokraDatabaseStructureUpgrader.h"

#include <QString>

class TLokraDbConnection {
public:
    // Says so on stderr when it cannot connect.
    explicit TLokraDbConnection(const QString& dsn);
    ~TLokraDbConnection();
    TLokraDbConnection(const TLokraDbConnection&) = delete;
    TLokraDbConnection& operator=(const TLokraDbConnection&) = delete;

    bool Connected() const { return mConnected; }

private:
    bool mConnected = false;
};

// The back end alone, for work on connections of its own.
class TLokraDbBackEnd {
public:
    TLokraDbBackEnd();
    ~TLokraDbBackEnd();
    TLokraDbBackEnd(const TLokraDbBackEnd&) = delete;
    TLokraDbBackEnd& operator=(const TLokraDbBackEnd&) = delete;

    bool Created() const { return mCreated; }

private:
    bool mCreated = false;
};

// The upgrader of the product structure on the data source, with the system
// login, as the program creates it at start.
std::unique_ptr<TDatabaseStructureUpgraderLokra> CreateProductUpgrader(const QString& dsn);
