#pragma once
// The database interfaces every layer above uses, and the inert base classes
// the back ends derive from. A back end reports failures and returns false;
// it never throws for a database error.
#include "Zel/Core/ZelLog.h"
#include "Zel/Database/ZelDatabaseTypes.h"

#include <QElapsedTimer>

#include <memory>
#include <optional>

class IZelDatabaseField {
public:
    virtual ~IZelDatabaseField() = default;
    virtual void Reset() = 0;
    virtual bool IsNull() = 0;
    virtual int AsInteger() = 0;
    virtual QString AsString() = 0;
    virtual QString AsBlobString() = 0;
    virtual QByteArray AsBlobAnsiString() = 0;  // the value's raw bytes
    virtual bool AsBoolean() = 0;
    virtual QString AsBooleanString() = 0;  // "Ja" / "Nej"
    virtual double AsFloat() = 0;
    virtual QDateTime AsDate() = 0;
    virtual QUuid AsGUID() = 0;
};
using IZelDatabaseFieldPtr = std::shared_ptr<IZelDatabaseField>;

class IZelDatabaseFieldInfo {
public:
    virtual ~IZelDatabaseFieldInfo() = default;
    virtual void SetName(const QString& newName) = 0;
    virtual void SetDataType(TZelDataType newDataType) = 0;
    virtual void SetSize(int newSize) = 0;
    virtual QString Name() const = 0;
    virtual TZelDataType DataType() const = 0;
    virtual int Size() const = 0;
    virtual QString DataTypeNameAsDotNet() const = 0;
};
using IZelDatabaseFieldInfoPtr = std::shared_ptr<IZelDatabaseFieldInfo>;

class IZelDatabaseQuery {
public:
    virtual ~IZelDatabaseQuery() = default;
    virtual void ClearFields() = 0;
    virtual void Fetch() = 0;
    virtual void SetEoF(bool newValue) = 0;
    virtual quintptr GetStmt() = 0;
    virtual bool ExecuteSQL(const QString& sqlClause) = 0;
    virtual bool EoF() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual int Count() = 0;
    virtual int NumberOfFields() = 0;
    virtual IZelDatabaseFieldPtr DatabaseField(int fieldNumber) = 0;  // from 1
    // The same field, not shared: valid while the query lives and until it
    // executes again. For code that reads many values row by row.
    virtual IZelDatabaseField& DatabaseFieldRef(int fieldNumber) = 0;
    virtual IZelDatabaseFieldInfoPtr DatabaseFieldInfo(int fieldNumber) = 0;  // from 1
    virtual void SetNeedDatabaseFieldInfo(bool needInfo) = 0;
};
using IZelDatabaseQueryPtr = std::shared_ptr<IZelDatabaseQuery>;

class IZelDatabaseProcedure : public virtual IZelDatabaseQuery {
public:
    virtual bool CallStoredProcedureNoParams(bool disableErrors, const QString& name, quintptr stmt) = 0;
    virtual bool CallStoredProcedure(bool disableErrors, const QString& name, TZelDatabaseParamArray& paramArray,
                                     quintptr stmt) = 0;
    // No back end implements the object-parameter form.
    virtual bool CallStoredProcedureSafe(bool disableErrors, const QString& name) = 0;
};
using IZelDatabaseProcedurePtr = std::shared_ptr<IZelDatabaseProcedure>;

class IZelDatabase {
public:
    virtual ~IZelDatabase() = default;
    virtual bool Init() = 0;
    virtual void Finish() = 0;
    virtual bool MakeDatabaseConnection(const QString& dsn, const QString& login, const QString& password) = 0;
    virtual void CloseDatabaseConnection() = 0;
    virtual bool MakeAlternateDatabaseConnection(const QString& dsn, const QString& login, const QString& password) = 0;
    virtual bool SetAlternateConnectionAutoCommit(bool autoCommitOn) = 0;
    virtual bool CommitAlternateConnection() = 0;
    virtual bool RollbackAlternateConnection() = 0;
    virtual void CloseAlternateDatabaseConnection() = 0;
    virtual void SelectDatabaseConnection(bool alternate) = 0;
    virtual bool AlternateConnectionSelected() const = 0;
    // A transaction of one connection: autocommit off until it ends (commit
    // or rollback). TZelTransaction nests them; the back end only begins and ends.
    virtual bool BeginTransaction(bool alternate) = 0;
    virtual bool EndTransaction(bool alternate, bool commit) = 0;
    virtual bool ExecuteSQL(const QString& sqlClause) = 0;
    virtual IZelDatabaseQueryPtr CreateNewQuery(bool needResultSet) = 0;
    virtual IZelDatabaseProcedurePtr CreateNewProcedure(bool needResultSet) = 0;
    virtual void SetZelLogErrors(IZelLog* log) = 0;
    virtual void HideSQLErrors() = 0;
    virtual void ShowSQLErrors() = 0;
    virtual void RestoreSQLErrors() = 0;
    virtual void AllowMultipleStatements() = 0;
    virtual void RestoreMultipleStatements() = 0;
    virtual void UseNullIntegers(bool useNull) = 0;
    virtual void RestoreUseNullIntegers() = 0;
    virtual void UseNullDoubles(bool useNull) = 0;
    virtual void RestoreUseNullDoubles() = 0;
};
using IZelDatabasePtr = std::shared_ptr<IZelDatabase>;

