/*
 * Keeps secret settings in one process-wide keyring store, installed under a mutex and keyed by
 * company, program, sub key and setting name. Reading asks the keyring first. When it has nothing,
 * a value left in the settings store is moved into the keyring, and the settings store is emptied.
 * Writing raises without a store and clears any value left in the old place.
 */
#include "Zel/Core/ZelSecretStore.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelSettings.h"

#include <QLoggingCategory>

#include <mutex>

// Why a secret could not be read; never the secret.
Q_LOGGING_CATEGORY(lcSecrets, "lokra.secrets", QtWarningMsg)

namespace {
std::mutex gMutex;
IZelSecretStorePtr gStore;

// Returns a copy of the pointer taken under the lock, so the store stays alive for the whole call
// even if another thread installs a new one.
IZelSecretStorePtr installed() {
    const std::lock_guard lock(gMutex);
    return gStore;
}

// For example, company "Zel", program "LokraAdmin", no sub key and setting "Proxy" give
// "Zel/LokraAdmin/Proxy".
QString secretKey(const TZelSettings& store, const QString& settingName) {
    QString key = store.CompanyName() + u'/' + store.ProgramName();
    if (!store.SubKey().isEmpty()) key += u'/' + store.SubKey();
    return key + u'/' + settingName;
}

const QString kNoKeyring = QStringLiteral("Det finns ingen nyckelring att spara lösenord i");
}  // namespace

IZelSecretStorePtr SetZelSecretStore(IZelSecretStorePtr store) {
    const std::lock_guard lock(gMutex);
    // The swap leaves the previous store in the argument, which is returned.
    std::swap(gStore, store);
    return store;
}

QString ReadSecretSetting(TZelSettings& store, const QString& settingName) {
    const IZelSecretStorePtr secrets = installed();
    if (!secrets) return QString();
    try {
        if (const std::optional<QString> secret = secrets->ReadSecret(secretKey(store, settingName))) return *secret;
        // An unregistered setting has no old value, and Value would raise for it.
        if (!store.SettingExists(settingName)) return QString();
        const QString old = store.Value(settingName);
        if (!old.isEmpty()) {
            // Moved, not copied: the keyring first, so that a refusal leaves the old place as it was.
            secrets->WriteSecret(secretKey(store, settingName), old);
            // Emptied only after the keyring accepted the value. If WriteSecret raises, the catch
            // below returns empty and the old value stays for the next read.
            store.SetSetting(settingName, QString());
        }
        return old;
    } catch (const EZelError& e) {
        // Logs the setting's name and the keyring's reason, never a value.
        qCWarning(lcSecrets) << "keyring:" << settingName << e.Message();
        return QString();
    }
}

void WriteSecretSetting(TZelSettings& store, const QString& settingName, const QString& value) {
    const IZelSecretStorePtr secrets = installed();
    if (!secrets) throw EZelError(kNoKeyring);
    secrets->WriteSecret(secretKey(store, settingName), value);
    // Whatever an earlier version left in the old place goes.
    if (store.SettingExists(settingName) && !store.Value(settingName).isEmpty()) store.SetSetting(settingName, QString());
}

std::optional<QString> TZelMemorySecretStore::ReadSecret(const QString& key) {
    if (Refuse) throw EZelError(QStringLiteral("Nyckelringen är låst"));
    const auto it = mSecrets.find(key);
    return it == mSecrets.end() ? std::nullopt : std::optional<QString>(it->second);
}

void TZelMemorySecretStore::WriteSecret(const QString& key, const QString& value) {
    if (Refuse) throw EZelError(QStringLiteral("Nyckelringen är låst"));
    mSecrets[key] = value;
}
