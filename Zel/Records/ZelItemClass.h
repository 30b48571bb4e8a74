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

// Where the keys of a class's records come from: set by the caller, or drawn
// from the server's key counter (GetNext<Name>Code) of the table's type.
enum class TZelKeySource { Own, KeyCounter };

class TZelItemClass {
public:
    using Factory = std::function<std::unique_ptr<TZelItem>()>;
    // The table type code comes from the table-type registry by table name.
    // tableName: only for a class that maps a table other than its own name
    // says (a restricted view of another class's table). A key counter needs a
    // table type (internal error otherwise).
    TZelItemClass(const QString& className, TZelKeySource keySource, Factory factory,
                  const QString& tableName = QString());

    QString ClassName() const { return mClassName; }
    // "TZelRoute" -> "ZelRoute", unless the class names its table.
    QString TableName() const { return mTableName.isEmpty() ? mClassName.mid(1) : mTableName; }
    bool HasKeyCounter() const { return mHasKeyCounter; }
    // The table's type code, -1 for a table without one.
    int TableTypeCode() const { return mTableTypeCode; }
    // The same, throwing the internal error for a table without one.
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
    bool mHasKeyCounter;
    int mTableTypeCode;
    Factory mFactory;
};
