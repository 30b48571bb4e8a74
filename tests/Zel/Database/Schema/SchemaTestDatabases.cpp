/*
 * Shares two schema databases across the tests and runs statements and procedures through the
 * program's back end. TSchemaConnection binds a back end to a database for this thread and routes
 * its errors into Log while it lives. SqlRows, SqlValue, SqlColumnCount and the procedure helpers
 * act on whatever connection this thread has at the moment, so they are called while a
 * TSchemaConnection is alive. The databases are built once, on the first call to ProductDatabase
 * or KvarnDatabase. TWaitingCall runs a call on a separate thread with its own connection, so that
 * call can block on a lock held by this thread's transaction.
 */
#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "tests/support/ProductTestDatabases.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

TSchemaConnection::TSchemaConnection(const QString& database, const QString& login, const QString& password,
                                     TZelDatabaseConnectionType type)
    : mBackEnd(type), mDatabase(database) {
    // The log is attached before connecting, so a failed connection leaves its errors in Log. The
    // destructor detaches it again.
    SetZelLogErrors(&Log);
    mConnected = MakeDatabaseConnection(TestDSN(database), login, password);
}

bool TSchemaConnection::OpenAlternate(const QString& login, const QString& password) {
    mAlternate = MakeAlternateDatabaseConnection(TestDSN(mDatabase), login, password);
    return mAlternate;
}

TSchemaConnection::~TSchemaConnection() {
    if (mAlternate) {
        SelectDatabaseConnection(false);
        CloseAlternateDatabaseConnection();
    }
    SetZelLogErrors(nullptr);
}

namespace {
// Made on first use, dropped when the program ends.
const TProductTestDatabases* databases() {
    // The static is made once, even when several threads call at the same time. A construction
    // that throws is reported as a test failure and stored as nullptr, and later calls then return
    // nullptr without trying again.
    static const std::unique_ptr<TProductTestDatabases> made = []() -> std::unique_ptr<TProductTestDatabases> {
        try {
            return std::make_unique<TProductTestDatabases>(QStringLiteral("schema"));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return nullptr;
        }
    }();
    return made.get();
}
}  // namespace

const QString& ProductDatabase() {
    // A second static caches the name, and it stays a null QString when the databases could not be
    // made.
    static const QString name = databases() ? databases()->Product().Name() : QString();
    return name;
}

const QString& KvarnDatabase() {
    static const QString name = databases() ? databases()->Kvarn().Name() : QString();
    return name;
}

namespace {
QList<QStringList> readRows(TZelQuery& query) {
    QList<QStringList> rows;
    for (; !query.EoF(); query.Next()) {
        QStringList row;
        // Fields are numbered from 1 up to and including NumberOfFields.
        for (int i = 1; i <= query.NumberOfFields(); ++i) {
            const IZelDatabaseFieldPtr field = query.DatabaseField(i);
            // A NULL value becomes a null QString, which isNull tells apart from an empty text.
            row << (field->IsNull() ? QString() : field->AsString());
        }
        rows << row;
    }
    return rows;
}
}  // namespace

std::optional<QList<QStringList>> SqlRows(const QString& sql) {
    TZelQuery query;
    if (!query.ExecuteSQL(sql)) return std::nullopt;
    return readRows(query);
}

QStringList SqlRow(const QString& sql) {
    const auto rows = SqlRows(sql);
    // Failure gives one "<failed>" entry, but no rows gives an empty list, so callers can tell the
    // two apart.
    if (!rows) return {QStringLiteral("<failed>")};
    return rows->isEmpty() ? QStringList() : rows->first();
}

QString SqlValue(const QString& sql) {
    const QStringList row = SqlRow(sql);
    // A failed statement therefore yields "<failed>" here. "<no row>" comes only from a statement
    // that ran and returned no row.
    return row.isEmpty() ? QStringLiteral("<no row>") : row.first();
}

std::optional<int> SqlColumnCount(const QString& sql) {
    TZelQuery query;
    if (!query.ExecuteSQL(sql)) return std::nullopt;
    // Only the statement's result shape is read here, and its rows are not fetched.
    return query.NumberOfFields();
}

namespace {
bool callIntegers(const QString& name, std::initializer_list<std::int32_t> inputs, std::int32_t* output) {
    // The inputs are copied into a vector, so each is a modifiable variable that lives until the
    // procedure call returns.
    std::vector<std::int32_t> values(inputs);
    TZelDatabaseParamArray params;
    for (std::int32_t& v : values) params.In(v);
    if (output) params.Out(*output);
    return CallStoredProcedure(false, name, params);
}
}  // namespace

QString CallInteger(const QString& name, std::initializer_list<std::int32_t> inputs) {
    std::int32_t output = -5;
    return callIntegers(name, inputs, &output) ? QString::number(output) : QStringLiteral("<failed>");
}

bool CallProcedure(const QString& name, std::initializer_list<std::int32_t> inputs) {
    return callIntegers(name, inputs, nullptr);
}

std::optional<QList<QStringList>> ProcedureRows(const QString& name, std::initializer_list<std::int32_t> inputs) {
    std::vector<std::int32_t> values(inputs);
    TZelDatabaseParamArray params;
    for (std::int32_t& v : values) params.In(v);
    TZelProcedure procedure;
    // Asks for the procedure's result set, so readRows can walk its rows after the call.
    procedure.NeedResultSet = true;
    if (!procedure.CallStoredProcedure(false, name, params)) return std::nullopt;
    return readRows(procedure);
}

TWaitingCall::TWaitingCall(const QString& database, std::function<QString()> call)
    : mThread([this, database, call = std::move(call)] {
          TSchemaConnection connection(database, TestLogins().ProductLogin, TestLogins().ProductPassword);
          mResult = connection.Connected() ? call() : QStringLiteral("<not connected>");
          // The flag is set only after mResult is written, so DoneWithin reports true only once a
          // result exists.
          mDone = true;
      }) {}

TWaitingCall::~TWaitingCall() {
    // Joining here keeps the thread from outliving mResult and mDone. Once Result has joined, the
    // thread is no longer joinable and this check skips it.
    if (mThread.joinable()) mThread.join();
}

bool TWaitingCall::DoneWithin(int milliseconds) const {
    // Always sleeps the full time and only then reads the flag, so it never returns early.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return mDone;
}

QString TWaitingCall::Result() {
    // The join waits for the call and makes the written mResult visible to this thread.
    if (mThread.joinable()) mThread.join();
    return mResult;
}
