#pragma once
// A libpq connection to one of the demo's databases, for writing rows with
// COPY. The login's password goes to libpq as a parameter and nowhere else.
#include "LokraAdmin/Tools/lokra-db/DemoDataSource.h"
#include "LokraAdmin/Tools/lokra-db/DemoTable.h"
#include "LokraAdmin/Tools/lokra-db/PgConnection.h"

#include <optional>

class TLokraDemoConnection {
public:
    TLokraDemoConnection(const TLokraDemoDataSource& source, const QString& login, const QString& password);

    bool Connected() const;
    const QString& Error() const { return mError; }
    QString Database() const;

    bool Exec(const QString& sql);
    // The first value of the first row (a null string for NULL); nullopt on failure.
    std::optional<QString> Value(const QString& sql);
    bool Copy(const TLokraDemoTable& table);

private:
    bool failed(const QString& what);

    TPgConnection mConnection;
    QString mError;
};

// Begins a transaction; rolls it back at the end unless committed.
class TLokraDemoTransaction {
public:
    explicit TLokraDemoTransaction(TLokraDemoConnection& connection);
    ~TLokraDemoTransaction();
    TLokraDemoTransaction(const TLokraDemoTransaction&) = delete;
    TLokraDemoTransaction& operator=(const TLokraDemoTransaction&) = delete;
    bool Started() const { return mStarted; }
    bool Commit();

private:
    TLokraDemoConnection& mConnection;
    bool mStarted;
    bool mDone = false;
};
