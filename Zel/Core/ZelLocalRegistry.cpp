/*
 * Reads and writes one program's values in a native QSettings file of the user or of the system.
 * Each call opens its own QSettings through open(), which enters the sub key's group, so every
 * name is relative to the sub key. Writes sync before returning. The values are converted to and
 * from the four setting kinds on the way.
 */
#include "Zel/Core/ZelLocalRegistry.h"

#include <QLocale>

namespace {
const QString kSubKeyMarker = QStringLiteral(".");
}

TZelLocalRegistry::TZelLocalRegistry(QSettings::Scope scope, const QString& companyName, const QString& programName,
                                     const QString& subKey)
    : mScope(scope), mCompanyName(companyName), mProgramName(programName), mSubKey(subKey) {}

std::unique_ptr<QSettings> TZelLocalRegistry::open() const {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, mScope, mCompanyName, mProgramName);
    // A system-scope settings object also reads the user's file: the local machine's key stands alone.
    settings->setFallbacksEnabled(false);
    if (!mSubKey.isEmpty()) settings->beginGroup(mSubKey);
    return settings;
}

// Nothing when the name is absent; otherwise the stored value in the asked kind. The ok flags are
// not checked, so a stored text that is no number reads as 0, or as false for a Boolean.
std::optional<QVariant> TZelLocalRegistry::ReadValue(const QString& name, TZelSettingKind kind) {
    const auto settings = open();
    if (!settings->contains(name)) return std::nullopt;
    const QVariant stored = settings->value(name);
    bool ok = true;
    switch (kind) {
        // Any non-zero number reads as true.
        case TZelSettingKind::Boolean: return QVariant(stored.toInt(&ok) != 0);
        case TZelSettingKind::Integer: return QVariant(stored.toInt(&ok));
        case TZelSettingKind::Double: return QVariant(stored.toDouble(&ok));
        case TZelSettingKind::String: return QVariant(stored.toString());
    }
    // Reached only for a kind value outside the enumeration.
    return std::nullopt;
}

void TZelLocalRegistry::WriteValue(const QString& name, TZelSettingKind kind, const QVariant& value) {
    const auto settings = open();
    switch (kind) {
        case TZelSettingKind::Boolean: settings->setValue(name, value.toBool() ? 1 : 0); break;
        case TZelSettingKind::Integer: settings->setValue(name, value.toInt()); break;
        // Written as text so that the file stays readable; the shortest text that reads back exactly.
        case TZelSettingKind::Double:
            settings->setValue(name, QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
            break;
        case TZelSettingKind::String: settings->setValue(name, value.toString()); break;
    }
    // Writes the file now, before this QSettings object is discarded.
    settings->sync();
}

bool TZelLocalRegistry::IsEmpty() const {
    const auto settings = open();
    // Looks only at the direct children of the sub key's group.
    return settings->childKeys().isEmpty() && settings->childGroups().isEmpty();
}

void TZelLocalRegistry::CopyFrom(const TZelLocalRegistry& other) {
    const auto source = other.open();
    const auto target = open();
    // allKeys lists the keys of every subgroup as relative paths such as "Sub/Name", so setValue
    // rebuilds the same sub keys under this key.
    for (const QString& key : source->allKeys()) target->setValue(key, source->value(key));
    target->sync();
}

QStringList TZelLocalRegistry::SubKeyNames() const { return open()->childGroups(); }

void TZelLocalRegistry::CreateSubKey(const QString& subKeyName) {
    const auto settings = open();
    settings->beginGroup(subKeyName);
    // Only an empty group gets the marker; a sub key that already holds something is left as it
    // is.
    if (settings->childKeys().isEmpty() && settings->childGroups().isEmpty()) settings->setValue(kSubKeyMarker, 0);
    settings->endGroup();
    settings->sync();
}
