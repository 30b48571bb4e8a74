/*
 * Holds the class-level facts of a record class and works with its attribute definitions and
 * values. The constructor looks up the table type code from the table name once, and Create builds
 * instances through the stored factory. Attribute definitions for a table type come from
 * ZelAttributeTableType joined with ZelAttribute and are kept in a per-thread map keyed by type
 * code. AddAttribute writes new definitions, then drops and rebuilds that map entry.
 * LoadAttributeValuesForAll uses the cached list to run one query per attribute type the class
 * uses, and gives each row's value to the matching record.
 */
#include "Zel/Records/ZelItemClass.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTableTypes.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Records/ZelItem.h"

#include <QStringList>

namespace {
// Attribute information per table type, one cache per thread like the back
// end it is read from: a thread never sees another thread's lists.
std::map<int, TAttributeInfoList>& attributeCache() {
    // One map per thread. A reference returned by Attributes stays valid only until FreeAttributes
    // erases that type code on the same thread.
    thread_local std::map<int, TAttributeInfoList> cache;
    return cache;
}

// The branch is chosen by the value's dynamic type. A value of none of these five types is left
// unchanged.
void readAttributeValue(TAttributeValue& value, IZelDatabaseField& field) {
    if (auto* i = dynamic_cast<TAttributeValueInteger*>(&value)) i->Value = field.AsInteger();
    else if (auto* s = dynamic_cast<TAttributeValueString*>(&value)) s->Value = field.AsString();
    else if (auto* f = dynamic_cast<TAttributeValueFloat*>(&value)) f->Value = field.AsFloat();
    else if (auto* d = dynamic_cast<TAttributeValueDate*>(&value)) d->Value = field.AsDate();
    else if (auto* b = dynamic_cast<TAttributeValueBoolean*>(&value)) b->Value = field.AsBoolean();
}
}  // namespace

// Fields initialize in declaration order, so mClassName and mTableName are set before TableName()
// runs for mTableTypeCode.
TZelItemClass::TZelItemClass(const QString& className, TZelKeySource keySource, Factory factory,
                             const QString& tableName)
    : mClassName(className),
      mTableName(tableName),
      mHasKeyCounter(keySource == TZelKeySource::KeyCounter),
      mTableTypeCode(GetTableTypeCode(TableName())),
      mFactory(std::move(factory)) {
    // Only key-counter classes must have a table type. Others may keep -1, and then
    // GetClassTableTypeCode throws when an attribute method is used.
    if (mHasKeyCounter && mTableTypeCode < 0)
        throw EZelInternalError(QStringLiteral("Internt fel: tabellen ") + TableName() +
                                QStringLiteral(" har ingen tabelltyp för sin nyckelräknare"));
}

int TZelItemClass::GetClassTableTypeCode() const {
    if (mTableTypeCode < 0)
        throw EZelInternalError(QStringLiteral("Internt fel: GetClassTableTypeCode anropas för en ZelItem som inte har "
                                               "AutomaticKeyProcedures"));
    return mTableTypeCode;
}

std::unique_ptr<TZelItem> TZelItemClass::Create() const {
    std::unique_ptr<TZelItem> item = mFactory();
    item->Initialize();
    return item;
}

// Field numbers follow the select list from 1 (field 4 is a.Name), so the select list and these
// reads must change together.
const TAttributeInfoList& TZelItemClass::Attributes() const {
    const int typeCode = GetClassTableTypeCode();
    auto& cache = attributeCache();
    auto found = cache.find(typeCode);
    if (found != cache.end()) return found->second;
    TAttributeInfoList list;
    auto query = OpenQueryFormat(
        QStringLiteral("select t.AttributeCode,t.Sequence,t.Hidden,a.Name,a.Comment,a.AttributeTypeCode,a.DisplayName "
                       "from ZelAttributeTableType t,ZelAttribute a where t.TableTypeCode=%d and "
                       "t.AttributeCode=a.AttributeCode order by Sequence "),
        typeCode);
    for (; !query->EoF(); query->Next()) {
        TAttributeInfo info;
        info.AttributeCode = query->DatabaseField(1)->AsInteger();
        info.Sequence = query->DatabaseField(2)->AsInteger();
        info.Hidden = query->DatabaseField(3)->AsBoolean();
        info.Name = query->DatabaseField(4)->AsString();
        info.Comment = query->DatabaseField(5)->AsString();
        info.AttributeTypeCode = query->DatabaseField(6)->AsInteger();
        info.DisplayName = query->DatabaseField(7)->AsString();
        list.Add(std::move(info));
    }
    // The reference points into the map node, which later insertions do not move.
    return cache.emplace(typeCode, std::move(list)).first->second;
}

void TZelItemClass::FreeAttributes() const {
    if (mTableTypeCode >= 0) attributeCache().erase(mTableTypeCode);
}

