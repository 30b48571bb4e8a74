#include "Zel/Core/ZelSettingsAccess.h"

#include "Zel/Core/ZelSettings.h"

namespace {
// Reads through GlobalSettings: the key is registered with the default on first read.
class TZelGlobalSettingsAccess : public IZelSettingsAccess {
public:
    QVariant ReadSetting(const QString& key, const QVariant& defaultValue) const override {
        // LOKRA_SETTING_<key> in the environment stands for the stored value in
        // this process only (scripts/run-demo points the program at its
        // simulator so); the store is neither read nor written.
        const QByteArray overrideName = "LOKRA_SETTING_" + key.toLatin1();
        if (qEnvironmentVariableIsSet(overrideName.constData())) {
            QVariant value(qEnvironmentVariable(overrideName.constData()));
            if (value.convert(defaultValue.metaType())) return value;
        }
        TZelSettings& settings = GlobalSettings();
        switch (defaultValue.typeId()) {
            case QMetaType::Bool: return read(settings, key, defaultValue.toBool());
            case QMetaType::Int: return read(settings, key, defaultValue.toInt());
            case QMetaType::Double: return read(settings, key, defaultValue.toDouble());
            default: return read(settings, key, defaultValue.toString());
        }
    }

private:
    template <class T>
    static QVariant read(TZelSettings& settings, const QString& key, const T& defaultValue) {
        settings.ReRegisterSetting(key, defaultValue);
        T value{};
        settings.GetSetting(key, value);
        return QVariant::fromValue(value);
    }
};

IZelSettingsAccessPtr& installedAccess() {
    static IZelSettingsAccessPtr access = std::make_shared<TZelGlobalSettingsAccess>();
    return access;
}
}  // namespace

const IZelSettingsAccess& ZelSettingsAccess() { return *installedAccess(); }

IZelSettingsAccessPtr SetZelSettingsAccess(IZelSettingsAccessPtr access) {
    IZelSettingsAccessPtr previous = std::move(installedAccess());
    installedAccess() = access ? std::move(access) : std::make_shared<TZelGlobalSettingsAccess>();
    return previous;
}
