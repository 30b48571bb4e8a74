#pragma once
// The database registry behind the settings store: a tree of ZelRegistryKey
// nodes under fixed roots, with typed values (ZelRegistryValueInteger for
// Booleans and integers, ...Double, ...String) keyed by node and name.
#include "Zel/Core/ZelSettingsRegistry.h"

constexpr int ZelRegistryKeyUsers = -2;
constexpr int ZelRegistryKeyAllUsers = -3;
constexpr int ZelRegistryKeyMachines = -4;

class TZelSettingsDatabaseRegistry : public IZelSettingsRegistry {
public:
    explicit TZelSettingsDatabaseRegistry(int keyCode) : mKeyCode(keyCode) {}

    // The node at path below root, each missing node inserted with a new code.
    static std::unique_ptr<TZelSettingsDatabaseRegistry> Open(const QStringList& path, int root = ZelRegistryKeyUsers);
    // The child of parentCode called name, inserted when missing.
    static int FindOrCreateKey(int parentCode, const QString& name);

    std::optional<QVariant> ReadValue(const QString& name, TZelSettingKind kind) override;
    // Updates the row when it exists, else inserts it. -1 and -1.0 are
    // stored as such, not as the empty value.
    void WriteValue(const QString& name, TZelSettingKind kind, const QVariant& value) override;
    int KeyCode() const override { return mKeyCode; }

private:
    int mKeyCode;
};

// Lets every settings store open users' nodes in this thread's product database.
void InstallZelSettingsDatabaseRegistry();
