#pragma once
// The local registry: QSettings(company, program) of the user, or of the
// system for a store of the local machine, with the sub key as group.
// Booleans and integers are stored as numbers, doubles as numbers written
// with full precision, texts as texts.
#include "Zel/Core/ZelSettingsRegistry.h"

#include <QSettings>

class TZelLocalRegistry : public IZelSettingsRegistry {
public:
    TZelLocalRegistry(QSettings::Scope scope, const QString& companyName, const QString& programName,
                      const QString& subKey);

    std::optional<QVariant> ReadValue(const QString& name, TZelSettingKind kind) override;
    void WriteValue(const QString& name, TZelSettingKind kind, const QVariant& value) override;

    // True when the key holds no value and no sub key.
    bool IsEmpty() const;
    // Copies every value and sub key of other into this key (other keeps them).
    void CopyFrom(const TZelLocalRegistry& other);
    QStringList SubKeyNames() const;
    // QSettings keeps no empty groups: the sub key holds a marker until values arrive.
    void CreateSubKey(const QString& subKeyName);

private:
    // A QSettings per access: instances of one file share their data in the process.
    std::unique_ptr<QSettings> open() const;

    QSettings::Scope mScope;
    QString mCompanyName;
    QString mProgramName;
    QString mSubKey;
};
