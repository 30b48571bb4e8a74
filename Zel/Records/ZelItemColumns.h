#pragma once
// The columns of a record class. A record describes its columns once, in
// table order, by binding them to its members; what is kept is each member's
// place in the record, so that one description serves every record of the
// class (records made by the thousand do not each carry a column list). The
// record base builds every standard procedure call, list statement and row
// reader from it.
#include "Zel/Database/ZelDatabaseTypes.h"

#include <QString>

#include <cstddef>
#include <vector>

class TZelItem;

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
    std::ptrdiff_t Offset = 0;      // of the member from the record's TZelItem part
    std::ptrdiff_t OldOffset = -1;  // the old key's member (classes whose key can change); -1: none
    bool Key = false;

    TZelFieldType FieldType() const;
    // The column's member in that record (of the class that described it).
    void* MemberOf(const TZelItem& item) const;
    void* OldMemberOf(const TZelItem& item) const;  // null without an old key
    void SetEmpty(const TZelItem& item) const;      // the member's empty value (-1, "", NullDate, -1.0, false)
    void CopyToOld(const TZelItem& item) const;     // SaveKey
};

class TZelColumns {
public:
    // record: the record whose members the description binds.
    explicit TZelColumns(const TZelItem& record) : mRecord(&record) {}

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
    // Key part `part` (0-based), or null; without building a list.
    const TZelColumn* KeyAt(int part) const;
    int KeyCount() const;
    bool HasNonKeys() const { return KeyCount() < static_cast<int>(mColumns.size()); }
    bool Empty() const { return mColumns.empty(); }

private:
    TZelColumns& push(const char* name, TZelDataType type, const void* member, const void* old, bool key);
    std::ptrdiff_t offsetOf(const void* member) const;
    const TZelItem* mRecord;
    std::vector<TZelColumn> mColumns;
};
