#pragma once
// Reading a setting by key with a default, for code that only reads (the
// service clients): by default through the process's settings store
// (GlobalSettings), which registers the key with the default on first read;
// an environment variable LOKRA_SETTING_<key> overrides it for the process.
// Tests and tools that must not touch the user's settings install their own.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class IZelSettingsAccess {
public:
    virtual ~IZelSettingsAccess() = default;
    // The default's type (bool, int, double, else text) is the setting's kind.
    virtual QVariant ReadSetting(const QString& key, const QVariant& defaultValue) const = 0;
};
using IZelSettingsAccessPtr = std::shared_ptr<IZelSettingsAccess>;

// The installed access (the settings store when none is installed).
const IZelSettingsAccess& ZelSettingsAccess();
// Installs access (nullptr: back to the settings store) and returns the one it replaces.
IZelSettingsAccessPtr SetZelSettingsAccess(IZelSettingsAccessPtr access);

// Installs an access for the lifetime of the guard, then puts the previous one back.
class TZelSettingsAccessOverride {
public:
    explicit TZelSettingsAccessOverride(IZelSettingsAccessPtr access)
        : mPrevious(SetZelSettingsAccess(std::move(access))) {}
    ~TZelSettingsAccessOverride() { SetZelSettingsAccess(std::move(mPrevious)); }
    TZelSettingsAccessOverride(const TZelSettingsAccessOverride&) = delete;
    TZelSettingsAccessOverride& operator=(const TZelSettingsAccessOverride&) = delete;

private:
    IZelSettingsAccessPtr mPrevious;
};

// Values held in memory: for tests and tools that must not touch the user's settings.
class TZelMemorySettings : public IZelSettingsAccess {
public:
    QVariant ReadSetting(const QString& key, const QVariant& defaultValue) const override {
        return mValues.value(key, defaultValue);
    }
    void WriteSetting(const QString& key, const QVariant& value) { mValues.insert(key, value); }

private:
    QVariantMap mValues;
};

// A key and its default, read through its type.
template <class T>
struct TZelSettingKey {
    QString Key;
    T Default;
    T Read() const { return ZelSettingsAccess().ReadSetting(Key, QVariant::fromValue(Default)).template value<T>(); }
};
