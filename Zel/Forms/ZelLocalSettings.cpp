/*
 * Reads and writes integer settings in the user's QSettings under the company and program names,
 * and falls back to defaults registered in memory; each call opens its own QSettings.
 */
#include "Zel/Forms/ZelLocalSettings.h"

#include "Zel/ZelProgram.h"

#include <QSettings>

void TZelLocalSettings::RegisterSetting(const QString& key, int defaultValue) { mDefaults.insert(key, defaultValue); }

int TZelLocalSettings::GetSettingAsInteger(const QString& key) const {
    const QSettings settings(GetCompanyName(), GetProgramName());
    bool ok = false;
    // toInt fails for a missing key or a non-integer value, and the registered default, or 0, is
    // used instead.
    const int value = settings.value(key).toInt(&ok);
    return ok ? value : mDefaults.value(key, 0);
}

void TZelLocalSettings::SetSetting(const QString& key, int value) {
    QSettings settings(GetCompanyName(), GetProgramName());
    settings.setValue(key, value);
}

TZelLocalSettings& LocalSettings() {
    static TZelLocalSettings settings;
    return settings;
}