// The NULL field: what every back end's field reads as for SQL NULL.
class TZelDatabaseField : public IZelDatabaseField {
public:
    void Reset() override {}
    bool IsNull() override { return true; }
    int AsInteger() override { return noValue; }
    QString AsString() override { return QString(); }
    QString AsBlobString() override { return QString(); }
    QByteArray AsBlobAnsiString() override { return QByteArray(); }
    bool AsBoolean() override { return false; }
    QString AsBooleanString() override;
    double AsFloat() override { return noValueDouble; }
    QDateTime AsDate() override { return NullDate(); }
    QUuid AsGUID() override { return NullGUID(); }
};

class TZelDatabaseFieldInfo : public IZelDatabaseFieldInfo {
public:
    TZelDatabaseFieldInfo() = default;
    TZelDatabaseFieldInfo(const QString& name, TZelDataType dataType, int size)
        : mName(name), mDataType(dataType), mSize(size) {}
    void SetName(const QString& newName) override { mName = newName; }
    void SetDataType(TZelDataType newDataType) override { mDataType = newDataType; }
    void SetSize(int newSize) override { mSize = newSize; }
    QString Name() const override { return mName; }
    TZelDataType DataType() const override { return mDataType; }
    int Size() const override { return mSize; }
    QString DataTypeNameAsDotNet() const override;

private:
    QString mName;
    TZelDataType mDataType = dtOther;
    int mSize = 0;
};

// Base of every back-end query: inert defaults.
class TZelDatabaseQuery : public virtual IZelDatabaseQuery, public std::enable_shared_from_this<TZelDatabaseQuery> {
public:
    void ClearFields() override {}
    void Fetch() override {}
    void SetEoF(bool) override {}
    quintptr GetStmt() override { return 0; }
    bool ExecuteSQL(const QString&) override { return false; }
    bool EoF() override { return true; }
    void First() override {}
    void Next() override {}
    int Count() override { return 0; }
    int NumberOfFields() override { return 0; }
    IZelDatabaseFieldPtr DatabaseField(int) override { return nullptr; }
    // The query owns its fields; a back end may serve them without sharing.
    IZelDatabaseField& DatabaseFieldRef(int fieldNumber) override;
    IZelDatabaseFieldInfoPtr DatabaseFieldInfo(int) override { return nullptr; }
    void SetNeedDatabaseFieldInfo(bool needInfo) override { mNeedDatabaseFieldInfo = needInfo; }

protected:
    // A field that keeps this query alive as long as the caller holds it.
    template <class T>
    IZelDatabaseFieldPtr shareField(T* field) {
        return IZelDatabaseFieldPtr(shared_from_this(), field);
    }
    bool mNeedDatabaseFieldInfo = false;
};

class TZelDatabaseProcedure : public TZelDatabaseQuery, public IZelDatabaseProcedure {
public:
    bool CallStoredProcedureNoParams(bool, const QString&, quintptr) override { return false; }
    bool CallStoredProcedure(bool, const QString&, TZelDatabaseParamArray&, quintptr) override { return false; }
    // Shows "Denna funktion är ännu inte implementerad" and fails.
    bool CallStoredProcedureSafe(bool disableErrors, const QString& name) override;
};

// The connection switches that callers change for a while.
enum class TZelSwitchKind { ShowSQLErrors, MultipleStatements, UseNullIntegers, UseNullDoubles };

// A switch's value and the one earlier value its Restore* goes back to.
struct TZelSwitchState {
    bool Current;
    bool Last;
};

// The transaction of one connection, shared by the nested TZelTransaction
// guards on it: how many are open, whether the server transaction began, and
// whether anything in it failed (then it can only roll back).
struct TZelTransactionState {
    int Depth = 0;
    bool Open = false;
    bool Failed = false;
};

// Abstract base of every back end: the switches with one level of history,
// and the transaction state of each connection.
class TZelDatabase : public IZelDatabase {
public:
    // Session statements of the caller's own, run after the back end's own on
    // every connection it opens, so that a connection opened again after a
    // loss has them too (ODBC back ends).
    void SetExtraSessionOptions(const QString& statements) { mExtraSessionOptions = statements; }
    const QString& ExtraSessionOptions() const { return mExtraSessionOptions; }

