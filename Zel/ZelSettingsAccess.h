#pragma once
// Reading program settings by key with a default, behind one small interface
// so that the settings store can take over the reading and tests can supply
// their own values. Until something else is installed, settings are read
// from QSettings(GetCompanyName(), GetProgramName()).
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class IZelSettingsAccess {
public:
    virtual ~IZelSettingsAccess() = default;
    virtual QVariant ReadSetting(const QString& key, const QVariant& defaultValue) const = 0;
};
using IZelSettingsAccessPtr = std::shared_ptr<IZelSettingsAccess>;

// The installed access (the QSettings one when none is installed).
const IZelSettingsAccess& ZelSettingsAccess();
// Installs access (nullptr: back to QSettings) and returns the one it replaces.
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

// One setting: its key and default, read through its type.
template <class T>
struct TZelSetting {
    QString Key;
    T Default;
    T Read() const { return ZelSettingsAccess().ReadSetting(Key, QVariant::fromValue(Default)).template value<T>(); }
};
