/*
 * Holds a program's named settings, each registered once with a typed default and found by its
 * lower-cased name. Values live either in the local registry or, once the store has been converted
 * and a user is set, in a database registry node. That node is built by an installed factory from
 * user, program and sub key. Registration reads the stored value once, and later reads come from
 * memory. Each change goes through save() to whichever registry registryOf picks. GlobalSettings
 * creates one process-wide store on first use.
 */
#include "Zel/Core/ZelSettings.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelLocalRegistry.h"
#include "Zel/Core/ZelProgram.h"

#include <QLocale>
#include <QLoggingCategory>

#include <typeinfo>

Q_LOGGING_CATEGORY(lcSettings, "lokra.settings")

namespace {
// Records whether this store has moved to the database registry. It is registered before any user
// is set, so it always stays local.
const QString kConvertedToZelRegistry = QStringLiteral("ConvertedToZelRegistry");

TZelDatabaseRegistryFactory& databaseRegistryFactory() {
    static TZelDatabaseRegistryFactory factory;
    return factory;
}

// FreeGlobalSettings resets this; the next GlobalSettings call then builds a new store.
std::unique_ptr<TZelSettings>& globalSettings() {
    static std::unique_ptr<TZelSettings> settings;
    return settings;
}

// "." and "\\." name this machine; any other name gets the leading "\\".
QString normalisedMachine(const QString& machine) {
    // For example "", "." and "\\." give empty, meaning this machine; "srv" gives "\\srv", and
    // "\\srv" stays as it is.
    if (machine.isEmpty() || machine == QStringLiteral(".") || machine == QStringLiteral("\\\\.")) return QString();
    return machine.startsWith(QStringLiteral("\\\\")) ? machine : QStringLiteral("\\\\") + machine;
}
}  // namespace

void SetZelDatabaseRegistryFactory(TZelDatabaseRegistryFactory factory) {
    databaseRegistryFactory() = std::move(factory);
}
const TZelDatabaseRegistryFactory& ZelDatabaseRegistryFactory() { return databaseRegistryFactory(); }

// The owning store decides which registry receives the value.
void TZelSetting::SaveSetting() { mParentSettings.save(*this); }

QString TZelSettings::LegacyCompanyName() { return QStringLiteral("ZelData"); }

// An empty company or program name takes the running program's own. A non-empty machine name
// raises after normalisation, so only this machine's store can be opened.
TZelSettings::TZelSettings(const QString& companyName, const QString& programName, const QString& subKey,
                           bool localMachine, const QString& machine, const QString& /*userName*/,
                           const QString& /*password*/)
    : mCompanyName(companyName.isEmpty() ? GetCompanyName() : companyName),
      mProgramName(programName.isEmpty() ? GetProgramName() : programName),
      mSubKey(subKey),
      mMachine(normalisedMachine(machine)) {
    // Registries of other machines are a Windows service with no counterpart here.
    if (!mMachine.isEmpty()) throw EZelError(QStringLiteral("mRegistry.RegistryConnect failed"));
    const QSettings::Scope scope = localMachine ? QSettings::SystemScope : QSettings::UserScope;
    mRegistry = std::make_unique<TZelLocalRegistry>(scope, mCompanyName, mProgramName, mSubKey);
    // A store under a new company name that is still empty gets a one-time copy of the same
    // program's store under the legacy company name. A store that holds anything is never
    // overwritten.
    if (mCompanyName != LegacyCompanyName() && mRegistry->IsEmpty()) {
        const TZelLocalRegistry legacy(scope, LegacyCompanyName(), mProgramName, mSubKey);
        if (!legacy.IsEmpty()) mRegistry->CopyFrom(legacy);
    }
    // Registered without a user: it always lives in the local registry.
    ReRegisterSetting(kConvertedToZelRegistry, false);
    GetSetting(kConvertedToZelRegistry, mUsesZelRegistry);
}

TZelSettings::~TZelSettings() = default;

// Names are lower-cased on both registration and lookup, so "Proxy" and "proxy" are one setting.
TZelSetting* TZelSettings::find(const QString& settingName) const {
    const auto it = mSettings.find(settingName.toLower());
    return it == mSettings.end() ? nullptr : it->second.get();
}

TZelSetting& TZelSettings::findOrThrow(const QString& settingName) const {
    if (TZelSetting* setting = find(settingName)) return *setting;
    throw EZelInternalError(Format(QStringLiteral("Internt fel: Hittar ingen inställning som heter \"%s\""), settingName));
}

