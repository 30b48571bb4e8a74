#pragma once
// The settings the main window keeps between runs (placement, zoom level, tree
// width), in QSettings(company, program) of the user. It has the operations of
// the settings store that binds settings to the database user later, so that
// store can take its place behind LocalSettings().
#include <QHash>
#include <QString>

class TZelLocalSettings {
public:
    // Declares a setting and the value it has while nothing is stored.
    void RegisterSetting(const QString& key, int defaultValue);
    // The stored value, else the registered default, else 0.
    int GetSettingAsInteger(const QString& key) const;
    void SetSetting(const QString& key, int value);

private:
    QHash<QString, int> mDefaults;
};

TZelLocalSettings& LocalSettings();