// Returns at once if the name is already linked to this type. An existing ZelAttribute row must
// have the same AttributeTypeCode, or an internal error is thrown. A missing row is inserted with
// a code from GetNextAttributeCode. The link row is then added and the cache refreshed.
void TZelItemClass::AddAttribute(const QString& attributeName, int attributeTypeCode, const QString& displayName,
                                 bool hidden) const {
    const int typeCode = GetClassTableTypeCode();
    if (Attributes().Find(attributeName)) return;
    const auto lookUp = [&] {
        return GetColumnIntegerByText(QStringLiteral("AttributeCode"), QStringLiteral("ZelAttribute"),
                                      QStringLiteral("Name"), attributeName);
    };
    int attributeCode = lookUp();
    if (attributeCode == noValue) {
        int newCode = noValue;
        TZelDatabaseParamArray params;
        params.Out(newCode);
        if (CallStoredProcedure(false, QStringLiteral("GetNextAttributeCode"), params) && newCode != noValue) {
            ExecuteSQLFormat(QStringLiteral("insert into ZelAttribute(AttributeCode,Name,CreateDate,AttributeTypeCode,"
                                            "DisplayName) values (%d,%s,localtimestamp,%d,%s)"),
                             newCode, QuotedSQLText(attributeName), attributeTypeCode, QuotedSQLText(displayName));
        }
        attributeCode = lookUp();
    } else {
        const int existingType = GetColumnInteger(QStringLiteral("AttributeTypeCode"), QStringLiteral("ZelAttribute"),
                                                  QStringLiteral("AttributeCode"), attributeCode);
        if (existingType != attributeTypeCode)
            throw EZelInternalError(Format(QStringLiteral("Internt fel: Attributet %s finns redan, men har inte typen %d"),
                                           attributeName, attributeTypeCode));
    }
    int sequence = GetSQLIntegerFormat(
        QStringLiteral("select max(Sequence) from ZelAttributeTableType where TableTypeCode=%d"), typeCode);
    if (sequence == noValue) sequence = 1;
    ExecuteSQLFormat(QStringLiteral("insert into ZelAttributeTableType(TableTypeCode,AttributeCode,Sequence,Hidden) "
                                    "values (%d,%d,%d,%d)"),
                     typeCode, attributeCode, sequence, hidden ? 1 : 0);
    // The entry is dropped and read again so the new link appears. References taken earlier from
    // Attributes on this thread no longer point to a live list.
    FreeAttributes();
    Attributes();
}

// With no attribute of this type, no statement runs and false is returned. primaryKey noValue
// reads every record and puts TableCode first (TableCode, AttributeCode, AttributeValue).
// Otherwise the rows are for that one record and have AttributeCode, AttributeValue.
bool TZelItemClass::ExecuteQueryGetAllAttributeValues(int attributeTypeCode, TZelQuery& query,
                                                      int primaryKey) const {
    QStringList codes;
    for (const TAttributeInfo& info : Attributes().Items())
        if (info.AttributeTypeCode == attributeTypeCode) codes << QString::number(info.AttributeCode);
    if (codes.isEmpty()) return false;
    const bool all = primaryKey == noValue;
    query.ExecuteSQL(Format(QStringLiteral("select %sAttributeCode,AttributeValue from ZelAttributeValue%s where "
                                           "TableTypeCode=%d and %sAttributeCode in (%s) "),
                            all ? QStringLiteral("TableCode,") : QString(), AttributeTableSuffix(attributeTypeCode),
                            GetClassTableTypeCode(),
                            all ? QString() : Format(QStringLiteral("TableCode=%d and "), primaryKey),
                            codes.join(u',')));
    return true;
}

// item takes precedence over items. All existing values are freed and reallocated before any row
// is read.
void TZelItemClass::LoadAttributeValuesForAll(TZelItemList* items, TZelItem* item) const {
    if (item) {
        item->FreeAttributeValues();
        item->AllocateAttributeValues();
        if (item->GetPrimaryKeyPartAsInteger(0) == noValue)
            throw EZelInternalError(
                QStringLiteral("LoadAttributeValuesForAll for single ZelItem that has primarykey=noValue"));
    } else if (items) {
        for (auto& [key, record] : *items) {
            record->FreeAttributeValues();
            record->AllocateAttributeValues();
        }
    }
    // Runs one query per type code, from AttributeTypeInteger through AttributeTypeBoolean.
    for (int type = AttributeTypeInteger; type <= AttributeTypeBoolean; ++type) {
        TZelQuery query;
        if (!ExecuteQueryGetAllAttributeValues(type, query, item ? item->GetPrimaryKeyPartAsInteger(0) : noValue))
            continue;
        for (; !query.EoF(); query.Next()) {
            TZelItem* target = item;
            int column = 1;
            // List rows carry TableCode first: row (12, 5, value) goes to the record filed under
            // "12", with the attribute code in field 2 and the value in field 3. A single item's
            // rows use fields 1 and 2. Rows for records not in the list are skipped.
            if (!target) {
                auto found = items->find(query.DatabaseField(1)->AsString());
                if (found == items->end()) continue;
                target = found->second.get();
                column = 2;
            }
            auto value = CreateAttributeValue(type);
            readAttributeValue(*value, *query.DatabaseField(column + 1));
            target->AddNewAttributeValue(query.DatabaseField(column)->AsInteger(), std::move(value));
        }
    }
}
