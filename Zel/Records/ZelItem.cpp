/*
 * Implements the shared record behaviour from one column description per dynamic class. Columns()
 * builds that description once and caches it, and every standard call (Insert, Update, UpdateAll,
 * Delete, Fetch, Exists) binds the described members as parameters to a procedure named verb plus
 * table and throws through callOrThrow when the call fails. The row readers walk the same columns
 * in table order to fill members from query fields. The key accessors find key parts through
 * keyColumn. They return noValue, an empty string, NullDate or false, or ignore a setter, when a
 * part is absent or of another type. Initialize must run before use, because it clears the members
 * and then lets the subclass set its flags.
 */
#include "Zel/Records/ZelItem.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/ZelLocksLeftBehind.h"
#include "Zel/Records/ZelRecordProcedure.h"

#include <cmath>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace {

// Binds the member that MemberOf locates in this record, with the column's data type, as an output
// parameter when out is true and an input parameter otherwise.
void addColumnParam(TZelDatabaseParamArray& params, const TZelItem& item, const TZelColumn& column, bool out) {
    params.add(column.MemberOf(item), column.DataType, out);
}

// The cast is chosen by the column's data type, so the member must really have that C++ type; an
// unknown type leaves the member untouched.
void readField(void* member, TZelDataType type, IZelDatabaseField& field) {
    switch (type) {
    case dtInteger: *static_cast<std::int32_t*>(member) = field.AsInteger(); break;
    case dtString:
    case dtShortString: *static_cast<QString*>(member) = field.AsString(); break;
    case dtDouble: *static_cast<double*>(member) = field.AsFloat(); break;
    // TZelCurrency holds the amount scaled by 10000: a field of 12.3456 becomes 123456, and
    // llround rounds to nearest so 12.34559999 still gives 123456 instead of truncating to 123455.
    case dtCurrency:
        // Four decimals: a double carries them exactly enough to round back (NULL reads -1.0).
        *static_cast<TZelCurrency*>(member) = std::llround(field.AsFloat() * 10000.0);
        break;
    case dtDateTime: *static_cast<QDateTime*>(member) = field.AsDate(); break;
    case dtBoolean: *static_cast<bool*>(member) = field.AsBoolean(); break;
    case dtBlob: *static_cast<QByteArray*>(member) = field.AsBlobAnsiString(); break;
    default: break;
    }
}
}  // namespace

TZelItem::TZelItem() = default;
TZelItem::~TZelItem() = default;

// Clear runs first so ConfigureItem sees empty members and may override them; the table type code
// comes from the class before the subclass configures itself.
void TZelItem::Initialize() {
    Clear();
    mTableTypeCode = ItemClass().TableTypeCode();
    ConfigureItem();
}

// Lookup goes from the record's own pointer, to the thread's last-asked class, to the locked map,
// and only then to describing. Describing runs outside the lock, so two threads may describe the
// same class at once: try_emplace keeps whichever entry arrived first, and the other description
// is destroyed with its unique_ptr. Entries are only ever added here, so the cached pointers stay
// valid.
const TZelColumns& TZelItem::Columns() const {
    if (!mColumns) {
        // One description per class (the dynamic type: a subclass without a
        // record class of its own may still add members), kept for the program's life.
        static std::mutex guard;
        static std::unordered_map<std::type_index, std::unique_ptr<const TZelColumns>> described;
        // Records come by the class: the last class asked on this thread answers without the lock.
        thread_local const std::type_info* lastType = nullptr;
        thread_local const TZelColumns* lastColumns = nullptr;
        const std::type_info& typeInfo = typeid(*this);
        // A thread-local hit also stores the pointer in mColumns, so the next call on this record
        // skips even this check.
        if (lastType == &typeInfo) return *(mColumns = lastColumns);
        const std::type_index type(typeInfo);
        {
            std::lock_guard lock(guard);
            if (const auto found = described.find(type); found != described.end()) mColumns = found->second.get();
        }
        if (!mColumns) {
            auto columns = std::make_unique<TZelColumns>(*this);
            // Columns() is const but DescribeColumns is a non-const virtual, hence the cast; it
            // fills the description from this record's members.
            const_cast<TZelItem*>(this)->DescribeColumns(*columns);
            std::lock_guard lock(guard);
            mColumns = described.try_emplace(type, std::move(columns)).first->second.get();
        }
        lastType = &typeInfo;
        lastColumns = mColumns;
    }
    return *mColumns;
}

