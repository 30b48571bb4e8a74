/*
 * TZelItem maps one table row onto member variables through a column list that DescribeColumns
 * fills once. The stored procedures "Insert", "Update", "UpdateAll", "Delete", "Fetch" and
 * "Exists" followed by the table name receive parameters built from those columns in column order.
 * The list statements select the same columns under the alias k, optionally followed by a journal
 * count and the companion ZelObject columns, and FetchFromQuery reads the fields back in exactly
 * that order. Items with a ZelObject have a companion row holding the owner, the ACL node and the
 * account type group; InsertComplete and DeleteComplete handle that row, the item row and
 * attributes inside one transaction. Attribute values live in a map keyed by the attribute code
 * written as a string.
 */
#include "Zel/ZelItem.h"

#include "Zel/CurrentUserID.h"
#include "Zel/Database/DatabaseZelACL.h"
#include "Zel/Database/DatabaseZelAccount.h"
#include "Zel/Database/DatabaseZelCommon.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/ZelErrors.h"
#include "Zel/ZelMessages.h"
#include "Zel/ZelRecordProcedure.h"

#include <QStringList>

#include <cmath>

namespace {
const QString kFailed = QStringLiteral(" misslyckades");

// Parameters follow column order, so each procedure's parameter list must match the order of
// DescribeColumns.
void addColumnParam(TZelDatabaseParamArray& params, const TZelColumn& column, bool out) {
    params.add(column.Member, column.DataType, out);
}

// Writes through the column's member pointer, choosing the type from DataType. Columns of any
// other type are left unchanged.
void readField(const TZelColumn& column, IZelDatabaseField& field) {
    switch (column.DataType) {
    case dtInteger: *static_cast<std::int32_t*>(column.Member) = field.AsInteger(); break;
    case dtString:
    case dtShortString: *static_cast<QString*>(column.Member) = field.AsString(); break;
    case dtDouble: *static_cast<double*>(column.Member) = field.AsFloat(); break;
    // Currency is held as ten-thousandths, so a field value of 12.3456 becomes 123456.
    case dtCurrency:
        // Four decimals: a double carries them exactly enough to round back (NULL reads -1.0).
        *static_cast<TZelCurrency*>(column.Member) = std::llround(field.AsFloat() * 10000.0);
        break;
    case dtDateTime: *static_cast<QDateTime*>(column.Member) = field.AsDate(); break;
    case dtBoolean: *static_cast<bool*>(column.Member) = field.AsBoolean(); break;
    case dtBlob: *static_cast<QByteArray*>(column.Member) = field.AsBlobAnsiString(); break;
    default: break;
    }
}
}  // namespace

TZelItem::TZelItem() = default;
TZelItem::~TZelItem() = default;

// Clears all columns first. The table type code is set only for classes with a key counter, and
// then ConfigureItem runs.
void TZelItem::Initialize() {
    Clear();
    if (ItemClass().HasKeyCounter()) mTableTypeCode = ItemClass().GetClassTableTypeCode();
    ConfigureItem();
}

// Built on first use. The const_cast lets a const caller run the non-const DescribeColumns, which
// fills the list that has just been emplaced.
const TZelColumns& TZelItem::Columns() const {
    if (!mColumns) {
        mColumns.emplace();
        const_cast<TZelItem*>(this)->DescribeColumns(*mColumns);
    }
    return *mColumns;
}

// An out-of-range part gives nullptr, so the key getters return their defaults. A class without
// key columns also gets nullptr for part 0.
const TZelColumn* TZelItem::keyColumn(int part) const {
    const auto keys = Columns().Keys();
    if (part < 0 || part >= static_cast<int>(keys.size())) return nullptr;
    return keys[part];
}

void TZelItem::callOrThrow(const QString& name, TZelDatabaseParamArray& params) const {
    CallStoredProcedureOrThrow(name, params);
}

// --- Reading rows -----------------------------------------------------------

