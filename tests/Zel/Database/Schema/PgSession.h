#pragma once
// The superuser's libpq session that administers the project's private
// server for the schema tests (PGHOST, PGPORT and PGUSER from
// `scripts/dev-db env`), and scratch databases on it.
#include <QString>
#include <QStringList>

#include <libpq-fe.h>

#include <memory>
#include <optional>

class TPgSession {
public:
    // The superuser on the socket, connected to `database`.
    static TPgSession Superuser(const QString& database);

    bool Connected() const;
    QString Error() const { return mError; }

    // Runs one statement (or several without a result); false with Error() on failure.
    bool Exec(const QString& sql);
    // The first row of the result, NULL values as null strings; nullopt on failure.
    std::optional<QStringList> Row(const QString& sql);
    // Every row of the result; nullopt on failure.
    std::optional<QList<QStringList>> Rows(const QString& sql);
    // The first value of the first row; a null string for NULL, no row or a failure.
    QString Value(const QString& sql);

    // Runs a script in one transaction, batch by batch as the upgrade does,
    // and rolls it back at the first failing batch (named in Error()).
    bool RunScript(const QString& script);

private:
    explicit TPgSession(const QString& conninfo);
    std::optional<QList<QStringList>> collect(PGresult* result);

    std::shared_ptr<PGconn> mConn;
    QString mError;
};

// A database created for one test suite and dropped at its end.
class TScratchDatabase {
public:
    explicit TScratchDatabase(const QString& purpose, const QString& owner = QString());
    ~TScratchDatabase();
    TScratchDatabase(const TScratchDatabase&) = delete;
    TScratchDatabase& operator=(const TScratchDatabase&) = delete;
    const QString& Name() const { return mName; }
    bool Created() const { return mCreated; }

private:
    QString mName;
    bool mCreated = false;
};