// An unconverted store and settings registered without a user use the local registry. The others
// use the database node, which is null until SetUserName opens one, so callers must handle null.
IZelSettingsRegistry* TZelSettings::registryOf(const TZelSetting& setting) const {
    if (!mUsesZelRegistry || setting.NeverZelRegistry()) return mRegistry.get();
    return mZelRegistry.get();  // none while no user is set
}

template <class S, class T>
void TZelSettings::registerSetting(const QString& settingName, const T& defaultValue, bool again) {
    // A duplicate is ignored on re-registration and raises otherwise. Either way the existing
    // setting keeps its kind and value, so a later getter of another kind throws std::bad_cast.
    if (find(settingName)) {
        if (again) return;
        throw EZelInternalError(QStringLiteral("String list does not allow duplicates"));
    }
    auto setting = std::make_unique<S>(*this, settingName, defaultValue);
    // A setting registered while no user name is set stays local for good, even after a user logs
    // in or the store is converted.
    setting->mNeverZelRegistry = mUserName.isEmpty();
    // The value as stored, read once now; the default when none is stored.
    if (IZelSettingsRegistry* registry = registryOf(*setting))
        if (const std::optional<QVariant> stored = registry->ReadValue(settingName, setting->Kind()))
            static_cast<TZelSetting&>(*setting).setValue(*stored);
    // Stored under the lower-cased name; the setting itself keeps the name as given, which is the
    // name written to the registry.
    mSettings.emplace(settingName.toLower(), std::move(setting));
}

void TZelSettings::RegisterSetting(const QString& n, bool d) { registerSetting<TZelSettingBoolean>(n, d, false); }
void TZelSettings::RegisterSetting(const QString& n, int d) { registerSetting<TZelSettingInteger>(n, std::int32_t(d), false); }
void TZelSettings::RegisterSetting(const QString& n, double d) { registerSetting<TZelSettingDouble>(n, d, false); }
void TZelSettings::RegisterSetting(const QString& n, const QString& d) { registerSetting<TZelSettingString>(n, d, false); }
void TZelSettings::ReRegisterSetting(const QString& n, bool d) { registerSetting<TZelSettingBoolean>(n, d, true); }
void TZelSettings::ReRegisterSetting(const QString& n, int d) { registerSetting<TZelSettingInteger>(n, std::int32_t(d), true); }
void TZelSettings::ReRegisterSetting(const QString& n, double d) { registerSetting<TZelSettingDouble>(n, d, true); }
void TZelSettings::ReRegisterSetting(const QString& n, const QString& d) { registerSetting<TZelSettingString>(n, d, true); }

template <class S, class T>
void TZelSettings::getSetting(const QString& settingName, T& value) const {
    // A dynamic_cast of a reference throws std::bad_cast when the setting was registered with
    // another kind.
    dynamic_cast<const S&>(findOrThrow(settingName)).GetSetting(value);
}

void TZelSettings::GetSetting(const QString& n, bool& v) const { getSetting<TZelSettingBoolean>(n, v); }
void TZelSettings::GetSetting(const QString& n, int& v) const { getSetting<TZelSettingInteger>(n, v); }
void TZelSettings::GetSetting(const QString& n, double& v) const { getSetting<TZelSettingDouble>(n, v); }
void TZelSettings::GetSetting(const QString& n, QString& v) const { getSetting<TZelSettingString>(n, v); }

// The text form of any kind: Booleans as "1" or "0", doubles in the shortest text that reads back
// exactly with "." (0.1 gives "0.1"), and the rest by QVariant's own conversion.
QString TZelSettings::Value(const QString& settingName) const {
    const TZelSetting& setting = findOrThrow(settingName);
    const QVariant value = setting.CurrentValue();
    switch (setting.Kind()) {
        case TZelSettingKind::Boolean: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case TZelSettingKind::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        default: return value.toString();
    }
}

// Registers the default only if the name is not yet known; an existing setting keeps its value and
// kind.
bool TZelSettings::GetSettingAsBoolean(const QString& settingName, bool defaultValue) {
    ReRegisterSetting(settingName, defaultValue);
    return GetSettingAsBooleanNoDefault(settingName);
}

int TZelSettings::GetSettingAsInteger(const QString& settingName, int defaultValue) {
    ReRegisterSetting(settingName, defaultValue);
    return GetSettingAsIntegerNoDefault(settingName);
}

