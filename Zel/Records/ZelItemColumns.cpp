#include "Zel/Records/ZelItemColumns.h"

#include <QHash>

namespace {
// Column names are string literals: every record of a class shares one QString
// per name, so that records made by the thousand (a review list) do not each
// allocate their column names. Keyed by the literal's address, checked by content.
const QString& columnName(const char* name) {
    thread_local QHash<const char*, QString> names;
    auto found = names.find(name);
    if (found == names.end() || *found != QLatin1StringView(name))
        found = names.insert(name, QString::fromLatin1(name));
    return *found;
}
}  // namespace

TZelFieldType TZelColumn::FieldType() const {
    switch (DataType) {
    case dtInteger: return ZelFieldTypeInteger;
    case dtString:
    case dtShortString: return ZelFieldTypeString;
    case dtDateTime: return ZelFieldTypeDateTime;
    case dtDouble:
    case dtCurrency: return ZelFieldTypeDouble;
    case dtBoolean: return ZelFieldTypeBoolean;
    default: return ZelFieldTypeUnknown;
    }
}

void TZelColumn::SetEmpty() const { SetParamToNull(Member, DataType); }

void TZelColumn::CopyToOld() const {
    if (!OldMember) return;
    switch (DataType) {
    case dtInteger: *static_cast<std::int32_t*>(OldMember) = *static_cast<std::int32_t*>(Member); break;
    case dtString: *static_cast<QString*>(OldMember) = *static_cast<QString*>(Member); break;
    case dtDateTime: *static_cast<QDateTime*>(OldMember) = *static_cast<QDateTime*>(Member); break;
    default: break;
    }
}

TZelColumns& TZelColumns::push(const char* name, TZelDataType type, void* member, void* old, bool key) {
    mColumns.push_back(TZelColumn{columnName(name), type, member, old, key});
    return *this;
}

TZelColumns& TZelColumns::Key(const char* name, std::int32_t& member, std::int32_t* old) {
    return push(name, dtInteger, &member, old, true);
}
TZelColumns& TZelColumns::Key(const char* name, QString& member, QString* old) {
    return push(name, dtString, &member, old, true);
}
TZelColumns& TZelColumns::Key(const char* name, QDateTime& member, QDateTime* old) {
    return push(name, dtDateTime, &member, old, true);
}
TZelColumns& TZelColumns::Add(const char* name, std::int32_t& member) {
    return push(name, dtInteger, &member, nullptr, false);
}
TZelColumns& TZelColumns::Add(const char* name, QString& member) {
    return push(name, dtString, &member, nullptr, false);
}
TZelColumns& TZelColumns::Add(const char* name, double& member) {
    return push(name, dtDouble, &member, nullptr, false);
}
TZelColumns& TZelColumns::Add(const char* name, TZelCurrency& member) {
    return push(name, dtCurrency, &member, nullptr, false);
}
TZelColumns& TZelColumns::Add(const char* name, QDateTime& member) {
    return push(name, dtDateTime, &member, nullptr, false);
}
TZelColumns& TZelColumns::Add(const char* name, bool& member) {
    return push(name, dtBoolean, &member, nullptr, false);
}
TZelColumns& TZelColumns::AddBlob(const char* name, QByteArray& member) {
    return push(name, dtBlob, &member, nullptr, false);
}

std::vector<const TZelColumn*> TZelColumns::Keys() const {
    std::vector<const TZelColumn*> keys;
    for (const TZelColumn& c : mColumns)
        if (c.Key) keys.push_back(&c);
    return keys;
}

std::vector<const TZelColumn*> TZelColumns::NonKeys() const {
    std::vector<const TZelColumn*> others;
    for (const TZelColumn& c : mColumns)
        if (!c.Key) others.push_back(&c);
    return others;
}
