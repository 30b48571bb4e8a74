/*
 * Holds the shared base of every database back end: the NULL field, field info, inert query and
 * procedure defaults, and TZelDatabase. TZelDatabase keeps four switches with one level of
 * history, plus transaction state and health for the standard and alternate connections. Every
 * switch change passes through switchChanged, which passes only the show-errors switch on to the
 * thread's error reporting. A back end calls ConnectionOpened and ConnectionClosed around its
 * connections, ConnectionLost when a statement finds the connection gone, and PrepareConnection
 * before each statement. PrepareConnection checks idle connections and either refuses or reopens
 * lost ones; reconnect then puts the session back.
 */
#include "Zel/Database/ZelDatabase.h"

#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Database/ZelDatabaseErrorLog.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"

#include <QLoggingCategory>

// Connection loss and reconnect messages go to this category, so Qt logging rules can filter them
// by its name.
Q_LOGGING_CATEGORY(lcConnection, "lokra.database.connection")

QString TZelDatabaseField::AsBooleanString() {
    return AsBoolean() ? QStringLiteral("Ja") : QStringLiteral("Nej");
}

// Only the five listed types have a name; dtOther, the default of a new field info, gives
// "Unknown!".
QString TZelDatabaseFieldInfo::DataTypeNameAsDotNet() const {
    switch (mDataType) {
    case dtInteger: return QStringLiteral("System.Int32");
    case dtChar: return QStringLiteral("System.Char");
    case dtDouble: return QStringLiteral("System.Double");
    case dtString: return QStringLiteral("System.String");
    case dtDateTime: return QStringLiteral("System.DateTime");
    default: return QStringLiteral("Unknown!");
    }
}

bool TZelDatabaseProcedure::CallStoredProcedureSafe(bool, const QString&) {
    ShowMessageDialog(QStringLiteral("Denna funktion är ännu inte implementerad"));
    return false;
}

// Built on DatabaseField, so a back end that overrides only DatabaseField still serves references.
// The base DatabaseField returns null, so on the base this always throws rather than hand out a
// reference to nothing.
IZelDatabaseField& TZelDatabaseQuery::DatabaseFieldRef(int fieldNumber) {
    const IZelDatabaseFieldPtr field = DatabaseField(fieldNumber);
    if (!field) throw EZelInternalError(QStringLiteral("Internt fel: fält %1 finns inte i resultatet").arg(fieldNumber));
    return *field;  // owned by this query, not by the pointer
}

// Sets only Current and leaves Last as the member initializer had it. Error reporting is set
// directly here, not through switchChanged, so ShowSQLErrorsChanged is not called.
bool TZelDatabase::Init() {
    for (TZelSwitchKind kind : {TZelSwitchKind::ShowSQLErrors, TZelSwitchKind::UseNullIntegers,
                                TZelSwitchKind::UseNullDoubles})
        mSwitches[std::size_t(kind)].Current = true;
    mSwitches[std::size_t(TZelSwitchKind::MultipleStatements)].Current = false;
    SetDatabaseShowErrors(true);
    return true;
}

void TZelDatabase::Finish() {
    SetDatabaseErrorLog(nullptr);
    SetDatabaseShowErrors(true);
}

void TZelDatabase::SetZelLogErrors(IZelLog* log) {
    mZelLogErrors = log;
    SetDatabaseErrorLog(log);
}

// A query with no result set does the work. On the base it fails, because the base query's
// ExecuteSQL returns false; a null query also gives false.
bool TZelDatabase::ExecuteSQL(const QString& sqlClause) {
    IZelDatabaseQueryPtr query = CreateNewQuery(false);
    return query && query->ExecuteSQL(sqlClause);
}

IZelDatabaseQueryPtr TZelDatabase::CreateNewQuery(bool) { return std::make_shared<TZelDatabaseQuery>(); }