// Raises for an unregistered name; the false and 0 are only the starting values of the
// out-parameter.
bool TZelSettings::GetSettingAsBooleanNoDefault(const QString& settingName) const {
    bool value = false;
    GetSetting(settingName, value);
    return value;
}

int TZelSettings::GetSettingAsIntegerNoDefault(const QString& settingName) const {
    int value = 0;
    GetSetting(settingName, value);
    return value;
}

template <class S, class T>
void TZelSettings::setSetting(const QString& settingName, const T& newValue, bool ignoreIfMissing) {
    // With ignoreIfMissing an unknown name is a no-op; without it, findOrThrow raises the internal
    // error.
    TZelSetting* setting = find(settingName);
    if (!setting && ignoreIfMissing) return;
    dynamic_cast<S&>(setting ? *setting : findOrThrow(settingName)).SetSetting(newValue);
}

void TZelSettings::SetSetting(const QString& n, bool v, bool i) { setSetting<TZelSettingBoolean>(n, v, i); }
void TZelSettings::SetSetting(const QString& n, int v, bool i) { setSetting<TZelSettingInteger>(n, std::int32_t(v), i); }
void TZelSettings::SetSetting(const QString& n, double v, bool i) { setSetting<TZelSettingDouble>(n, v, i); }
void TZelSettings::SetSetting(const QString& n, const QString& v, bool i) { setSetting<TZelSettingString>(n, v, i); }

bool TZelSettings::SettingExists(const QString& settingName) const { return find(settingName) != nullptr; }

// Sub keys always come from the local registry, even after conversion.
QStringList TZelSettings::GetSubKeyNames() const { return mRegistry->SubKeyNames(); }
void TZelSettings::CreateSubKey(const QString& subKeyName) { mRegistry->CreateSubKey(subKeyName); }

void TZelSettings::save(const TZelSetting& setting) {
    IZelSettingsRegistry* registry = registryOf(setting);
    // Null only when the store is converted and the setting came from a user, but no user is set
    // now.
    if (!registry) {
        // A database setting changed after logout has no node to go to.
        qCWarning(lcSettings) << "setting" << setting.SettingName() << "not saved: no user is logged in";
        return;
    }
    registry->WriteValue(setting.SettingName(), setting.Kind(), setting.CurrentValue());
}

// The node path is user, program and any sub key: for example user "u1", program "LokraAdmin" and
// sub key "Sub" give {"u1", "LokraAdmin", "Sub"}.
void TZelSettings::openDatabaseNode(const QString& userName) {
    if (!databaseRegistryFactory())
        throw EZelInternalError(QStringLiteral("Internt fel: databasregistret är inte installerat"));
    QStringList path{userName, mProgramName};
    if (!mSubKey.isEmpty()) path << mSubKey;
    mZelRegistry = databaseRegistryFactory()(path);
}

// -1 while no database node is open.
int TZelSettings::ZelRegistryKeyCode() const { return mZelRegistry ? mZelRegistry->KeyCode() : -1; }

void TZelSettings::SetUserName(const QString& userName) {
    mUserName = userName;
    // The old node is dropped first. With an empty name or an unconverted store none is opened,
    // and database settings changed meanwhile are only logged, not saved.
    mZelRegistry.reset();
    if (mUsesZelRegistry && !userName.isEmpty()) openDatabaseNode(userName);
}

// Runs once: a converted store returns at once. The node is opened before the flag is set, so a
// missing factory raises and leaves the store unchanged.
void TZelSettings::ConvertToZelRegistry(const QString& userName) {
    if (mUsesZelRegistry) return;
    openDatabaseNode(userName);
    mUsesZelRegistry = true;
    // A value the user already keeps in the database (from another
    // workstation) wins over this workstation's; the others move there.
    for (const auto& [name, setting] : mSettings) {
        // Settings registered without a user keep living in the local registry.
        if (setting->NeverZelRegistry()) continue;
        if (const auto stored = mZelRegistry->ReadValue(setting->SettingName(), setting->Kind()))
            setting->setValue(*stored);
        else
            save(*setting);
    }
    // Set last, and as a local setting, so the flag lands in the local registry and the next
    // construction reads it back as converted.
    SetSetting(kConvertedToZelRegistry, true);
}

TZelSettings& GlobalSettings() {
    // Built on first call with the constructor's default arguments.
    if (!globalSettings()) globalSettings() = std::make_unique<TZelSettings>();
    return *globalSettings();
}

// Destroys the store; a later GlobalSettings call builds a fresh one that reads every value again.
void FreeGlobalSettings() { globalSettings().reset(); }
