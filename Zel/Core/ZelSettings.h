#pragma once
// The settings store: named, typed settings (Boolean, integer, double, text),
// each registered once with its default before it is read or written. Values
// live in the local registry (QSettings under company and program); after the
// first login the settings registered while a user is set move to that user's
// node of the database registry, so that the user finds them on every
// workstation. Settings registered without a user stay local for good.
#include "Zel/Core/ZelSettingsRegistry.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

class TZelSettings;
class TZelLocalRegistry;

// One registered setting, owned by its store.
class TZelSetting {
public:
    virtual ~TZelSetting() = default;
    TZelSetting(const TZelSetting&) = delete;
    TZelSetting& operator=(const TZelSetting&) = delete;

    const QString& SettingName() const { return mSettingName; }
    TZelSettings& ParentSettings() const { return mParentSettings; }
    // Kept in the local registry even after the store moved to the database.
    bool NeverZelRegistry() const { return mNeverZelRegistry; }
    virtual TZelSettingKind Kind() const = 0;
    // The current value as bool, int, double or QString.
    virtual QVariant CurrentValue() const = 0;
    // Writes the current value where the store keeps this setting.
    virtual void SaveSetting();

protected:
    TZelSetting(TZelSettings& parentSettings, const QString& settingName)
        : mParentSettings(parentSettings), mSettingName(settingName) {}
    // Takes a stored value (of the setting's type) without saving it.
    virtual void setValue(const QVariant& stored) = 0;

private:
    friend class TZelSettings;
    TZelSettings& mParentSettings;
    QString mSettingName;
    bool mNeverZelRegistry = false;
};

template <class T, TZelSettingKind K>
class TZelSettingValue : public TZelSetting {
public:
    TZelSettingValue(TZelSettings& parentSettings, const QString& settingName, const T& defaultValue)
        : TZelSetting(parentSettings, settingName), DefaultValue(defaultValue), Value(defaultValue) {}

    const T DefaultValue;
    T Value;

    void GetSetting(T& currentValue) const { currentValue = Value; }
    // Stores the value and saves it at once.
    void SetSetting(const T& currentValue) {
        Value = currentValue;
        SaveSetting();
    }
    TZelSettingKind Kind() const override { return K; }
    QVariant CurrentValue() const override { return QVariant::fromValue(Value); }

protected:
    void setValue(const QVariant& stored) override { Value = stored.value<T>(); }
};

class TZelSettingBoolean final : public TZelSettingValue<bool, TZelSettingKind::Boolean> {
    using TZelSettingValue::TZelSettingValue;
};
class TZelSettingInteger final : public TZelSettingValue<std::int32_t, TZelSettingKind::Integer> {
    using TZelSettingValue::TZelSettingValue;
};
class TZelSettingDouble final : public TZelSettingValue<double, TZelSettingKind::Double> {
    using TZelSettingValue::TZelSettingValue;
};
class TZelSettingString final : public TZelSettingValue<QString, TZelSettingKind::String> {
    using TZelSettingValue::TZelSettingValue;
};

class TZelSettings {
public:
    // The company that copies are taken from when the company name is new.
    static QString LegacyCompanyName();

    // Empty texts take the defaults: the program's company and name. localMachine:
    // the system's settings instead of the user's. A remote machine has no
    // registry to connect to here (throws "mRegistry.RegistryConnect failed").
    explicit TZelSettings(const QString& companyName = QString(), const QString& programName = QString(),
                          const QString& subKey = QString(), bool localMachine = false,
                          const QString& machine = QString(), const QString& userName = QString(),
                          const QString& password = QString());
    ~TZelSettings();
    TZelSettings(const TZelSettings&) = delete;
    TZelSettings& operator=(const TZelSettings&) = delete;

    // Registering a name twice throws; names compare without regard to case.
    void RegisterSetting(const QString& settingName, bool defaultValue);
    void RegisterSetting(const QString& settingName, int defaultValue);
    void RegisterSetting(const QString& settingName, double defaultValue);
    void RegisterSetting(const QString& settingName, const QString& defaultValue);
    void RegisterSetting(const QString& settingName, const char* defaultValue) {
        RegisterSetting(settingName, QString::fromUtf8(defaultValue));
    }
    // Registers only a name not registered yet.
    void ReRegisterSetting(const QString& settingName, bool defaultValue);
    void ReRegisterSetting(const QString& settingName, int defaultValue);
    void ReRegisterSetting(const QString& settingName, double defaultValue);
    void ReRegisterSetting(const QString& settingName, const QString& defaultValue);
    void ReRegisterSetting(const QString& settingName, const char* defaultValue) {
        ReRegisterSetting(settingName, QString::fromUtf8(defaultValue));
    }