void TZelItem::FetchFromPrimaryKeysQuery(TZelQuery& query) {
    // Query fields are 1-based, so key part i comes from field i+1. After the keys are set, Fetch
    // loads the other columns.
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

void TZelItem::FetchFromQuery(TZelQuery& query) {
    const auto& columns = Columns().All();
    // The field order must match GetAllValuesSQL: the columns, then the journal count, then owner,
    // ACL node and account type group. For example, with three columns, a journal and a companion
    // row, fields 1–3 are the columns, field 4 is the count and fields 5–7 are the companion
    // values.
    if (columns.empty())
        throw EZelError(QStringLiteral("Internal error: FetchFromQuery not implemented in ") + ItemClass().ClassName());
    int index = 1;
    for (const TZelColumn& column : columns) readField(column, *query.DatabaseField(index++));
    if (mHasZelJournal) mZelJournalCount = query.DatabaseField(index++)->AsInteger();
    if (mHasZelObject) {
        mOwnerUserID = query.DatabaseField(index++)->AsInteger();
        mACLNodeCode = query.DatabaseField(index++)->AsInteger();
        mZelAccountTypeGroupCode = query.DatabaseField(index++)->AsInteger();
    }
}

QString TZelItem::GetDisplayName() const {
    return QStringLiteral("GetDisplayName saknas för ") + ItemClass().ClassName();
}

// --- Keys and locks -----------------------------------------------------------

bool TZelItem::GetNextPrimaryKey() {
    // Nothing to do, and reported as success, when the class has no key counter or the first key
    // is not an integer.
    if (!ItemClass().HasKeyCounter()) return true;
    const TZelColumn* key = keyColumn(0);
    if (!key || key->DataType != dtInteger) return true;
    // Starts at noValue so that a procedure which returns without setting the output is
    // recognised.
    std::int32_t next = noValue;
    TZelDatabaseParamArray params;
    params.Out(next);
    bool ok = false;
    {
        // A failed key call is the caller's to report; it must not be taken for key 0.
        TZelHideSQLErrors hide;
        ok = CallStoredProcedure(false, NextKeyProcedureName(), params);
    }
    // On failure the key member keeps its previous value.
    if (!ok || next == noValue) return false;
    *static_cast<std::int32_t*>(key->Member) = next;
    return true;
}

void TZelItem::RequireNextPrimaryKey() {
    if (!GetNextPrimaryKey()) throw EZelError(NextKeyProcedureName() + kFailed);
}

bool TZelItem::GetLock() {
    // Without lock procedures every lock succeeds.
    if (!HasLockProcedures()) return true;
    std::int32_t key = GetPrimaryKeyPartAsInteger(0);
    std::int32_t user = CurrentUserID();
    std::int32_t lockOK = 0;
    TZelDatabaseParamArray params;
    params.In(key).In(user).Out(lockOK);
    // A failed call gives false, and the lock counts as taken only when the output is exactly 1.
    if (!CallStoredProcedure(true, LockProcedureName(), params)) return false;
    return lockOK == 1;
}

bool TZelItem::ReleaseLock() {
    if (!HasLockProcedures()) return true;
    std::int32_t key = GetPrimaryKeyPartAsInteger(0);
    std::int32_t user = CurrentUserID();
    TZelDatabaseParamArray params;
    params.In(key).In(user);
    // Unlike GetLock, a failure here throws rather than returning false.
    callOrThrow(ReleaseLockProcedureName(), params);
    return true;
}

bool TZelItem::OKToDelete() {
    // An empty statement allows the delete. Otherwise the single integer key fills the statement,
    // and deletion is allowed only when it returns 0; a key with more than one part throws.
    const QString sql = GetOKToDeleteSQL();
    if (sql.isEmpty()) return true;
    if (GetNumberOfKeyParts() != 1) {
        throw EZelInternalError(QStringLiteral(
            "Internt fel: OKToDelete med GetOKToDeleteSQL är inte implementerad när GetNumberOfKeyParts<>1"));
    }
    return GetSQLInteger(Format(sql, GetPrimaryKeyPartAsInteger(0))) == 0;
}

// --- Companion row ------------------------------------------------------------

void TZelItem::InsertNewZelObject(int inheritFromACLNodeCode, int zelAccountTypeGroupCode) {
    if (!mHasZelObject) return;
    if (inheritFromACLNodeCode == noValue)
        throw EZelInternalError(
            QStringLiteral("Internt fel: inheritFromACLNodeCode är noValue i ZelItem.InsertNewZelObject"));
    // The ACL node and the ZelObject row are committed together or not at all.
    TZelTransaction transaction;
    const int aclNodeCode = InsertNewACLNode(inheritFromACLNodeCode, 1);

    auto object = TZelObject::New();
    object->TableTypeCode = mTableTypeCode;
    // The companion row is found by the table type code plus the first key read as an integer.
    object->TableCode = GetPrimaryKeyPartAsInteger(0);
    object->TableSubCode = mZelObjectTableSubCode;
    object->OwnerUserID = CurrentUserID();
    object->ACLNodeCode = aclNodeCode;
    object->Description = GetDisplayName();
    object->CreateDate = ZelNow();
    object->CreateUserID = CurrentUserID();
    object->AccountTypeGroupCode = zelAccountTypeGroupCode;
    object->Insert();
    transaction.CommitOrThrow(QStringLiteral("InsertZelObject"));
}

void TZelItem::UpdateCurrentZelObject() {
    if (!mHasZelObject) return;
    // Fetches the existing companion row so that its other values are kept, then changes only the
    // description and the modification fields.
    auto object = TZelObject::New();
    object->TableTypeCode = mTableTypeCode;
    object->TableCode = GetPrimaryKeyPartAsInteger(0);
    object->Fetch();
    object->TableTypeCode = mTableTypeCode;
    object->TableCode = GetPrimaryKeyPartAsInteger(0);
    object->Description = GetDisplayName();
    object->ModifyDate = ZelNow();
    object->ModifyUserID = CurrentUserID();
    object->Update();
}

void TZelItem::DeleteCurrentZelObject() {
    if (!mHasZelObject) return;
    TZelTransaction transaction;
    auto object = TZelObject::New();
    object->TableTypeCode = mTableTypeCode;
    object->TableCode = GetPrimaryKeyPartAsInteger(0);
    // The ACL node is deleted only for items with security: its entries and its ZelACLInherit rows
    // go first. A failed delete throws before the commit.
    if (mHasSecurity) {
        object->Fetch();
        std::int32_t node = object->ACLNodeCode;
        if (node != noValue) {
            DeleteZelACLNodes(node);
            if (!ExecuteSQLFormat(QStringLiteral("delete from ZelACLInherit where ACLNodeCode=%d"), node))
                throw EZelError(QStringLiteral("DeleteZelACLNodes") + kFailed);
        }
        object->TableTypeCode = mTableTypeCode;
        object->TableCode = GetPrimaryKeyPartAsInteger(0);
    }
    object->Delete();
    transaction.CommitOrThrow(QStringLiteral("DeleteZelObject"));
}

// The account type group is created first because its new key goes into the companion row. Then
// the companion row and the item row follow, all in one transaction. An empty group name leaves
// the group code as noValue.
void TZelItem::InsertComplete(int inheritFromACLNodeCode, const QString& accountTypeGroupName) {
    TZelTransaction transaction;
    int groupCode = noValue;
    if (!accountTypeGroupName.isEmpty()) {
        auto group = TZelAccountTypeGroup::New();
        group->RequireNextPrimaryKey();
        group->IsStringObject = false;
        group->Name = accountTypeGroupName;
        group->Insert();
        groupCode = group->AccountTypeGroupCode;
    }
    InsertNewZelObject(inheritFromACLNodeCode, groupCode);
    Insert();
    transaction.CommitOrThrow(QStringLiteral("Insert") + GetTableName());
}

void TZelItem::DeleteComplete() {
    TZelTransaction transaction;
    if (mHasZelObject) {
        int owner = noValue, node = noValue, groupCode = noValue;
        // The group code is read from the companion row before DeleteCurrentZelObject removes that
        // row.
        GetOwnerAndACLNodeAndAccountTypeGroup(owner, node, groupCode);
        if (groupCode != noValue) {
            auto group = TZelAccountTypeGroup::New();
            group->AccountTypeGroupCode = groupCode;
            group->Delete();
        }
    }
    DeleteCurrentZelObject();
    DeleteAttributeValues();
    Delete();
    transaction.CommitOrThrow(QStringLiteral("Delete") + GetTableName());
}

void TZelItem::GetOwnerAndACLNodeAndAccountTypeGroup(int& ownerUserID, int& aclNodeCode,
                                                     int& accountTypeGroupCode) {
    if (!mHasZelObject)
        throw EZelInternalError(QStringLiteral("Internt fel: GetOwnerAndACLNode för ZelItem som inte har ZelObject"));
    // When no companion row exists, all three outputs stay noValue.
    ownerUserID = aclNodeCode = accountTypeGroupCode = noValue;
    auto query = OpenQueryFormat(QStringLiteral("select OwnerUserID,ACLNodeCode,AccountTypeGroupCode from ZelObject "
                                                "where TableTypeCode=%d and TableCode=%d "),
                                 mTableTypeCode, GetPrimaryKeyPartAsInteger(0));
    if (query->EoF()) return;
    ownerUserID = query->DatabaseField(1)->AsInteger();
    aclNodeCode = query->DatabaseField(2)->AsInteger();
    accountTypeGroupCode = query->DatabaseField(3)->AsInteger();
}

// Each of these three getters runs its own query against ZelObject.
int TZelItem::GetACLNodeCode() {
    if (!mHasZelObject) throw EZelInternalError(QStringLiteral("GetACLNodeCode without HasZelObject"));
    int owner, node, group;
    GetOwnerAndACLNodeAndAccountTypeGroup(owner, node, group);
    return node;
}

int TZelItem::GetZelAccountTypeGroupCode() {
    if (!mHasZelObject) throw EZelInternalError(QStringLiteral("GetZelAccountTypeGroupCode without HasZelObject"));
    int owner, node, group;
    GetOwnerAndACLNodeAndAccountTypeGroup(owner, node, group);
    return group;
}

int TZelItem::GetOwnerUserID() {
    if (!mHasZelObject) throw EZelInternalError(QStringLiteral("GetOwnerUserID without HasZelObject"));
    int owner, node, group;
    GetOwnerAndACLNodeAndAccountTypeGroup(owner, node, group);
    return owner;
}

void TZelItem::FetchTableSubCode() {
    if (!mHasZelObject) return;
    mZelObjectTableSubCode = GetSQLIntegerFormat(
        QStringLiteral("select TableSubCode from ZelObject where TableTypeCode=%d and TableCode=%d "), mTableTypeCode,
        GetPrimaryKeyPartAsInteger(0));
}

// --- The standard procedure family -----------------------------------------------

void TZelItem::Clear() {
    for (const TZelColumn& column : Columns().All()) column.SetEmpty();
}

void TZelItem::Insert() {
    if (Columns().Empty()) return;
    TZelDatabaseParamArray params;
    for (const TZelColumn& column : Columns().All()) addColumnParam(params, column, false);
    callOrThrow(QStringLiteral("Insert") + GetTableName(), params);
}

void TZelItem::Update() {
    // The update is skipped for classes without an update procedure.
    if (Columns().Empty() || !HasUpdateProcedure()) return;
    TZelDatabaseParamArray params;
    for (const TZelColumn& column : Columns().All()) addColumnParam(params, column, false);
    callOrThrow(QStringLiteral("Update") + GetTableName(), params);
}

void TZelItem::UpdateAll() {
    if (Columns().Empty()) return;
    TZelDatabaseParamArray params;
    for (const TZelColumn& column : Columns().All()) {
        // Each key column adds its old value right after its new value, so UpdateAll can find a
        // row whose key changed. For columns A (key) and B the parameters are A, old A, B. Without
        // a saved old member, the current value is passed twice.
        addColumnParam(params, column, false);
        if (column.Key) params.add(column.OldMember ? column.OldMember : column.Member, column.DataType, false);
    }
    callOrThrow(QStringLiteral("UpdateAll") + GetTableName(), params);
}

void TZelItem::Delete() {
    if (Columns().Empty()) return;
    TZelDatabaseParamArray params;
    for (const TZelColumn* key : Columns().Keys()) addColumnParam(params, *key, false);
    callOrThrow(QStringLiteral("Delete") + GetTableName(), params);
}

void TZelItem::Fetch() {
    if (Columns().Empty() || !HasFetchProcedure()) return;
    TZelDatabaseParamArray params;
    // Key columns are inputs and all other columns are outputs.
    for (const TZelColumn& column : Columns().All()) addColumnParam(params, column, !column.Key);
    callOrThrow(QStringLiteral("Fetch") + GetTableName(), params);
}

bool TZelItem::Exists() {
    if (Columns().Empty()) return false;
    std::int32_t result = 0;
    TZelDatabaseParamArray params;
    for (const TZelColumn* key : Columns().Keys()) addColumnParam(params, *key, false);
    params.Out(result);
    callOrThrow(QStringLiteral("Exists") + GetTableName(), params);
    return result == 1;
}

void TZelItem::SaveKey() {
    // Must be called before the key is changed so that UpdateAll still sees the old key.
    for (const TZelColumn* key : Columns().Keys()) key->CopyToOld();
}

QDateTime TZelItem::GetStartDate() const { return NullDate(); }
QDateTime TZelItem::GetStopDate() const { return NullDate(); }

int TZelItem::GetNumberOfKeyParts() const {
    const auto count = static_cast<int>(Columns().Keys().size());
    // A class without key columns counts as having one part.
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

int TZelItem::GetPrimaryKeyPartAsInteger(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    // A type mismatch gives the default, so a string key read as an integer gives noValue.
    return key && key->DataType == dtInteger ? *static_cast<std::int32_t*>(key->Member) : noValue;
}

QString TZelItem::GetPrimaryKeyPartAsString(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    return key && key->DataType == dtString ? *static_cast<QString*>(key->Member) : QString();
}

QDateTime TZelItem::GetPrimaryKeyPartAsDateTime(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    return key && key->DataType == dtDateTime ? *static_cast<QDateTime*>(key->Member) : NullDate();
}

bool TZelItem::GetPrimaryKeyPartAsBoolean(int primaryKeyPart) const {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    return key && key->DataType == dtBoolean ? *static_cast<bool*>(key->Member) : false;
}

void TZelItem::SetPrimaryKeyPart(int primaryKeyPart, int value) {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    if (key && key->DataType == dtInteger) *static_cast<std::int32_t*>(key->Member) = value;
}

void TZelItem::SetPrimaryKeyPart(int primaryKeyPart, const QString& value) {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    if (key && key->DataType == dtString) *static_cast<QString*>(key->Member) = value;
}

void TZelItem::SetPrimaryKeyPart(int primaryKeyPart, const QDateTime& value) {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    if (key && key->DataType == dtDateTime) *static_cast<QDateTime*>(key->Member) = value;
}

void TZelItem::SetPrimaryKeyPart(int primaryKeyPart, bool value) {
    const TZelColumn* key = keyColumn(primaryKeyPart);
    if (key && key->DataType == dtBoolean) *static_cast<bool*>(key->Member) = value;
}

// Joins the key parts with '|'. An integer 5 and a string "A" give "5|A"; dates use ISO format and
// booleans become 1 or 0.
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
    for (int i = 1; i < GetNumberOfKeyParts(); ++i) key += u'|' + part(i);
    return key;
}

// --- List statements --------------------------------------------------------------

QString TZelItem::selectList(bool keysOnly) const {
    // Column names are prefixed with the alias k that the list statements give the table.
    QStringList names;
    for (const TZelColumn& column : Columns().All())
        if (!keysOnly || column.Key) names << QStringLiteral("k.") + column.Name;
    return names.join(u',');
}

QString TZelItem::GetAllKeysSQL() const {
    // Without columns, an error text is returned in place of SQL.
    if (Columns().Empty())
        return QStringLiteral("Internt fel: GetAllKeysSQL not implemented in ") + ItemClass().ClassName();
    return Format(QStringLiteral("select %s from %s k where %s"), selectList(true), GetTableName(), ListCondition());
}

QString TZelItem::GetAllValuesSQL() const {
    if (Columns().Empty())
        return QStringLiteral("Internt fel: GetAllValuesSQL not implemented in ") + ItemClass().ClassName();
    QString sql = QStringLiteral("select ") + selectList(false);
    const QString key0 = GetPrimaryKeyPartName(0);
    if (mHasZelJournal) {
        // The journal count is a correlated subquery on the first key column.
        sql += Format(QStringLiteral(",(select count(*) from ZelJournal j where j.TableTypeCode=%d and "
                                     "j.TableCode=k.%s) as JournalCount"),
                      mTableTypeCode, key0);
    }
    if (mHasZelObject) {
        // The companion columns come from a join on table type code and first key, so items
        // without a ZelObject row are left out of the list.
        sql += Format(QStringLiteral(",o.OwnerUserID,o.ACLNodeCode,o.AccountTypeGroupCode from %s k,ZelObject o "
                                     "where %s and o.TableTypeCode=%d and o.TableCode=k.%s"),
                      GetTableName(), ListCondition(), mTableTypeCode, key0);
    } else {
        sql += Format(QStringLiteral(" from %s k where %s"), GetTableName(), ListCondition());
    }
    return sql;
}

// --- Attributes ---------------------------------------------------------------------

void TZelItem::AllocateAttributeValues() {
    if (!mAttributeValues) mAttributeValues = std::make_unique<std::map<QString, std::unique_ptr<TAttributeValue>>>();
}

void TZelItem::FreeAttributeValues() { mAttributeValues.reset(); }

void TZelItem::LoadAttributeValues() { ItemClass().LoadAttributeValuesForAll(nullptr, this); }

void TZelItem::SaveAttributeValues() {
    if (!mAttributeValues) return;
    const int typeCode = ItemClass().GetClassTableTypeCode();
    // The string keys of the map are turned back into attribute codes.
    for (auto& [code, value] : *mAttributeValues)
        value->Save(typeCode, GetPrimaryKeyPartAsInteger(0), code.toInt());
}

void TZelItem::DeleteAttributeValues() {
    // Applies only to classes with a single key, a key counter and attributes. It deletes from
    // each typed value table from AttributeTypeInteger to AttributeTypeBoolean and does not check
    // the results.
    if (GetNumberOfKeyParts() != 1 || !ItemClass().HasKeyCounter() || ItemClass().Attributes().Empty()) return;
    for (int type = AttributeTypeInteger; type <= AttributeTypeBoolean; ++type) {
        ExecuteSQLFormat(QStringLiteral("delete from ZelAttributeValue%s where TableTypeCode=%d and TableCode=%d"),
                         AttributeTableSuffix(type), ItemClass().GetClassTableTypeCode(),
                         GetPrimaryKeyPartAsInteger(0));
    }
}

void TZelItem::AddNewAttributeValue(int attributeCode, std::unique_ptr<TAttributeValue> attributeValue) {
    AllocateAttributeValues();
    // A value already stored under the same code is replaced.
    mAttributeValues->insert_or_assign(QString::number(attributeCode), std::move(attributeValue));
}

void TZelItem::AddNewAttributeValue(const QString& attributeName, std::unique_ptr<TAttributeValue> attributeValue) {
    const TAttributeInfo* info = ItemClass().Attributes().Find(attributeName);
    // An unknown name shows an error and discards the value.
    if (!info) {
        ShowMessageDialog(QStringLiteral("Internt fel: försöker lägga till attribut med namnet ") + attributeName +
                          QStringLiteral(" (som inte finns)"));
        return;
    }
    // The New flag is set only on this by-name path.
    attributeValue->New = true;
    AddNewAttributeValue(info->AttributeCode, std::move(attributeValue));
}

TAttributeValue* TZelItem::GetAttributeValue(const QString& attributeName) const {
    if (!mAttributeValues) return nullptr;
    const TAttributeInfo* info = ItemClass().Attributes().Find(attributeName);
    if (!info) return nullptr;
    auto found = mAttributeValues->find(QString::number(info->AttributeCode));
    return found == mAttributeValues->end() ? nullptr : found->second.get();
}

TAttributeValue* TZelItem::attributeOfKind(const QString& attributeName, const QString& suffix) const {
    TAttributeValue* value = GetAttributeValue(attributeName);
    // A value of a different kind counts as absent, so an integer attribute read as a string gives
    // an empty string.
    return value && value->TableSuffix() == suffix ? value : nullptr;
}

QString TZelItem::GetAttributeValueAsString(const QString& attributeName) const {
    auto* v = static_cast<TAttributeValueString*>(attributeOfKind(attributeName, QStringLiteral("String")));
    return v ? v->Value : QString();
}
int TZelItem::GetAttributeValueAsInteger(const QString& attributeName) const {
    auto* v = static_cast<TAttributeValueInteger*>(attributeOfKind(attributeName, QStringLiteral("Integer")));
    return v ? v->Value : noValue;
}
double TZelItem::GetAttributeValueAsFloat(const QString& attributeName) const {
    auto* v = static_cast<TAttributeValueFloat*>(attributeOfKind(attributeName, QStringLiteral("Float")));
    return v ? v->Value : noValueDouble;
}
QDateTime TZelItem::GetAttributeValueAsDate(const QString& attributeName) const {
    auto* v = static_cast<TAttributeValueDate*>(attributeOfKind(attributeName, QStringLiteral("Date")));
    return v ? v->Value : NullDate();
}
bool TZelItem::GetAttributeValueAsBoolean(const QString& attributeName) const {
    auto* v = static_cast<TAttributeValueBoolean*>(attributeOfKind(attributeName, QStringLiteral("Boolean")));
    return v ? v->Value : false;
}

template <class V, class T>
void TZelItem::setAttribute(const QString& attributeName, const T& newValue) {
    // A default-constructed V is used only to get its table suffix.
    const QString suffix = V().TableSuffix();
    // An existing value of the same kind is updated in place and marked Changed. Otherwise a new
    // value marked New is added, and it replaces any value of another kind stored under the same
    // code.
    if (auto* existing = static_cast<V*>(attributeOfKind(attributeName, suffix))) {
        existing->Value = newValue;
        existing->Changed = true;
        return;
    }
    AddNewAttributeValue(attributeName, std::make_unique<V>(newValue));
}

void TZelItem::SetAttributeValueAsString(const QString& attributeName, const QString& newValue) {
    setAttribute<TAttributeValueString>(attributeName, newValue);
}
void TZelItem::SetAttributeValueAsInteger(const QString& attributeName, int newValue) {
    setAttribute<TAttributeValueInteger>(attributeName, newValue);
}
void TZelItem::SetAttributeValueAsFloat(const QString& attributeName, double newValue) {
    setAttribute<TAttributeValueFloat>(attributeName, newValue);
}
void TZelItem::SetAttributeValueAsDate(const QString& attributeName, const QDateTime& newValue) {
    setAttribute<TAttributeValueDate>(attributeName, newValue);
}
void TZelItem::SetAttributeValueAsBoolean(const QString& attributeName, bool newValue) {
    setAttribute<TAttributeValueBoolean>(attributeName, newValue);
}
