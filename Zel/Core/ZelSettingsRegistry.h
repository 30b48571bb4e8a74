#pragma once
// Where the values of a settings store live: the program's QSettings (the
// local registry) or, after login, the user's node of the database registry.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

enum class TZelSettingKind { Boolean, Integer, Double, String };

class IZelSettingsRegistry {
public:
    virtual ~IZelSettingsRegistry() = default;
    // The stored value as the kind's type (bool, int, double, QString);
    // nothing when no value of that name is stored.
    virtual std::optional<QVariant> ReadValue(const QString& name, TZelSettingKind kind) = 0;
    virtual void WriteValue(const QString& name, TZelSettingKind kind, const QVariant& value) = 0;
    // The code of the database registry node, -1 for the local registry.
    virtual int KeyCode() const { return -1; }
};

// Opens the database registry node at nodePath below the root "Users",
// creating the missing nodes. The record layer installs it
// (InstallZelSettingsDatabaseRegistry); failures throw EZelError.
using TZelDatabaseRegistryFactory =
    std::function<std::unique_ptr<IZelSettingsRegistry>(const QStringList& nodePath)>;
void SetZelDatabaseRegistryFactory(TZelDatabaseRegistryFactory factory);
const TZelDatabaseRegistryFactory& ZelDatabaseRegistryFactory();