IZelDatabaseProcedurePtr TZelDatabase::CreateNewProcedure(bool) {
    return std::make_shared<TZelDatabaseProcedure>();
}

// The other switches are read by the back ends when they need them, through the Current accessors.
void TZelDatabase::switchChanged(TZelSwitchKind kind) {
    if (kind != TZelSwitchKind::ShowSQLErrors) return;
    SetDatabaseShowErrors(CurrentShowSQLErrors());
    ShowSQLErrorsChanged();
}

// The history is one level deep. With errors shown, HideSQLErrors gives Current false and Last
// true, and RestoreSQLErrors shows them again. Two hides in a row leave Last false, so one restore
// still hides.
void TZelDatabase::ChangeSwitch(TZelSwitchKind kind, bool value) {
    TZelSwitchState& state = mSwitches[std::size_t(kind)];
    state.Last = state.Current;
    state.Current = value;
    switchChanged(kind);
}

// Last is left as it is, so a second restore sets the same value again.
void TZelDatabase::RestoreSwitch(TZelSwitchKind kind) {
    TZelSwitchState& state = mSwitches[std::size_t(kind)];
    state.Current = state.Last;
    switchChanged(kind);
}

// Replaces Last as well, so a guard can put back exactly the state it found.
void TZelDatabase::SetSwitchState(TZelSwitchKind kind, TZelSwitchState state) {
    mSwitches[std::size_t(kind)] = state;
    switchChanged(kind);
}

void TZelDatabase::HideSQLErrors() { ChangeSwitch(TZelSwitchKind::ShowSQLErrors, false); }
void TZelDatabase::ShowSQLErrors() { ChangeSwitch(TZelSwitchKind::ShowSQLErrors, true); }
void TZelDatabase::RestoreSQLErrors() { RestoreSwitch(TZelSwitchKind::ShowSQLErrors); }
void TZelDatabase::AllowMultipleStatements() { ChangeSwitch(TZelSwitchKind::MultipleStatements, true); }
void TZelDatabase::RestoreMultipleStatements() { RestoreSwitch(TZelSwitchKind::MultipleStatements); }
void TZelDatabase::UseNullIntegers(bool useNull) { ChangeSwitch(TZelSwitchKind::UseNullIntegers, useNull); }
void TZelDatabase::RestoreUseNullIntegers() { RestoreSwitch(TZelSwitchKind::UseNullIntegers); }
void TZelDatabase::UseNullDoubles(bool useNull) { ChangeSwitch(TZelSwitchKind::UseNullDoubles, useNull); }
void TZelDatabase::RestoreUseNullDoubles() { RestoreSwitch(TZelSwitchKind::UseNullDoubles); }

void TZelDatabase::TransactionStatementFailed(bool alternate) {
    TZelTransactionState& state = TransactionState(alternate);
    // Outside any TZelTransaction guard a failed statement leaves the state untouched.
    if (state.Depth > 0) state.Failed = true;
}

void TZelDatabase::TransactionConnectionClosed(bool alternate) {
    TZelTransactionState& state = TransactionState(alternate);
    // With no guard open there is no transaction to lose.
    if (state.Depth == 0) return;
    state.Open = false;
    state.Failed = true;
}

void TZelDatabase::ConnectionOpened(bool alternate) {
    TConnectionHealth& h = health(alternate);
    // A fresh health clears any loss and command markers left from an earlier connection.
    h = TConnectionHealth();
    h.Open = true;
    // Starting the timer now means a statement within IdleBeforeCheckMilliseconds of opening is
    // not checked.
    h.SinceLastStatement.start();
}

// Open becomes false, so PrepareConnection lets statements through without checks or reconnects.
void TZelDatabase::ConnectionClosed(bool alternate) { health(alternate) = TConnectionHealth(); }