// KeyAt may return null for a part with no key column, which is why every caller checks the
// pointer.
const TZelColumn* TZelItem::keyColumn(int part) const { return Columns().KeyAt(part); }

void TZelItem::callOrThrow(const QString& name, TZelDatabaseParamArray& params) const {
    CallStoredProcedureOrThrow(name, params);
}

// --- Reading rows -----------------------------------------------------------

void TZelItem::FetchFromPrimaryKeysQuery(TZelQuery& query) {
    // Key parts are read from fields 1 to n in key order, since fields are counted from 1. Fetch
    // then reads the remaining columns through the standard procedure.
    for (int i = 0; i < GetNumberOfKeyParts(); ++i) {
        IZelDatabaseFieldPtr field = query.DatabaseField(i + 1);
        switch (GetPrimaryKeyPartType(i)) {
        case ZelFieldTypeInteger: SetPrimaryKeyPart(i, field->AsInteger()); break;
        case ZelFieldTypeString: SetPrimaryKeyPart(i, field->AsString()); break;
        case ZelFieldTypeDateTime: SetPrimaryKeyPart(i, field->AsDate()); break;
        case ZelFieldTypeBoolean: SetPrimaryKeyPart(i, field->AsBoolean()); break;
        default: throw EZelInternalError(QStringLiteral("Internt fel: FetchFromPrimaryKeysQuery med okänd datatyp"));
        }
    }
    Fetch();
}

// The statement must select the columns first, then the journal count when the class has a
// journal, then owner, ACL node and account-type group when it has a companion row. For example,
// with three columns and both flags set, the columns are fields 1–3, the journal count is field 4,
// and the last three values are fields 5, 6 and 7.
void TZelItem::FetchFromQuery(TZelQuery& query) {
    const auto& columns = Columns().All();
    if (columns.empty())
        throw EZelError(QStringLiteral("Internal error: FetchFromQuery not implemented in ") + ItemClass().ClassName());
    FetchColumnsFromQuery(query, 1);
    int index = 1 + static_cast<int>(columns.size());
    if (mHasZelJournal) mZelJournalCount = query.DatabaseField(index++)->AsInteger();
    if (mHasZelObject) {
        mOwnerUserID = query.DatabaseField(index++)->AsInteger();
        mACLNodeCode = query.DatabaseField(index++)->AsInteger();
        mZelAccountTypeGroupCode = query.DatabaseField(index++)->AsInteger();
    }
}

void TZelItem::FetchColumnsFromQuery(TZelQuery& query, int firstField) {
    int index = firstField;
    for (const TZelColumn& column : Columns().All())
        readField(column.MemberOf(*this), column.DataType, query.DatabaseFieldRef(index++));
}

// With no columns described the result is an empty string.
QString TZelItem::ColumnSelectList(const QString& alias) const {
    QStringList names;
    for (const TZelColumn& column : Columns().All())
        names << alias + u'.' + column.Name;
    return names.join(u',');
}

// Placeholder text naming the class, for subclasses that give no display name.
QString TZelItem::GetDisplayName() const {
    return QStringLiteral("GetDisplayName saknas för ") + ItemClass().ClassName();
}

// --- Keys and locks -----------------------------------------------------------

bool TZelItem::GetNextPrimaryKey() {
    // A class without a counter, or whose key part 0 is not an integer, keeps its key and reports
    // success.
    if (!ItemClass().HasKeyCounter()) return true;
    const TZelColumn* key = keyColumn(0);
    if (!key || key->DataType != dtInteger) return true;
    // Starting at noValue lets a call that returns without setting the output count as a failure
    // rather than a new key.
    std::int32_t next = noValue;
    TZelDatabaseParamArray params;
    params.Out(next);
    bool ok = false;
    {
        // A failed key call is the caller's to report; it must not be taken for key 0.
        TZelHideSQLErrors hide;
        ok = CallStoredProcedure(false, NextKeyProcedureName(), params);
    }
    // On failure the key member is left as it was.
    if (!ok || next == noValue) return false;
    *static_cast<std::int32_t*>(key->MemberOf(*this)) = next;
    return true;
}

