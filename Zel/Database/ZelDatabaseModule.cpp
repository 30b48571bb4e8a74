/*
 * Keeps each thread's back end in a thread-local shared pointer and forwards the module functions
 * to it, so threads share a back end only when one is handed over with UseZelDatabase or
 * TZelDatabaseScope. While no back end exists, the void functions do nothing and the boolean ones
 * return false. The Get functions run a statement through a TZelQuery and read the first field of
 * the first row, falling back to a fixed value when there is no row or field. The GetColumn
 * functions build their select with Format, quoting text keys but inserting names as given.
 */
#include "Zel/Database/ZelDatabaseModule.h"

#include "Zel/Database/ZelDatabaseBackEnds.h"
#include "Zel/Database/ZelDatabaseQueryPrefetch.h"
#include "Zel/Database/ZelDatabaseSelection.h"

#include <utility>

namespace {
// Owns the thread's back end; CurrentZelDatabase hands out its raw pointer, which stays valid only
// until the back end is replaced or freed.
thread_local std::shared_ptr<TZelDatabase> tCurrentDatabase;

template <class F>
void forward(F&& f) {
    if (tCurrentDatabase) f(*tCurrentDatabase);
}

template <class F>
bool forwardBool(F&& f) {
    return tCurrentDatabase ? f(*tCurrentDatabase) : false;
}
}  // namespace

TZelDatabase* CurrentZelDatabase() { return tCurrentDatabase.get(); }

bool CreateZelDatabase(TZelDatabaseConnectionType connectionType) {
    return UseZelDatabase(CreateZelDatabaseBackEnd(connectionType));
}

bool UseZelDatabase(std::shared_ptr<TZelDatabase> backEnd) {
    // Any previous back end is replaced as it is, without Finish; a null backEnd leaves the thread
    // with none and returns false.
    tCurrentDatabase = std::move(backEnd);
    if (!tCurrentDatabase) return false;
    // When Init returns false the back end still stays current, so ZelDatabaseCreated returns true
    // until FreeZelDatabase.
    return tCurrentDatabase->Init();
}

void FreeZelDatabase() {
    if (!tCurrentDatabase) return;
    // Finish runs while the back end is still current, before the pointer is released.
    tCurrentDatabase->Finish();
    tCurrentDatabase.reset();
    ForgetRemoteDesktopDSN();
}

bool ZelDatabaseCreated() { return tCurrentDatabase != nullptr; }

std::shared_ptr<TZelDatabase> CurrentZelDatabaseShared() { return tCurrentDatabase; }

TZelDatabaseScope::TZelDatabaseScope(std::shared_ptr<TZelDatabase> backEnd)
    : mPrevious(std::exchange(tCurrentDatabase, std::move(backEnd))) {}

// Restores the back end from before the scope, whatever was made current inside it.
TZelDatabaseScope::~TZelDatabaseScope() { tCurrentDatabase = std::move(mPrevious); }

bool MakeDatabaseConnection(const QString& dsn, const QString& login, const QString& password) {
    return forwardBool([&](TZelDatabase& d) { return d.MakeDatabaseConnection(dsn, login, password); });
}
void CloseDatabaseConnection() {
    forward([](TZelDatabase& d) { d.CloseDatabaseConnection(); });
}
bool MakeAlternateDatabaseConnection(const QString& dsn, const QString& login, const QString& password) {
    return forwardBool([&](TZelDatabase& d) { return d.MakeAlternateDatabaseConnection(dsn, login, password); });
}
bool SetAlternateConnectionAutoCommit(bool autoCommitOn) {
    return forwardBool([&](TZelDatabase& d) { return d.SetAlternateConnectionAutoCommit(autoCommitOn); });
}
bool CommitAlternateConnection() {
    return forwardBool([](TZelDatabase& d) { return d.CommitAlternateConnection(); });
}
bool RollbackAlternateConnection() {
    return forwardBool([](TZelDatabase& d) { return d.RollbackAlternateConnection(); });
}
void CloseAlternateDatabaseConnection() {
    forward([](TZelDatabase& d) { d.CloseAlternateDatabaseConnection(); });
}
void SelectDatabaseConnection(bool alternate) {
    forward([&](TZelDatabase& d) { d.SelectDatabaseConnection(alternate); });
}

void SetZelLogErrors(IZelLog* log) {
    forward([&](TZelDatabase& d) { d.SetZelLogErrors(log); });
}
void HideSQLErrors() {
    forward([](TZelDatabase& d) { d.HideSQLErrors(); });
}
void ShowSQLErrors() {
    forward([](TZelDatabase& d) { d.ShowSQLErrors(); });
}
void RestoreSQLErrors() {
    forward([](TZelDatabase& d) { d.RestoreSQLErrors(); });
}
void AllowMultipleStatements() {
    forward([](TZelDatabase& d) { d.AllowMultipleStatements(); });
}
void RestoreMultipleStatements() {
    forward([](TZelDatabase& d) { d.RestoreMultipleStatements(); });
}
void UseNullIntegers(bool useNull) {
    forward([&](TZelDatabase& d) { d.UseNullIntegers(useNull); });
}
void RestoreUseNullIntegers() {
    forward([](TZelDatabase& d) { d.RestoreUseNullIntegers(); });
}
void UseNullDoubles(bool useNull) {
    forward([&](TZelDatabase& d) { d.UseNullDoubles(useNull); });
}
void RestoreUseNullDoubles() {
    forward([](TZelDatabase& d) { d.RestoreUseNullDoubles(); });
}

