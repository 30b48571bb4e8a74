/*
 * Implements the column description. Each bound member is stored as a byte offset from the
 * describing record, after a check that it lies inside that record. The offset is later turned
 * back into the same member of any record of that class by adding it to the record's address. Key
 * columns are flagged in place, so key queries scan the one vector in declaration order.
 */
#include "Zel/Records/ZelItemColumns.h"

#include "Zel/Core/ZelErrors.h"

namespace {
const char* base(const TZelItem& item) { return reinterpret_cast<const char*>(&item); }
}  // namespace

// Both string kinds map to string, and both double and currency map to double. Blob and any other
// type give unknown.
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

// The const_cast is there because one shared description writes into records reached by const
// reference. item must be of the class that built the description.
void* TZelColumn::MemberOf(const TZelItem& item) const { return const_cast<char*>(base(item) + Offset); }

void* TZelColumn::OldMemberOf(const TZelItem& item) const {
    return OldOffset < 0 ? nullptr : const_cast<char*>(base(item) + OldOffset);
}

void TZelColumn::SetEmpty(const TZelItem& item) const { SetParamToNull(MemberOf(item), DataType); }

// Only the three key types are copied, since the Key overloads are the only ones that accept an
// old member. A column without an old member is skipped.
void TZelColumn::CopyToOld(const TZelItem& item) const {
    void* old = OldMemberOf(item);
    if (!old) return;
    const void* member = MemberOf(item);
    switch (DataType) {
    case dtInteger: *static_cast<std::int32_t*>(old) = *static_cast<const std::int32_t*>(member); break;
    case dtString: *static_cast<QString*>(old) = *static_cast<const QString*>(member); break;
    case dtDateTime: *static_cast<QDateTime*>(old) = *static_cast<const QDateTime*>(member); break;
    default: break;
    }
}

std::ptrdiff_t TZelColumns::offsetOf(const void* member) const {
    // Only members of the record itself have the same place in every record of its class.
    constexpr std::ptrdiff_t largestRecord = 1 << 16;
    // Example: a member 24 bytes past the record gives 24. A distance below 0, or of 65536 and
    // more, throws.
    const std::ptrdiff_t offset = static_cast<const char*>(member) - base(*mRecord);
    if (offset < 0 || offset >= largestRecord)
        throw EZelInternalError(QStringLiteral("Internt fel: en kolumn är inte en medlem av posten"));
    return offset;
}

TZelColumns& TZelColumns::push(const char* name, TZelDataType type, const void* member, const void* old, bool key) {
    mColumns.push_back(
        TZelColumn{QString::fromLatin1(name), type, offsetOf(member), old ? offsetOf(old) : -1, key});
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

const TZelColumn* TZelColumns::KeyAt(int part) const {
    if (part < 0) return nullptr;
    // part-- compares before it decrements. So part 1 skips the first key (1 becomes 0) and
    // returns the second.
    for (const TZelColumn& c : mColumns)
        if (c.Key && part-- == 0) return &c;
    return nullptr;
}

// Counts by scanning, so HasNonKeys costs a full pass on each call.
int TZelColumns::KeyCount() const {
    int count = 0;
    for (const TZelColumn& c : mColumns) count += c.Key ? 1 : 0;
    return count;
}
