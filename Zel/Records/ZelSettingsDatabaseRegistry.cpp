/*
 * Maps settings reads and writes onto the database registry tree. Open walks a path of names down
 * from a root node, creating missing children through FindOrCreateKey. The object it returns reads
 * and writes typed value rows keyed by its node code and a value name. Booleans share the integer
 * table as 0 or 1. InstallZelSettingsDatabaseRegistry registers Open as the factory that settings
 * stores use.
 */
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"

#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Database/ZelDatabaseModule.h"

namespace {
// A new record holding only the key columns (node code and value name), used both to test whether
// the row exists and as the row to fetch or write.
template <class TRecord>
std::unique_ptr<TRecord> valueRecord(int keyCode, const QString& name) {
    auto record = TRecord::New();
    record->ZelRegistryKeyCode = keyCode;
    record->Name = name;
    return record;
}

template <class TRecord>
std::optional<QVariant> readValue(int keyCode, const QString& name) {
    auto record = valueRecord<TRecord>(keyCode, name);
    // A missing row gives nullopt, so callers can tell an absent value from a stored zero.
    if (!record->Exists()) return std::nullopt;
    record->Fetch();
    return QVariant::fromValue(record->Value);
}

template <class TRecord, class T>
void writeValue(int keyCode, const QString& name, const T& value) {
    auto record = valueRecord<TRecord>(keyCode, name);
    // Existence is tested on the key alone, before Value is set, and decides between Update and
    // Insert.
    const bool exists = record->Exists();
    record->Value = value;
    if (exists)
        record->Update();
    else
        record->Insert();
}
}  // namespace

int TZelSettingsDatabaseRegistry::FindOrCreateKey(int parentCode, const QString& name) {
    const int code = GetSQLIntegerFormat(
        QStringLiteral("select ZelRegistryKeyCode from ZelRegistryKey where ParentZelRegistryKeyCode=%d and Name=%s"),
        parentCode, QuotedSQLText(name));
    // noValue means no child of that parent has this name.
    if (code != noValue) return code;
    auto key = TZelRegistryKey::New();
    key->RequireNextPrimaryKey();
    key->Name = name;
    key->ParentZelRegistryKeyCode = parentCode;
    key->Insert();
    return key->ZelRegistryKeyCode;
}

std::unique_ptr<TZelSettingsDatabaseRegistry> TZelSettingsDatabaseRegistry::Open(const QStringList& path, int root) {
    int code = root;
    // Example: path {"A","B"} under ZelRegistryKeyUsers (-2) finds or creates A under -2, then B
    // under A's code. An empty path opens the root itself.
    for (const QString& name : path) code = FindOrCreateKey(code, name);
    return std::make_unique<TZelSettingsDatabaseRegistry>(code);
}

std::optional<QVariant> TZelSettingsDatabaseRegistry::ReadValue(const QString& name, TZelSettingKind kind) {
    switch (kind) {
        case TZelSettingKind::Boolean:
            // Any nonzero stored integer reads as true.
            if (const auto stored = readValue<TZelRegistryValueInteger>(mKeyCode, name))
                return QVariant(stored->toInt() != 0);
            return std::nullopt;
        case TZelSettingKind::Integer: return readValue<TZelRegistryValueInteger>(mKeyCode, name);
        case TZelSettingKind::Double: return readValue<TZelRegistryValueDouble>(mKeyCode, name);
        case TZelSettingKind::String: return readValue<TZelRegistryValueString>(mKeyCode, name);
    }
    return std::nullopt;
}

void TZelSettingsDatabaseRegistry::WriteValue(const QString& name, TZelSettingKind kind, const QVariant& value) {
    switch (kind) {
        case TZelSettingKind::Boolean: {
            // Held only for this write, so a value of -1 is stored as -1 rather than as the empty
            // value. The Double case does the same for -1.0.
            const TZelUseNullIntegers keepMinusOne(false);
            writeValue<TZelRegistryValueInteger>(mKeyCode, name, std::int32_t(value.toBool() ? 1 : 0));
            break;
        }
        case TZelSettingKind::Integer: {
            const TZelUseNullIntegers keepMinusOne(false);
            writeValue<TZelRegistryValueInteger>(mKeyCode, name, std::int32_t(value.toInt()));
            break;
        }
        case TZelSettingKind::Double: {
            const TZelUseNullDoubles keepMinusOne(false);
            writeValue<TZelRegistryValueDouble>(mKeyCode, name, value.toDouble());
            break;
        }
        case TZelSettingKind::String: writeValue<TZelRegistryValueString>(mKeyCode, name, value.toString()); break;
    }
}

void InstallZelSettingsDatabaseRegistry() {
    SetZelDatabaseRegistryFactory([](const QStringList& path) -> std::unique_ptr<IZelSettingsRegistry> {
        return TZelSettingsDatabaseRegistry::Open(path);
    });
}