void TZelDatabase::ConnectionLost(bool alternate, bool mayHaveRun) {
    TConnectionHealth& h = health(alternate);
    const TZelTransactionState& transaction = TransactionState(alternate);
    // Read before TransactionConnectionClosed, which clears Open.
    const bool rolledBack = transaction.Depth > 0 && transaction.Open;
    TransactionConnectionClosed(alternate);
    // Each loss is logged and reported only once, however many statements fail on it.
    if (!h.Lost) {
        qCWarning(lcConnection) << (alternate ? "the alternate connection" : "the standard connection") << "is lost"
                                << (rolledBack ? "with a transaction open" : "");
        ReportDatabaseError(QStringLiteral("ZelDatabase: "), QStringLiteral("Förbindelsen med databasen bröts"));
        h.Lost = true;
        h.LostInCommand = 0;
    }
    // A statement that may have run ties the loss to its command, so that command cannot reconnect
    // and repeat work. A loss found by an idle check keeps 0.
    if (mayHaveRun) h.LostInCommand = CurrentZelCommand();
    // The outage hears only of losses that may have cost work: a statement that may have run, or
    // an open transaction.
    if (mayHaveRun || rolledBack) ZelConnectionOutage().ConnectionLost(rolledBack);
}

bool TZelDatabase::PrepareConnection(bool alternate) {
    TConnectionHealth& h = health(alternate);
    if (!h.Open) return true;  // never opened here: the back end reports as it always did
    // Idle means the timer never started or more than a second has passed. The timer restarts on
    // every call, so statements less than a second apart skip the check.
    const bool idle = !h.SinceLastStatement.isValid() || h.SinceLastStatement.hasExpired(IdleBeforeCheckMilliseconds);
    h.SinceLastStatement.start();
    // A connection already lost is not checked again. A failed check marks it lost with mayHaveRun
    // false.
    if (!h.Lost && idle && !ConnectionAnswers(alternate)) ConnectionLost(alternate, false);
    if (!h.Lost) return true;
    const quint64 command = CurrentZelCommand();
    TZelConnectionOutage& outage = ZelConnectionOutage();
    // Its transaction is gone; the work of the command it belongs to with it.
    const bool refused = TransactionState(alternate).Depth > 0 ||
                         (command != 0 && (command == h.LostInCommand || h.FailedInCommand == command ||
                                           outage.Quiet()));
    if (refused || !reconnect(alternate)) {
        // A failed reconnect records its command, so later statements of that command are refused
        // instead of trying again.
        if (!refused) h.FailedInCommand = command;
        ReportDatabaseError(QStringLiteral("ZelDatabase: "),
                            QStringLiteral("Ingen förbindelse med databasen; satsen skickades inte"));
        TransactionStatementFailed(alternate);
        if (refused)
            outage.Refused();
        else
            outage.ReconnectFailed();
        return false;
    }
    return true;
}

bool TZelDatabase::reconnect(bool alternate) {
    if (!ReConnectConnection(alternate)) {
        qCWarning(lcConnection) << "reconnecting" << (alternate ? "the alternate connection" : "the standard connection")
                                << "failed";
        return false;
    }
    TConnectionHealth& h = health(alternate);
    // Cleared before the session is put back, so statements that pass through PrepareConnection
    // during the restore are let through.
    h.Lost = false;
    h.FailedInCommand.reset();
    h.SinceLastStatement.start();
    ZelConnectionOutage().Reconnected();
    qCInfo(lcConnection) << (alternate ? "the alternate connection" : "the standard connection") << "is open again";
    // What the session had: selected while it is put back, then the selection as it was.
    const bool selected = AlternateConnectionSelected();
    // Session restore works on the selected connection, so the reopened one is selected during it
    // and the caller's selection comes back afterwards.
    SelectDatabaseConnection(alternate);
    try {
        RestoreZelSessions(*this, alternate);
    } catch (const std::exception& e) {
        // A failed restore is only logged; the connection counts as reopened all the same.
        qCWarning(lcConnection) << "restoring the session failed:" << e.what();
    }
    SelectDatabaseConnection(selected);
    return true;
}
