#pragma once
// The columns of a record class, bound to the members of one instance. A
// record describes its columns once, in table order; the record base builds
// every standard procedure call, list statement and row reader from them.
#include "Zel/Database/ZelDatabaseTypes.h"

#include <QString>

#include <vector>

enum TZelFieldType {
    ZelFieldTypeUnknown = 0,
    ZelFieldTypeInteger = 1,
    ZelFieldTypeString = 2,
    ZelFieldTypeDateTime = 3,
    ZelFieldTypeDouble = 4,
    ZelFieldTypeBoolean = 5,
};

struct TZelColumn {
    QString Name;
    TZelDataType DataType = dtInteger;
    void* Member = nullptr;
    void* OldMember = nullptr;  // key columns of classes whose key can change
    bool Key = false;

    TZelFieldType FieldType() const;
    void SetEmpty() const;           // the member's empty value (-1, "", NullDate, -1.0, false)
    void CopyToOld() const;          // SaveKey
};

class TZelColumns {
public:
    TZelColumns() = default;
    // Room for that many columns from the start.
    explicit TZelColumns(std::size_t expectedColumns) { mColumns.reserve(expectedColumns); }

    TZelColumns& Key(const char* name, std::int32_t& member, std::int32_t* old = nullptr);
    TZelColumns& Key(const char* name, QString& member, QString* old = nullptr);
    TZelColumns& Key(const char* name, QDateTime& member, QDateTime* old = nullptr);
    TZelColumns& Add(const char* name, std::int32_t& member);
    TZelColumns& Add(const char* name, QString& member);
    TZelColumns& Add(const char* name, double& member);
    TZelColumns& Add(const char* name, TZelCurrency& member);
    TZelColumns& Add(const char* name, QDateTime& member);
    TZelColumns& Add(const char* name, bool& member);
    TZelColumns& AddBlob(const char* name, QByteArray& member);

    const std::vector<TZelColumn>& All() const { return mColumns; }
    std::vector<const TZelColumn*> Keys() const;
    std::vector<const TZelColumn*> NonKeys() const;
    bool Empty() const { return mColumns.empty(); }

private:
    TZelColumns& push(const char* name, TZelDataType type, void* member, void* old, bool key);
    std::vector<TZelColumn> mColumns;
};
