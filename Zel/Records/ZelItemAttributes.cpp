// A record's attribute values: loaded, saved and deleted with the record,
// read and written by attribute name.
#include "Zel/Records/ZelItem.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Database/ZelDatabaseModule.h"

// The map is created on first need, so HasAttributeValues tells whether any attribute work has
// touched this record.
void TZelItem::AllocateAttributeValues() {
    if (!mAttributeValues) mAttributeValues = std::make_unique<std::map<QString, std::unique_ptr<TAttributeValue>>>();
}

// Destroys every value object, including changes not yet saved.
void TZelItem::FreeAttributeValues() { mAttributeValues.reset(); }

void TZelItem::LoadAttributeValues() { ItemClass().LoadAttributeValuesForAll(nullptr, this); }

// Map keys are attribute codes as decimal text, turned back with toInt, and the record is
// identified by key part 0. The loop stops at the first failed value, and values written before it
// have their flags cleared by Save. Nothing is saved when the map was never allocated.
void TZelItem::SaveAttributeValues() {
    if (!mAttributeValues) return;
    const int typeCode = ItemClass().GetClassTableTypeCode();
    for (auto& [code, value] : *mAttributeValues)
        if (!value->Save(typeCode, GetPrimaryKeyPartAsInteger(0), code.toInt()))
            throw EZelError(QStringLiteral("SaveAttributeValues misslyckades"));
}

// Deletes from all five value tables whatever is loaded: type 1 gives ZelAttributeValueInteger,
// through type 5 ZelAttributeValueBoolean. It is skipped unless the record has one key part, a key
// counter and attributes defined for its class.
void TZelItem::DeleteAttributeValues() {
    if (GetNumberOfKeyParts() != 1 || !ItemClass().HasKeyCounter() || ItemClass().Attributes().Empty()) return;
    for (int type = AttributeTypeInteger; type <= AttributeTypeBoolean; ++type) {
        if (!ExecuteSQLFormat(QStringLiteral("delete from ZelAttributeValue%s where TableTypeCode=%d and TableCode=%d"),
                              AttributeTableSuffix(type), ItemClass().GetClassTableTypeCode(),
                              GetPrimaryKeyPartAsInteger(0)))
            throw EZelError(QStringLiteral("DeleteAttributeValues misslyckades"));
    }
}

// A value already held under the same code is replaced and destroyed; the flags stay as the caller
// set them.
void TZelItem::AddNewAttributeValue(int attributeCode, std::unique_ptr<TAttributeValue> attributeValue) {
    AllocateAttributeValues();
    mAttributeValues->insert_or_assign(QString::number(attributeCode), std::move(attributeValue));
}

// An unknown name shows a message, and the value is destroyed with its unique_ptr; a known name
// marks the value New so Save inserts it.
void TZelItem::AddNewAttributeValue(const QString& attributeName, std::unique_ptr<TAttributeValue> attributeValue) {
    const TAttributeInfo* info = ItemClass().Attributes().Find(attributeName);
    if (!info) {
        ShowMessageDialog(QStringLiteral("Internt fel: försöker lägga till attribut med namnet ") + attributeName +
                          QStringLiteral(" (som inte finns)"));
        return;
    }
    attributeValue->New = true;
    AddNewAttributeValue(info->AttributeCode, std::move(attributeValue));
}

// Null when the map is not allocated, the name is unknown, or this record has no value for that
// attribute's code.
TAttributeValue* TZelItem::GetAttributeValue(const QString& attributeName) const {
    if (!mAttributeValues) return nullptr;
    const TAttributeInfo* info = ItemClass().Attributes().Find(attributeName);
    if (!info) return nullptr;
    auto found = mAttributeValues->find(QString::number(info->AttributeCode));
    return found == mAttributeValues->end() ? nullptr : found->second.get();
}

// Comparing suffixes ensures the getters' static_casts are applied only to objects of the matching
// class.
TAttributeValue* TZelItem::attributeOfKind(const QString& attributeName, const QString& suffix) const {
    TAttributeValue* value = GetAttributeValue(attributeName);
    return value && value->TableSuffix() == suffix ? value : nullptr;
}

QString TZelItem::GetAttributeValueAsString(const QString& attributeName) const {
    auto* v = static_cast<TAttributeValueString*>(attributeOfKind(attributeName, QStringLiteral("String")));
    return v ? v->Value : QString();
}
int TZelItem::GetAttributeValueAsInteger(const QString& attributeName) const {
    auto* v = static_cast<TAttributeValueInteger*>(attributeOfKind(attributeName, QStringLiteral("Integer")));
    // A missing value, or one of another type, reads as noValue.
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

// The temporary V is built only to read its suffix. A value of the same kind is updated and marked
// Changed. Otherwise a new value marked New is added, which also replaces a value of another kind
// held under the same attribute, because insert_or_assign overwrites it.
template <class V, class T>
void TZelItem::setAttribute(const QString& attributeName, const T& newValue) {
    const QString suffix = V().TableSuffix();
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
