/*
 * Maps attribute type codes to their value-table suffix and their value class, finds attribute
 * infos by name, and writes one attribute value into the matching ZelAttributeValue<suffix> table.
 * A value is inserted while New, updated while only Changed, and left alone otherwise; both flags
 * are cleared only after a successful write.
 */
#include "Zel/Records/ZelAttribute.h"

#include "Zel/Database/ZelDatabaseModule.h"

QString AttributeTableSuffix(int attributeTypeCode) {
    switch (attributeTypeCode) {
    case AttributeTypeInteger: return QStringLiteral("Integer");
    case AttributeTypeString: return QStringLiteral("String");
    case AttributeTypeFloat: return QStringLiteral("Float");
    case AttributeTypeDate: return QStringLiteral("Date");
    case AttributeTypeBoolean: return QStringLiteral("Boolean");
    // An unknown type code gives an empty suffix.
    default: return QString();
    }
}

const TAttributeInfo* TAttributeInfoList::Find(const QString& name) const {
    // This is a linear search that returns the first exact name match, or null when no name
    // matches.
    for (const TAttributeInfo& info : mItems)
        if (info.Name == name) return &info;
    return nullptr;
}

QString TAttributeValueString::GetSQLValue() const { return QuotedSQLText(Value); }

QString TAttributeValueDate::GetSQLValue() const {
    // Only the date part is written, in yyyy-MM-dd form inside single quotes; the time of day is
    // dropped.
    return u'\'' + Value.date().toString(Qt::ISODate) + u'\'';
}

bool TAttributeValue::Save(int tableTypeCode, int tableCode, int attributeCode) {
    bool written = true;
    // New is tested before Changed, so a new value is inserted even if it is also marked changed.
    if (New) {
        written = ExecuteSQLFormat(QStringLiteral("insert into ZelAttributeValue%s(TableTypeCode,TableCode,"
                                                  "AttributeCode,AttributeValue) values (%d,%d,%d,%s)"),
                                   mTableSuffix, tableTypeCode, tableCode, attributeCode, GetSQLValue());
    } else if (Changed) {
        written = ExecuteSQLFormat(QStringLiteral("update ZelAttributeValue%s set AttributeValue=%s where "
                                                  "TableTypeCode=%d and TableCode=%d and AttributeCode=%d"),
                                   mTableSuffix, GetSQLValue(), tableTypeCode, tableCode, attributeCode);
    }
    // On a failed write, New and Changed are kept, so a later Save tries the same statement again.
    if (!written) return false;
    New = false;
    Changed = false;
    return true;
}

std::unique_ptr<TAttributeValue> CreateAttributeValue(int attributeTypeCode) {
    switch (attributeTypeCode) {
    case AttributeTypeInteger: return std::make_unique<TAttributeValueInteger>();
    case AttributeTypeString: return std::make_unique<TAttributeValueString>();
    case AttributeTypeFloat: return std::make_unique<TAttributeValueFloat>();
    case AttributeTypeDate: return std::make_unique<TAttributeValueDate>();
    case AttributeTypeBoolean: return std::make_unique<TAttributeValueBoolean>();
    // An unknown type code gives null.
    default: return nullptr;
    }
}
