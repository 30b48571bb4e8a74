#pragma once
// The connection part both ODBC back ends share: the environment, the
// standard and the alternate connection and which of them new statements use.
#include "Zel/Database/ZelDatabase.h"
#include "Zel/Database/ZelODBCHandle.h"
#include "Zel/Database/ZelPostgreSQLSession.h"

#include <memory>

class TZelDatabaseODBCConnection : public TZelDatabase,
                                   public std::enable_shared_from_this<TZelDatabaseODBCConnection> {
public:
    ~TZelDatabaseODBCConnection() override;

    // Connects the standard connection and sets its session options.
    bool MakeDatabaseConnection(const QString& dsn, const QString& login, const QString& password) override;
    // Closes the standard connection, and the alternate one with it (they share the environment).
    void CloseDatabaseConnection() override;
    bool MakeAlternateDatabaseConnection(const QString& dsn, const QString& login, const QString& password) override;
    bool SetAlternateConnectionAutoCommit(bool autoCommitOn) override;
    bool CommitAlternateConnection() override;
    bool RollbackAlternateConnection() override;
    void CloseAlternateDatabaseConnection() override;
    void SelectDatabaseConnection(bool alternate) override;
    bool AlternateConnectionSelected() const override { return mAlternateSelected; }
    bool BeginTransaction(bool alternate) override;
    // Autocommit is on again afterwards; a failed commit is rolled back first,
    // since turning autocommit on would commit what is left.
    bool EndTransaction(bool alternate, bool commit) override;
    // A statement on conn failed: fails the transaction open on that
    // connection, and notes the connection lost when the driver found it dead
    // or the statement's (else the connection's) SQLSTATE says so.
    void NoteFailedStatement(SQLHDBC conn, SQLHSTMT stmt);
    // Before a statement on the selected connection (TZelDatabase::PrepareConnection).
    bool PrepareSelectedConnection() { return PrepareConnection(mAlternateSelected); }

    SQLHENV GetEnv() const { return mEnv.Get(); }
    SQLHDBC GetConn() const { return mAlternateSelected ? mAlternateConn.Get() : mStandardConn.Get(); }
    SQLHDBC GetStandardConn() const { return mStandardConn.Get(); }

protected:
    // The session statements run on every new connection.
    virtual QString ConnectionOptions() const = 0;
    bool ReConnectConnection(bool alternate) override;
    // An empty statement: answered at once by a live server.
    bool ConnectionAnswers(bool alternate) override;
    // Runs statement on conn without a result; reports and returns false on failure.
    bool ExecuteOnConnection(SQLHDBC conn, const QString& statement, bool keysetCursor = false);

private:
    struct TLogin {
        QString DSN, Login, Password;
    };
    // Connects handle (on the environment) and sets the session options.
    bool connectWithOptions(TZelODBCHandle& handle, const TLogin& login);
    bool endAlternateTransaction(SQLSMALLINT completionType);
    SQLHDBC connection(bool alternate) const { return alternate ? mAlternateConn.Get() : mStandardConn.Get(); }
    bool setAutoCommit(SQLHDBC conn, bool autoCommitOn);
    bool endTransaction(SQLHDBC conn, SQLSMALLINT completionType);

    TZelODBCHandle mEnv{SQL_HANDLE_ENV};
    TZelODBCHandle mStandardConn{SQL_HANDLE_DBC};
    TZelODBCHandle mAlternateConn{SQL_HANDLE_DBC};
    bool mAlternateSelected = false;
    TLogin mStandardLogin, mAlternateLogin;  // what each was opened with, to open it again
    bool mAlternateAutoCommitOff = false;
};