void TZelItem::RequireNextPrimaryKey() {
    if (!GetNextPrimaryKey()) throw EZelError::Failed(NextKeyProcedureName());
}

// Locks on key part 0 for the current user; only a returned lockOK of exactly 1 counts as granted.
bool TZelItem::GetLock() {
    if (!HasLockProcedures()) return true;
    std::int32_t key = GetPrimaryKeyPartAsInteger(0);
    std::int32_t user = CurrentUserID();
    std::int32_t lockOK = 0;
    TZelDatabaseParamArray params;
    params.In(key).In(user).Out(lockOK);
    if (!CallStoredProcedure(true, LockProcedureName(), params)) {
        // Lost with the connection, the lock may have been granted all the same.
        NoteZelLockIfConnectionLost(ReleaseLockProcedureName(), key, user);
        return false;
    }
    return lockOK == 1;
}

// A failure is rethrown unless NoteZelLockIfConnectionLost takes the release over, so true means
// released now or released once the connection is back.
bool TZelItem::ReleaseLock() {
    if (!HasLockProcedures()) return true;
    std::int32_t key = GetPrimaryKeyPartAsInteger(0);
    std::int32_t user = CurrentUserID();
    TZelDatabaseParamArray params;
    params.In(key).In(user);
    try {
        callOrThrow(ReleaseLockProcedureName(), params);
    } catch (const EZelError&) {
        // Cut off with the connection: released once it is open again.
        if (!NoteZelLockIfConnectionLost(ReleaseLockProcedureName(), key, user)) throw;
    }
    return true;
}

// The statement is formatted with key part 0, and deletion is allowed only when its integer result
// is 0; an empty statement means there is nothing to check.
bool TZelItem::OKToDelete() {
    const QString sql = GetOKToDeleteSQL();
    if (sql.isEmpty()) return true;
    if (GetNumberOfKeyParts() != 1) {
        throw EZelInternalError(QStringLiteral(
            "Internt fel: OKToDelete med GetOKToDeleteSQL är inte implementerad när GetNumberOfKeyParts<>1"));
    }
    return GetSQLInteger(Format(sql, GetPrimaryKeyPartAsInteger(0))) == 0;
}

// --- The standard procedure family -----------------------------------------------

void TZelItem::Clear() {
    for (const TZelColumn& column : Columns().All())
        column.SetEmpty(*this);
}

// Every column, key included, goes in as input; with no columns described no procedure is called.
void TZelItem::Insert() {
    if (Columns().Empty()) return;
    TZelDatabaseParamArray params;
    for (const TZelColumn& column : Columns().All())
        addColumnParam(params, *this, column, false);
    callOrThrow(QStringLiteral("Insert") + GetTableName(), params);
}

// By default HasUpdateProcedure is false when the table has only key columns, so a key-only record
// is never updated.
void TZelItem::Update() {
    if (Columns().Empty() || !HasUpdateProcedure()) return;
    TZelDatabaseParamArray params;
    for (const TZelColumn& column : Columns().All())
        addColumnParam(params, *this, column, false);
    callOrThrow(QStringLiteral("Update") + GetTableName(), params);
}

// Each key column is followed by its old value so the procedure can move the row to a new key: for
// key A and column B the parameters are A, old A, B. When no old value is stored, the current
// value is passed in its place.
void TZelItem::UpdateAll() {
    if (Columns().Empty()) return;
    TZelDatabaseParamArray params;
    for (const TZelColumn& column : Columns().All()) {
        addColumnParam(params, *this, column, false);
        if (column.Key) {
            void* old = column.OldMemberOf(*this);
            params.add(old ? old : column.MemberOf(*this), column.DataType, false);
        }
    }
    callOrThrow(QStringLiteral("UpdateAll") + GetTableName(), params);
}

// Only the key columns, in key order, identify the row.
void TZelItem::Delete() {
    if (Columns().Empty()) return;
    TZelDatabaseParamArray params;
    for (const TZelColumn* key : Columns().Keys())
        addColumnParam(params, *this, *key, false);
    callOrThrow(QStringLiteral("Delete") + GetTableName(), params);
}

