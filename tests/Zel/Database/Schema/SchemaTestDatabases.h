#pragma once
// The installed databases the schema tests share, and connections to them
// through the program's own ODBC back end. The server is administered
// (roles, databases) over libpq as the superuser (TPgSuperuser); everything
// the program does goes through the back end. The databases are made on
// first use and dropped when the test program ends.
#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestLog.h"
#include "tests/support/TestRoles.h"

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

// This thread's back end connected to a database as a login, its errors in
// Log; closed and freed at the end. With a second login the alternate
// connection is opened too, as another session.
class TSchemaConnection {
public:
    TSchemaConnection(const QString& database, const QString& login, const QString& password,
                      TZelDatabaseConnectionType type = ctODBCPrefetch);
    ~TSchemaConnection();
    TSchemaConnection(const TSchemaConnection&) = delete;
    TSchemaConnection& operator=(const TSchemaConnection&) = delete;

    bool Connected() const { return mConnected; }
    bool OpenAlternate(const QString& login, const QString& password);
    QString Errors() const { return Log.Lines.join(u'\n'); }

    TTestLog Log;

private:
    TTestBackEnd mBackEnd;
    QString mDatabase;
    bool mConnected = false;
    bool mAlternate = false;
};

// The names of a fresh product database at the newest structure and a
// back-office database (TProductTestDatabases); null strings when they could
// not be made (a test assertion reports it).
const QString& ProductDatabase();
const QString& KvarnDatabase();

// Statements on this thread's current connection; NULL values as null texts.
std::optional<QList<QStringList>> SqlRows(const QString& sql);
QStringList SqlRow(const QString& sql);   // the first row; {"<failed>"} when the statement failed
QString SqlValue(const QString& sql);     // its first value; "<no row>" without one
std::optional<int> SqlColumnCount(const QString& sql);

// Calls a procedure with integer inputs and one integer output, as the key
// counter, lock, existence and rights procedures are; "<failed>" when the call fails.
QString CallInteger(const QString& name, std::initializer_list<std::int32_t> inputs);
// Calls a procedure with integer inputs and no output.
bool CallProcedure(const QString& name, std::initializer_list<std::int32_t> inputs);
// The rows a procedure returns (integer inputs); nullopt when the call fails.
std::optional<QList<QStringList>> ProcedureRows(const QString& name, std::initializer_list<std::int32_t> inputs);

// A call made on another thread with a connection of its own (as the
// product's login), for calls that wait for a lock of this thread's
// transaction.
class TWaitingCall {
public:
    TWaitingCall(const QString& database, std::function<QString()> call);
    ~TWaitingCall();
    TWaitingCall(const TWaitingCall&) = delete;
    TWaitingCall& operator=(const TWaitingCall&) = delete;

    // Whether the call has returned after waiting so long.
    bool DoneWithin(int milliseconds) const;
    // Waits for the call and returns its result.
    QString Result();

private:
    std::atomic<bool> mDone{false};
    QString mResult;
    std::thread mThread;  // last: starts when the rest is ready
};
