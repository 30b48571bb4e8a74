#pragma once
// The native back end (switch "ado"): libpq straight to the server, results
// read whole into memory in PostgreSQL's binary form and served by the
// prefetch query machinery. Its data-source text is "server:database": the
// server a host name or address, optionally with ",port" (as a server name
// is written with its port), either part may be empty (libpq's defaults).
// The session gets the options of the default back end, so statements
// behave the same on both. Like the ODBC back ends it has an alternate
// connection and transactions on either connection.
#include "Zel/Database/ZelDatabase.h"
#include "Zel/Database/ZelPGHandles.h"

#include <memory>

// What a query of this back end needs of its connection.
class IZelDatabaseADOInternal {
public:
    virtual ~IZelDatabaseADOInternal() = default;
    // The selected connection, ready for a statement: a lost connection is
    // opened again when the rules allow it (TZelDatabase::PrepareConnection),
    // and with autocommit off a transaction is begun. Null when there is none.
    virtual PGconn* GetConn() = 0;
    virtual bool GetCurrentUseNullIntegers() = 0;
    virtual bool GetCurrentUseNullDoubles() = 0;
    // A statement on the selected connection failed (fails its transaction;
    // a connection libpq found broken is noted lost).
    virtual void StatementFailed() = 0;
};

class TZelDatabaseADO : public TZelDatabase,
                        public IZelDatabaseADOInternal,
                        public std::enable_shared_from_this<TZelDatabaseADO> {
public:
    bool MakeDatabaseConnection(const QString& dsn, const QString& login, const QString& password) override;
    // Closes the standard connection, and the alternate one with it.
    void CloseDatabaseConnection() override;
    bool MakeAlternateDatabaseConnection(const QString& dsn, const QString& login, const QString& password) override;
    bool SetAlternateConnectionAutoCommit(bool autoCommitOn) override;
    bool CommitAlternateConnection() override;
    bool RollbackAlternateConnection() override;
    void CloseAlternateDatabaseConnection() override;
    void SelectDatabaseConnection(bool alternate) override { mAlternateSelected = alternate; }
    bool AlternateConnectionSelected() const override { return mAlternateSelected; }
    bool BeginTransaction(bool alternate) override;
    bool EndTransaction(bool alternate, bool commit) override;
    IZelDatabaseQueryPtr CreateNewQuery(bool needResultSet) override;
    IZelDatabaseProcedurePtr CreateNewProcedure(bool needResultSet) override;

    PGconn* GetConn() override;
    bool GetCurrentUseNullIntegers() override { return CurrentUseNullIntegers(); }
    bool GetCurrentUseNullDoubles() override { return CurrentUseNullDoubles(); }
    void StatementFailed() override;

    // The keywords and values libpq connects with, for a data-source text, login and password.
    static std::vector<std::pair<QByteArray, QByteArray>> ConnectionParameters(const QString& dsn, const QString& login,
                                                                               const QString& password);

protected:
    bool ReConnectConnection(bool alternate) override;
    // Reads what the server sent meanwhile, without waiting: a session it ended shows.
    bool ConnectionAnswers(bool alternate) override;

private:
    struct TConnection {
        TZelPGConnection Conn;
        bool AutoCommit = true;
        bool AutoCommitOffByCaller = false;  // SetAlternateConnectionAutoCommit, not a transaction guard
        QString DSN, Login, Password;        // what it was opened with, to open it again
    };
    TConnection& connection(bool alternate) { return alternate ? mAlternate : mStandard; }
    // Opens a connection with what it will be opened with again after a loss.
    bool open(bool alternate, const QString& dsn, const QString& login, const QString& password);
    bool connect(TConnection& connection);
    // Runs a command of the connection itself (begin, commit, rollback).
    bool command(TConnection& connection, const char* sql, const char* expectedTag = nullptr);
    bool endTransaction(TConnection& connection, bool commit);
    bool setAutoCommit(TConnection& connection, bool autoCommitOn);
    std::shared_ptr<IZelDatabaseADOInternal> internal();

    TConnection mStandard;
    TConnection mAlternate;
    bool mAlternateSelected = false;
};

// "ZelDatabaseADO error: " + text (ZelDatabaseErrorLog.h).
void ReportADOError(const QString& text);
// What a failed statement reports: the statement, then the server's SQLSTATE and message.
void ReportADOResult(const PGresult* result, PGconn* conn, const QString& sql);
