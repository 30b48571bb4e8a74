/*
 * Builds a table definition by chained calls, each returning *this, and answers queries derived
 * from what was declared. Column calls append to mColumns, and NotNull() and Key() change the
 * column appended last. KeyColumns, ProcedureSet and the default procedure and parameter names are
 * computed on demand from the stored fields. Kind names map to kinds through two arrays indexed
 * alike.
 */
#include "Zel/Database/Schema/ZelTableDefinition.h"

#include "Zel/Core/ZelErrors.h"

namespace {
// Same order as kAllProcedureKinds; the name of kind i is kKindNames[i], so a new kind needs an
// entry in both.
const char* const kKindNames[] = {"Insert", "Update", "UpdateAll", "Delete", "Fetch",
                                  "Exists", "GetNextCode", "GetLock", "ReleaseLock"};
}

// A kind not in kAllProcedureKinds, such as a combination of bits, gives a null string.
QString ZelProcedureKindName(TZelProcedureKind kind) {
    for (unsigned i = 0; i < std::size(kAllProcedureKinds); ++i)
        if (kAllProcedureKinds[i] == kind) return QLatin1String(kKindNames[i]);
    return QString();
}

// Matches exactly and case-sensitively; "insert" gives 0, which the expander rejects.
TZelProcedureSet ZelProcedureKindFromName(const QString& name) {
    for (unsigned i = 0; i < std::size(kAllProcedureKinds); ++i)
        if (name == QLatin1String(kKindNames[i])) return kAllProcedureKinds[i];
    return 0;
}

TZelTableDefinition::TZelTableDefinition(const QString& name, int tableTypeCode)
    : mName(name), mTableTypeCode(tableTypeCode) {}

// FindColumn compares case-insensitively, so adding "name" after "Name" throws; new columns start
// as nullable non-keys.
TZelTableDefinition& TZelTableDefinition::add(const QString& name, TZelSqlType type, int length) {
    if (FindColumn(name))
        throw EZelInternalError(QStringLiteral("Internt fel: kolumnen %1 finns två gånger i %2").arg(name, mName));
    mColumns.append({name, type, length, false, false});
    return *this;
}

// Calling NotNull() or Key() before any column throws here.
TZelColumnDefinition& TZelTableDefinition::last() {
    if (mColumns.isEmpty()) throw EZelInternalError(QStringLiteral("Internt fel: %1 har inga kolumner").arg(mName));
    return mColumns.last();
}

TZelTableDefinition& TZelTableDefinition::Int(const QString& name) { return add(name, TZelSqlType::Integer); }
TZelTableDefinition& TZelTableDefinition::VarChar(const QString& name, int length) {
    return add(name, TZelSqlType::VarChar, length);
}
TZelTableDefinition& TZelTableDefinition::Text(const QString& name) { return add(name, TZelSqlType::Text); }
TZelTableDefinition& TZelTableDefinition::DateTime(const QString& name) { return add(name, TZelSqlType::DateTime); }
TZelTableDefinition& TZelTableDefinition::Float(const QString& name) { return add(name, TZelSqlType::Float); }
TZelTableDefinition& TZelTableDefinition::Currency(const QString& name) { return add(name, TZelSqlType::Currency); }
TZelTableDefinition& TZelTableDefinition::GUID(const QString& name) { return add(name, TZelSqlType::GUID); }
TZelTableDefinition& TZelTableDefinition::Blob(const QString& name) { return add(name, TZelSqlType::Blob); }

TZelTableDefinition& TZelTableDefinition::NotNull() {
    last().NotNull = true;
    return *this;
}

TZelTableDefinition& TZelTableDefinition::Key() {
    last().Key = true;
    last().NotNull = true;
    return *this;
}

TZelTableDefinition& TZelTableDefinition::Index(const QString& name, const QStringList& columns) {
    mIndexes.append({name, columns});
    return *this;
}

TZelTableDefinition& TZelTableDefinition::Procedures(TZelProcedureSet procedures) {
    mProcedures = procedures;
    return *this;
}

TZelTableDefinition& TZelTableDefinition::NextCodeProcedure(const QString& name) {
    mNextCodeProcedure = name;
    return *this;
}

TZelTableDefinition& TZelTableDefinition::LockKeyParameter(const QString& name) {
    mLockKeyParameter = name;
    return *this;
}

TZelTableDefinition& TZelTableDefinition::TableTypeCode(int code) {
    mTableTypeCode = code;
    return *this;
}

TZelTableDefinition& TZelTableDefinition::NoPrimaryKey() {
    mPrimaryKey = false;
    return *this;
}

TZelTableDefinition& TZelTableDefinition::View() {
    mView = true;
    return *this;
}

// Copies in table order, so key columns need not be adjacent and the primary key follows
// declaration order.
QList<TZelColumnDefinition> TZelTableDefinition::KeyColumns() const {
    QList<TZelColumnDefinition> keys;
    for (const auto& c : mColumns)
        if (c.Key) keys.append(c);
    return keys;
}

QList<TZelColumnDefinition> TZelTableDefinition::NonKeyColumns() const {
    QList<TZelColumnDefinition> others;
    for (const auto& c : mColumns)
        if (!c.Key) others.append(c);
    return others;
}

const TZelColumnDefinition* TZelTableDefinition::FindColumn(const QString& name) const {
    for (const auto& c : mColumns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// The filters run in order. Every column a key: Update and Fetch are dropped. No key column: at
// most Insert remains. Negative type code: GetNextCode and the locks are dropped. View: only Fetch
// and Exists remain. Example: three key columns, code -1, standard set gives Insert, UpdateAll,
// Delete and Exists.
TZelProcedureSet TZelTableDefinition::ProcedureSet() const {
    TZelProcedureSet set = mProcedures;
    if (NonKeyColumns().isEmpty()) set &= ~(pkUpdate | pkFetch);
    if (KeyColumns().isEmpty()) set &= pkInsert;
    if (mTableTypeCode < 0) set &= ~psKeyAndLocks;
    if (mView) set &= pkFetch | pkExists;
    return set;
}

// Example: "ZelRoute" gives "GetNextZelRouteCode".
QString TZelTableDefinition::NextCodeProcedureName() const {
    if (!mNextCodeProcedure.isEmpty()) return mNextCodeProcedure;
    return QStringLiteral("GetNext") + mName + QStringLiteral("Code");
}

// Example: first key column ZelRouteCode gives "pZelRouteCode"; with no key column and no override
// the result is a null string.
QString TZelTableDefinition::LockKeyParameterName() const {
    if (!mLockKeyParameter.isEmpty()) return mLockKeyParameter;
    const auto keys = KeyColumns();
    return keys.isEmpty() ? QString() : QStringLiteral("p") + keys.first().Name;
}