// Keys go in as inputs and every other column is bound as an output the procedure fills.
void TZelItem::Fetch() {
    if (Columns().Empty() || !HasFetchProcedure()) return;
    TZelDatabaseParamArray params;
    for (const TZelColumn& column : Columns().All())
        addColumnParam(params, *this, column, !column.Key);
    callOrThrow(QStringLiteral("Fetch") + GetTableName(), params);
}

// The result parameter follows the keys, and the row exists only when it comes back as 1.
bool TZelItem::Exists() {
    if (Columns().Empty()) return false;
    std::int32_t result = 0;
    TZelDatabaseParamArray params;
    for (const TZelColumn* key : Columns().Keys())
        addColumnParam(params, *this, *key, false);
    params.Out(result);
    callOrThrow(QStringLiteral("Exists") + GetTableName(), params);
    return result == 1;
}

// Call before changing the key, so UpdateAll can still name the row by its old key.
void TZelItem::SaveKey() {
    for (const TZelColumn* key : Columns().Keys())
        key->CopyToOld(*this);
}

QDateTime TZelItem::GetStartDate() const { return NullDate(); }
QDateTime TZelItem::GetStopDate() const { return NullDate(); }

// Reports one part even with no key column, so loops over key parts always visit part 0, which
// then reads as noValue or empty.
int TZelItem::GetNumberOfKeyParts() const {
    const int count = Columns().KeyCount();
    return count == 0 ? 1 : count;
}

TZelFieldType TZelItem::GetPrimaryKeyPartType(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    return key ? key->FieldType() : ZelFieldTypeUnknown;
}

QString TZelItem::GetPrimaryKeyPartName(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    return key ? key->Name : QString();
}

// A key part of another type reads as noValue rather than being reinterpreted.
int TZelItem::GetPrimaryKeyPartAsInteger(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    return key && key->DataType == dtInteger ? *static_cast<std::int32_t*>(key->MemberOf(*this)) : noValue;
}

QString TZelItem::GetPrimaryKeyPartAsString(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    return key && key->DataType == dtString ? *static_cast<QString*>(key->MemberOf(*this)) : QString();
}

QDateTime TZelItem::GetPrimaryKeyPartAsDateTime(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    return key && key->DataType == dtDateTime ? *static_cast<QDateTime*>(key->MemberOf(*this)) : NullDate();
}

bool TZelItem::GetPrimaryKeyPartAsBoolean(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    return key && key->DataType == dtBoolean ? *static_cast<bool*>(key->MemberOf(*this)) : false;
}

// A value of the wrong type for the part, or a part with no key column, is ignored without notice.
void TZelItem::SetPrimaryKeyPart(int primaryKeyPart, int value) {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    if (key && key->DataType == dtInteger) *static_cast<std::int32_t*>(key->MemberOf(*this)) = value;
}

void TZelItem::SetPrimaryKeyPart(int primaryKeyPart, const QString& value) {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    if (key && key->DataType == dtString) *static_cast<QString*>(key->MemberOf(*this)) = value;
}

void TZelItem::SetPrimaryKeyPart(int primaryKeyPart, const QDateTime& value) {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    if (key && key->DataType == dtDateTime) *static_cast<QDateTime*>(key->MemberOf(*this)) = value;
}

void TZelItem::SetPrimaryKeyPart(int primaryKeyPart, bool value) {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    if (key && key->DataType == dtBoolean) *static_cast<bool*>(key->MemberOf(*this)) = value;
}

// Key (42, "A") gives "42|A"; a date part is written in ISO form and a boolean part as 1 or 0.
QString TZelItem::ListKey() const {
    auto part = [this](int i) {
        switch (GetPrimaryKeyPartType(i)) {
        case ZelFieldTypeInteger: return QString::number(GetPrimaryKeyPartAsInteger(i));
        case ZelFieldTypeString: return GetPrimaryKeyPartAsString(i);
        case ZelFieldTypeDateTime: return GetPrimaryKeyPartAsDateTime(i).toString(Qt::ISODate);
        case ZelFieldTypeBoolean: return QString::number(GetPrimaryKeyPartAsBoolean(i) ? 1 : 0);
        default: return QString();
        }
    };
    QString key = part(0);
    for (int i = 1; i < GetNumberOfKeyParts(); ++i)
        key += u'|' + part(i);
    return key;
}
