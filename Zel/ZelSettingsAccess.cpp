/*
 * Holds one process-wide settings reader, a QSettings-backed one by default, that can be swapped
 * and handed back.
 */
#include "Zel/ZelSettingsAccess.h"

#include "Zel/ZelProgram.h"

#include <QSettings>

namespace {
class TZelQSettingsAccess : public IZelSettingsAccess {
public:
    QVariant ReadSetting(const QString& key, const QVariant& defaultValue) const override {
        // Builds a new QSettings on each read, so the company and program names are looked up
        // every time.
        return QSettings(GetCompanyName(), GetProgramName()).value(key, defaultValue);
    }
};

IZelSettingsAccessPtr& installedAccess() {
    static IZelSettingsAccessPtr access = std::make_shared<TZelQSettingsAccess>();
    return access;
}
}  // namespace

const IZelSettingsAccess& ZelSettingsAccess() { return *installedAccess(); }

IZelSettingsAccessPtr SetZelSettingsAccess(IZelSettingsAccessPtr access) {
    // The slot is empty only until the next line refills it, so ZelSettingsAccess always finds an
    // object.
    IZelSettingsAccessPtr previous = std::move(installedAccess());
    installedAccess() = access ? std::move(access) : std::make_shared<TZelQSettingsAccess>();
    return previous;
}
