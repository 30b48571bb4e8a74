#pragma once
// A libpq connection, closed when the object goes. What the parameters leave
// empty libpq takes from its environment as it always does (PGHOST, PGPORT,
// PGUSER, PGPASSWORD or PGPASSFILE), so a connection without a user and a
// password is the environment's superuser, however the server authenticates it.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct pg_conn;

// Empty values are libpq's defaults.
struct TPgConnectionParameters {
    QString Database = {};
    QString Host = {};
    QString Port = {};
    QString User = {};
    QString Password = {};
    QString ApplicationName = {};
};

class TPgConnection {
public:
    explicit TPgConnection(const TPgConnectionParameters& parameters);
    ~TPgConnection();
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    bool Connected() const;
    // The last failure, as the server or libpq put it.
    const QString& Error() const { return mError; }
    // For what only libpq itself does (COPY).
    pg_conn* Handle() const { return mConn.get(); }

    // One statement, or several without a result; false with Error() on failure.
    bool Exec(const QString& sql);
    // Every row of the result, NULL values as null strings; nullopt on failure.
    std::optional<QList<QStringList>> Rows(const QString& sql);
    // The first row (empty without one); nullopt on failure.
    std::optional<QStringList> Row(const QString& sql);
    // The first value of the first row; a null string for NULL, no row or a failure.
    QString Value(const QString& sql);
    // The batches of a script ("Go" lines) in one transaction, rolled back
    // at the first that fails.
    bool RunScript(const QString& script);

protected:
    // A failure found before anything reached the server.
    bool Fail(const QString& error) {
        mError = error;
        return false;
    }

private:
    std::unique_ptr<pg_conn, void (*)(pg_conn*)> mConn;
    QString mError;
};

// A text as an SQL literal: 'it''s'.
QString PgLiteral(const QString& text);
