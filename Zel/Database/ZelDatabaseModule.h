#pragma once
// The module functions: choice and life of the calling thread's back end,
// data-source names, and convenience statements on CurrentZelDatabase.
#include "Zel/Database/ZelDatabaseSwitches.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Core/ZelFormat.h"

#include <memory>

enum TZelDatabaseConnectionType {
    ctODBC = 0,
    ctWebServices = 1,
    ctADO = 2,
    ctADONET = 3,
    ctODBCPrefetch = 4,
};

// The back end the start-up chose (ZelDatabaseSelection.h).
TZelDatabaseConnectionType GetDatabaseConnectionType();

// The calling thread's back end, or null.
TZelDatabase* CurrentZelDatabase();
bool CreateZelDatabase(TZelDatabaseConnectionType connectionType);
// Makes backEnd the calling thread's back end and initialises it, as
// CreateZelDatabase does with the one it creates (for a back end that
// extends a standard one, such as a statement counter in tests).
bool UseZelDatabase(std::shared_ptr<TZelDatabase> backEnd);
void FreeZelDatabase();
bool ZelDatabaseCreated();
// The calling thread's back end, shared (null when none).
std::shared_ptr<TZelDatabase> CurrentZelDatabaseShared();

// Makes a back end the calling thread's one as it is (no Init) for the
// guard's life, then puts back the one before: a server that keeps a back
// end per client runs each client's work on its own.
class TZelDatabaseScope {
public:
    explicit TZelDatabaseScope(std::shared_ptr<TZelDatabase> backEnd);
    ~TZelDatabaseScope();
    TZelDatabaseScope(const TZelDatabaseScope&) = delete;
    TZelDatabaseScope& operator=(const TZelDatabaseScope&) = delete;

private:
    std::shared_ptr<TZelDatabase> mPrevious;
};

// The data-source names the start-up chose, else the default, else the program's name.
QString GetDSN(const QString& defaultDSN = QString());
QString GetAlternateDSN(const QString& defaultDSN = QString());

bool MakeDatabaseConnection(const QString& dsn, const QString& login, const QString& password);
void CloseDatabaseConnection();
bool MakeAlternateDatabaseConnection(const QString& dsn, const QString& login, const QString& password);
bool SetAlternateConnectionAutoCommit(bool autoCommitOn);
bool CommitAlternateConnection();
bool RollbackAlternateConnection();
void CloseAlternateDatabaseConnection();
void SelectDatabaseConnection(bool alternate);

void SetZelLogErrors(IZelLog* log);
void HideSQLErrors();
void ShowSQLErrors();
void RestoreSQLErrors();
void AllowMultipleStatements();
void RestoreMultipleStatements();
void UseNullIntegers(bool useNull);
void RestoreUseNullIntegers();
void UseNullDoubles(bool useNull);
void RestoreUseNullDoubles();

bool ExecuteSQL(const QString& sqlClause);
template <class... Args>
bool ExecuteSQLFormat(const QString& format, const Args&... args) {
    return ExecuteSQL(Format(format, args...));
}

bool CallStoredProcedure(bool disableErrors, const QString& name, TZelDatabaseParamArray& params);

std::unique_ptr<TZelQuery> OpenQuery(const QString& sqlClause);
template <class... Args>
std::unique_ptr<TZelQuery> OpenQueryFormat(const QString& format, const Args&... args) {
    return OpenQuery(Format(format, args...));
}

int GetSQLInteger(const QString& sql);           // -1 without a row
QString GetSQLText(const QString& sql);          // empty without a row
QDateTime GetSQLDate(const QString& sql);        // NullDate without a row
bool GetSQLBoolean(const QString& sql);          // false without a row
QByteArray GetSQLBlob(const QString& sql);       // empty without a row
template <class... Args>
int GetSQLIntegerFormat(const QString& format, const Args&... args) {
    return GetSQLInteger(Format(format, args...));
}
template <class... Args>
QString GetSQLTextFormat(const QString& format, const Args&... args) {
    return GetSQLText(Format(format, args...));
}
template <class... Args>
QByteArray GetSQLBlobFormat(const QString& format, const Args&... args) {
    return GetSQLBlob(Format(format, args...));
}

int GetColumnInteger(const QString& column, const QString& table, const QString& keyColumn, int key,
                     const QString& tail = QString());
int GetColumnIntegerByText(const QString& column, const QString& table, const QString& keyColumn,
                           const QString& key, const QString& tail = QString());
QString GetColumnText(const QString& column, const QString& table, const QString& keyColumn, int key);
QString GetColumnTextByText(const QString& column, const QString& table, const QString& keyColumn,
                            const QString& key);
bool GetColumnBoolean(const QString& column, const QString& table, const QString& keyColumn, int key);

QString QuoteSQLText(const QString& text);   // every "'" doubled
QString QuotedSQLText(const QString& text);  // and enclosed in "'"
