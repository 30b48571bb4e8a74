#pragma once
// A superuser session through libpq, reached the way libpq reaches a server
// by default: PGHOST, PGPORT, PGUSER (and PGPASSWORD or ~/.pgpass when the
// server asks for a password). Creating roles and databases needs it.
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"

#include <QString>

#include <memory>

struct pg_conn;

class TPgSuperuser {
public:
    // Connected to `database` (the maintenance database by default).
    explicit TPgSuperuser(const QString& database = QStringLiteral("postgres"));
    ~TPgSuperuser();
    TPgSuperuser(const TPgSuperuser&) = delete;
    TPgSuperuser& operator=(const TPgSuperuser&) = delete;

    bool Connected() const;
    // The last failure, as the server or libpq put it.
    const QString& Error() const { return mError; }

    bool Exec(const QString& sql);
    // The batches of a script ("Go" lines) in one transaction, rolled back
    // at the first that fails.
    bool RunScript(const QString& script);
    // The first value of the first row; a null string for NULL, no row or a failure.
    QString Value(const QString& sql);

    // The login roles of the installation, their passwords set to the
    // installation's; safe to run while another installation does the same.
    bool CreateRoles(const TZelDatabaseLogins& logins);
    bool DatabaseExists(const QString& database);
    // Creates the database owned by `owner` unless it exists; `created`
    // tells which.
    bool CreateDatabase(const QString& database, const QString& owner, bool& created);
    bool DropDatabase(const QString& database);

private:
    std::unique_ptr<pg_conn, void (*)(pg_conn*)> mConn;
    QString mError;
};
