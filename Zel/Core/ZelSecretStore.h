#pragma once
// Passwords the program must remember (the proxy's, service accounts', mail)
// live in the workstation's keyring, never in the settings store or the
// database registry. The program installs the keyring (Zel/Keyring); tests
// install a store in memory. Without one nothing can be remembered: reading
// finds nothing and writing raises.
//
// A secret setting keeps the name of the setting it replaces; a value found
// in the settings store (where earlier versions kept it) is moved into the
// keyring on its first read and emptied there.
#include <QString>

#include <map>
#include <memory>
#include <optional>

class TZelSettings;

class IZelSecretStore {
public:
    virtual ~IZelSecretStore() = default;
    // The secret of the key; nothing when the keyring has none. Raises
    // EZelError when the keyring cannot be asked.
    virtual std::optional<QString> ReadSecret(const QString& key) = 0;
    // Raises EZelError when the keyring refuses.
    virtual void WriteSecret(const QString& key, const QString& value) = 0;
};
using IZelSecretStorePtr = std::shared_ptr<IZelSecretStore>;

// Installs the store (nullptr: none) and returns the one it replaces.
IZelSecretStorePtr SetZelSecretStore(IZelSecretStorePtr store);

// The secret setting of a store: in the keyring under the store's program,
// sub key and the setting's name; a value left in the store moves on first
// read. Empty when there is none or the keyring cannot be asked.
QString ReadSecretSetting(TZelSettings& store, const QString& settingName);
// Raises EZelError (the keyring's reason) when the keyring refuses.
void WriteSecretSetting(TZelSettings& store, const QString& settingName, const QString& value);

// Secrets in memory, for tests and tools.
class TZelMemorySecretStore : public IZelSecretStore {
public:
    std::optional<QString> ReadSecret(const QString& key) override;
    void WriteSecret(const QString& key, const QString& value) override;
    bool Refuse = false;  // every call raises, as a locked keyring does

private:
    std::map<QString, QString> mSecrets;
};
