#pragma once
// The class reference of a record class: its virtual constructor and the
// class-level facts and operations (table, key-counter type code, attributes).
#include "Zel/Records/ZelAttribute.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class TZelItem;
class TZelQuery;
using TZelItemList = std::map<QString, std::unique_ptr<TZelItem>>;

class TZelItemClass {
public:
    using Factory = std::function<std::unique_ptr<TZelItem>()>;
    // tableTypeCode: the type code of a table that draws its keys from the key
    // counter, or -1. tableName: only for a class that maps a table other than
    // its own name says (a restricted view of another class's table).
    TZelItemClass(const QString& className, int tableTypeCode, Factory factory, const QString& tableName = QString());

    QString ClassName() const { return mClassName; }
    // "TZelRoute" -> "ZelRoute", unless the class names its table.
    QString TableName() const { return mTableName.isEmpty() ? mClassName.mid(1) : mTableName; }
    bool HasKeyCounter() const { return mTableTypeCode >= 0; }
    // Throws the internal error for a class without key counter.
    int GetClassTableTypeCode() const;
    // A new instance, cleared and configured.
    std::unique_ptr<TZelItem> Create() const;

    // Attributes of the class's table type, read once per thread from the
    // thread's database; the reference is valid on the calling thread only.
    void AddAttribute(const QString& attributeName, int attributeTypeCode, const QString& displayName,
                      bool hidden) const;
    void FreeAttributes() const;
    const TAttributeInfoList& Attributes() const;
    bool ExecuteQueryGetAllAttributeValues(int attributeTypeCode, TZelQuery& query, int primaryKey) const;
    // Loads the attribute values of one record (item) or of every record in items.
    void LoadAttributeValuesForAll(TZelItemList* items, TZelItem* item) const;

    bool operator==(const TZelItemClass& other) const { return this == &other; }

private:
    QString mClassName;
    QString mTableName;
    int mTableTypeCode;
    Factory mFactory;
};