    // Both also put the thread's error reporting (ZelDatabaseErrorLog.h) in its start state.
    bool Init() override;
    void Finish() override;
    bool MakeDatabaseConnection(const QString&, const QString&, const QString&) override { return false; }
    void CloseDatabaseConnection() override {}
    bool MakeAlternateDatabaseConnection(const QString&, const QString&, const QString&) override { return false; }
    bool SetAlternateConnectionAutoCommit(bool) override { return false; }
    bool CommitAlternateConnection() override { return false; }
    bool RollbackAlternateConnection() override { return false; }
    void CloseAlternateDatabaseConnection() override {}
    void SelectDatabaseConnection(bool) override {}
    bool AlternateConnectionSelected() const override { return false; }
    bool BeginTransaction(bool) override { return false; }
    bool EndTransaction(bool, bool) override { return false; }
    bool ExecuteSQL(const QString& sqlClause) override;
    IZelDatabaseQueryPtr CreateNewQuery(bool needResultSet) override;
    IZelDatabaseProcedurePtr CreateNewProcedure(bool needResultSet) override;
    // Also where the thread's database errors go from now on.
    void SetZelLogErrors(IZelLog* log) override;

    void HideSQLErrors() final;
    void ShowSQLErrors() final;
    void RestoreSQLErrors() final;
    void AllowMultipleStatements() final;
    void RestoreMultipleStatements() final;
    void UseNullIntegers(bool useNull) final;
    void RestoreUseNullIntegers() final;
    void UseNullDoubles(bool useNull) final;
    void RestoreUseNullDoubles() final;

    bool CurrentShowSQLErrors() const { return switchOf(TZelSwitchKind::ShowSQLErrors).Current; }
    bool MultipleStatements() const { return switchOf(TZelSwitchKind::MultipleStatements).Current; }
    bool CurrentUseNullIntegers() const { return switchOf(TZelSwitchKind::UseNullIntegers).Current; }
    bool CurrentUseNullDoubles() const { return switchOf(TZelSwitchKind::UseNullDoubles).Current; }
    IZelLog* ZelLogErrors() const { return mZelLogErrors; }

    // Remembers the switch's value as the one to restore, then sets it.
    void ChangeSwitch(TZelSwitchKind kind, bool value);
    void RestoreSwitch(TZelSwitchKind kind);
    // The whole state, history included, for a guard that puts back what it found.
    TZelSwitchState SwitchState(TZelSwitchKind kind) const { return switchOf(kind); }
    void SetSwitchState(TZelSwitchKind kind, TZelSwitchState state);

    TZelTransactionState& TransactionState(bool alternate) { return mTransactions[alternate ? 1 : 0]; }
    // A statement on the connection failed: its open transaction can only roll back.
    void TransactionStatementFailed(bool alternate);
    // The connection closed: an open transaction's work is gone with it.
    void TransactionConnectionClosed(bool alternate);

    // Lost connections (ZelConnectionLoss.h). Before a statement is sent on a
    // connection: a connection idle for a while is checked first, and a lost
    // one is opened again when the rules allow it. False when the statement
    // must not be sent.
    bool PrepareConnection(bool alternate);
    // The back end found the connection gone after a statement failed on it;
    // mayHaveRun is false only when the statement certainly never reached the server.
    void ConnectionLost(bool alternate, bool mayHaveRun = true);
    bool ConnectionIsLost(bool alternate) const { return health(alternate).Lost; }

protected:
    // Called after every change of the show-errors switch.
    virtual void ShowSQLErrorsChanged() {}
    // Opens a lost connection again as it was opened (session options,
    // autocommit on), within ZelDatabaseConnectTimeout; reports and returns
    // false when it cannot. The base cannot.
    virtual bool ReConnectConnection(bool) { return false; }
    // Whether a connection that was idle for a while still answers; it is
    // found lost otherwise. The base trusts it.
    virtual bool ConnectionAnswers(bool) { return true; }
    // A connection was opened (it starts healthy) or closed on purpose.
    void ConnectionOpened(bool alternate);
    void ConnectionClosed(bool alternate);
    // How long a connection may be idle before it is checked ahead of a statement.
    static constexpr int IdleBeforeCheckMilliseconds = 1000;

private:
    QString mExtraSessionOptions;

    struct TConnectionHealth {
        bool Open = false;
        bool Lost = false;
        quint64 LostInCommand = 0;               // 0: may come back in the command that found it lost
        std::optional<quint64> FailedInCommand;  // a reconnect failed in that command
        QElapsedTimer SinceLastStatement;        // since the last statement was prepared
    };
    const TZelSwitchState& switchOf(TZelSwitchKind kind) const { return mSwitches[std::size_t(kind)]; }
    void switchChanged(TZelSwitchKind kind);
    TConnectionHealth& health(bool alternate) { return mHealth[alternate ? 1 : 0]; }
    const TConnectionHealth& health(bool alternate) const { return mHealth[alternate ? 1 : 0]; }
    bool reconnect(bool alternate);

    IZelLog* mZelLogErrors = nullptr;
    // In the order of TZelSwitchKind.
    TZelSwitchState mSwitches[4] = {{true, true}, {false, false}, {true, true}, {true, true}};
    TZelTransactionState mTransactions[2];  // standard, alternate
    TConnectionHealth mHealth[2];           // standard, alternate
};