    // An unregistered name throws "Internt fel: Hittar ingen inställning som
    // heter ..."; a setting of another kind throws std::bad_cast.
    void GetSetting(const QString& settingName, bool& value) const;
    void GetSetting(const QString& settingName, int& value) const;
    void GetSetting(const QString& settingName, double& value) const;
    void GetSetting(const QString& settingName, QString& value) const;
    // The value as text, whatever its kind.
    QString Value(const QString& settingName) const;
    // Re-register with the default, then read.
    bool GetSettingAsBoolean(const QString& settingName, bool defaultValue);
    int GetSettingAsInteger(const QString& settingName, int defaultValue);
    bool GetSettingAsBooleanNoDefault(const QString& settingName) const;
    int GetSettingAsIntegerNoDefault(const QString& settingName) const;

    // Stores and saves at once. An unregistered name throws, or with
    // ignoreIfMissing does nothing.
    void SetSetting(const QString& settingName, bool newValue, bool ignoreIfMissing = false);
    void SetSetting(const QString& settingName, int newValue, bool ignoreIfMissing = false);
    void SetSetting(const QString& settingName, double newValue, bool ignoreIfMissing = false);
    void SetSetting(const QString& settingName, const QString& newValue, bool ignoreIfMissing = false);
    void SetSetting(const QString& settingName, const char* newValue, bool ignoreIfMissing = false) {
        SetSetting(settingName, QString::fromUtf8(newValue), ignoreIfMissing);
    }

    // Whether the name is registered.
    bool SettingExists(const QString& settingName) const;
    bool HasSetting(const QString& settingName) const { return SettingExists(settingName); }

    // Sub keys of the store's local key.
    QStringList GetSubKeyNames() const;
    void CreateSubKey(const QString& subKeyName);

    // The logged-in user of the system; empty before login and after logout.
    // With the database registry in use a name opens (creating) the user's node.
    const QString& UserName() const { return mUserName; }
    void SetUserName(const QString& userName);
    // Once per workstation account: moves the settings registered while a
    // user was set into the user's node of the database registry.
    void ConvertToZelRegistry(const QString& userName);

    bool UsesZelRegistry() const { return mUsesZelRegistry; }
    int ZelRegistryKeyCode() const;
    const QString& CompanyName() const { return mCompanyName; }
    const QString& ProgramName() const { return mProgramName; }
    const QString& SubKey() const { return mSubKey; }
    const QString& Machine() const { return mMachine; }

private:
    friend class TZelSetting;
    template <class S, class T>
    void registerSetting(const QString& settingName, const T& defaultValue, bool again);
    template <class S, class T>
    void getSetting(const QString& settingName, T& value) const;
    template <class S, class T>
    void setSetting(const QString& settingName, const T& newValue, bool ignoreIfMissing);
    TZelSetting* find(const QString& settingName) const;
    TZelSetting& findOrThrow(const QString& settingName) const;
    // Where the setting lives: local, or the user's database node.
    IZelSettingsRegistry* registryOf(const TZelSetting& setting) const;
    void openDatabaseNode(const QString& userName);
    void save(const TZelSetting& setting);

    QString mCompanyName;
    QString mProgramName;
    QString mSubKey;
    QString mMachine;
    QString mUserName;
    bool mUsesZelRegistry = false;
    std::unique_ptr<TZelLocalRegistry> mRegistry;
    std::unique_ptr<IZelSettingsRegistry> mZelRegistry;  // the user's node, while a user is set
    std::map<QString, std::unique_ptr<TZelSetting>> mSettings;  // by lower-case name
};

// The process's store (created on first use with the program's company and
// name, the user's settings) and its end. Tests free it to start afresh.
TZelSettings& GlobalSettings();
void FreeGlobalSettings();