bool ExecuteSQL(const QString& sqlClause) {
    return forwardBool([&](TZelDatabase& d) { return d.ExecuteSQL(sqlClause); });
}

bool CallStoredProcedure(bool disableErrors, const QString& name, TZelDatabaseParamArray& params) {
    TZelProcedure procedure;
    procedure.NeedResultSet = false;
    // Runs through a TZelProcedure that asks for no result set, so results can't be read from this
    // call.
    return procedure.CallStoredProcedure(disableErrors, name, params, 0);
}

// The query is returned even when ExecuteSQL fails; callers see that only as EoF or missing
// fields.
std::unique_ptr<TZelQuery> OpenQuery(const QString& sqlClause) {
    auto query = std::make_unique<TZelQuery>();
    query->ExecuteSQL(sqlClause);
    return query;
}

namespace {
// Runs sql and hands the first column of the first row to read, or returns fallback.
template <class T, class Read>
T firstValue(const QString& sql, T fallback, Read read) {
    auto query = OpenQuery(sql);
    // Reads the first row only; further rows and columns are ignored.
    if (query->EoF()) return fallback;
    // A null field, when the result has no first column, also gives the fallback.
    IZelDatabaseFieldPtr field = query->DatabaseField(1);
    return field ? read(*field) : fallback;
}
}  // namespace

int GetSQLInteger(const QString& sql) {
    // A statement with no row returns noValue, which cannot be told apart from a row that holds
    // that value.
    return firstValue<int>(sql, noValue, [](IZelDatabaseField& f) { return f.AsInteger(); });
}
QString GetSQLText(const QString& sql) {
    return firstValue<QString>(sql, QString(), [](IZelDatabaseField& f) { return f.AsString(); });
}
QDateTime GetSQLDate(const QString& sql) {
    return firstValue<QDateTime>(sql, NullDate(), [](IZelDatabaseField& f) { return f.AsDate(); });
}
bool GetSQLBoolean(const QString& sql) {
    return firstValue<bool>(sql, false, [](IZelDatabaseField& f) { return f.AsBoolean(); });
}
QByteArray GetSQLBlob(const QString& sql) {
    // BlobMarker is appended after a space, so sql must end where that marker can follow it.
    return firstValue<QByteArray>(sql + u' ' + BlobMarker, QByteArray(),
                                  [](IZelDatabaseField& f) { return f.AsBlobAnsiString(); });
}

int GetColumnInteger(const QString& column, const QString& table, const QString& keyColumn, int key,
                     const QString& tail) {
    // Column, table, keyColumn and tail go in unquoted, so they must be valid SQL; e.g.
    // ("Qty","Stock","Id",5,"and Open=1") runs "select Qty from Stock where Id=5 and Open=1".
    return GetSQLIntegerFormat(QStringLiteral("select %s from %s where %s=%d %s"), column, table, keyColumn, key,
                               tail);
}
int GetColumnIntegerByText(const QString& column, const QString& table, const QString& keyColumn,
                           const QString& key, const QString& tail) {
    // Only the key is quoted: key O'Hara becomes 'O''Hara'.
    return GetSQLIntegerFormat(QStringLiteral("select %s from %s where %s=%s %s"), column, table, keyColumn,
                               QuotedSQLText(key), tail);
}
QString GetColumnText(const QString& column, const QString& table, const QString& keyColumn, int key) {
    return GetSQLTextFormat(QStringLiteral("select %s from %s where %s=%d"), column, table, keyColumn, key);
}
QString GetColumnTextByText(const QString& column, const QString& table, const QString& keyColumn,
                            const QString& key) {
    return GetSQLTextFormat(QStringLiteral("select %s from %s where %s=%s"), column, table, keyColumn,
                            QuotedSQLText(key));
}
bool GetColumnBoolean(const QString& column, const QString& table, const QString& keyColumn, int key) {
    return GetSQLBoolean(Format(QStringLiteral("select %s from %s where %s=%d"), column, table, keyColumn, key));
}

QString QuoteSQLText(const QString& text) {
    QString quoted = text;
    // Doubling each quote keeps text inside a literal: it's becomes it''s; nothing else is
    // escaped.
    quoted.replace(u'\'', QStringLiteral("''"));
    return quoted;
}

QString QuotedSQLText(const QString& text) { return u'\'' + QuoteSQLText(text) + u'\''; }
