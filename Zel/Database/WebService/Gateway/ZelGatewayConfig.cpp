/*
 * Reads the gateway's INI configuration into a TZelGatewayConfig and stops at the first problem,
 * leaving its reason in error. Read first uses stat to require a regular file with no group or
 * other permission bits. It then reads the [Gateway] limits through readNumber and turns every
 * other section into a data source through readRole. Each data source is keyed by its lowercased
 * name, so that Find can match names without regard to case. UsersDataSource must name one of
 * those sources. Every failure returns std::nullopt, so a partly read configuration is never
 * returned.
 */
#include "Zel/Database/WebService/Gateway/ZelGatewayConfig.h"

#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

namespace {
// The section holding the limits and UsersDataSource. The section loop skips it in any letter
// case, but its keys are read under this exact spelling.
const QString kGateway = QStringLiteral("Gateway");

// A positive number of the [Gateway] section, or its default.
template <class T>
bool readNumber(const QSettings& ini, const char* key, T& value, qint64 unit, QString& error) {
    // Keys are read as Gateway/<key>. A missing key leaves value at the struct's default and
    // counts as success.
    const QString name = kGateway + u'/' + QLatin1String(key);
    if (!ini.contains(name)) return true;
    bool ok = false;
    // The text is trimmed and read as a 64-bit integer, so " 60 " is accepted. "1.5", "0", "-3" or
    // an empty value make the whole file refused.
    const qint64 number = ini.value(name).toString().trimmed().toLongLong(&ok);
    if (!ok || number <= 0) {
        error = QStringLiteral("[Gateway] %1 ska vara ett positivt heltal").arg(QLatin1String(key));
        return false;
    }
    // Seconds take the number as it stands, and unit is ignored for them. Other types are scaled
    // by unit: MaxResultMiB=8 with unit 1024*1024 gives 8388608 bytes.
    if constexpr (std::is_same_v<T, std::chrono::seconds>) value = std::chrono::seconds(number);
    else value = T(number * unit);
    return true;
}

std::optional<TZelGatewayRole> readRole(const QSettings& ini, const QString& section, const QString& prefix,
                                        QString& error) {
    // The role name is trimmed, but the password is kept exactly as written. Giving neither
    // returns std::nullopt with error untouched, which callers read as "not configured" rather
    // than "refused".
    const QString name = ini.value(section + u'/' + prefix + QStringLiteral("Role")).toString().trimmed();
    const QString password = ini.value(section + u'/' + prefix + QStringLiteral("Password")).toString();
    if (name.isEmpty() && password.isEmpty()) return std::nullopt;
    if (name.isEmpty() || password.isEmpty()) {
        // The gateway never leaves the password to the driver's or the server's defaults.
        error = QStringLiteral("Datakällan %1: %2Role och %2Password ska båda anges").arg(section, prefix);
        return std::nullopt;
    }
    return TZelGatewayRole{name, password};
}
}  // namespace

const TZelGatewayDataSource* TZelGatewayConfig::Find(const QString& name) const {
    // Read stored every key lowercased, so lowering the asked name lets "LOKRA" find the section
    // [Lokra].
    const auto found = DataSources.find(name.toLower());
    // The pointer points into DataSources and stays valid while that map is left unchanged.
    return found == DataSources.end() ? nullptr : &found->second;
}

std::optional<TZelGatewayConfig> TZelGatewayConfig::Read(const QString& fileName, QString& error) {
    struct stat status {};
    // Anything but an existing regular file is refused here, a directory included.
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        error = QStringLiteral("Konfigurationsfilen %1 finns inte").arg(fileName);
        return std::nullopt;
    }
    // Any permission bit for group or others refuses the file, even a read bit as in mode 640.
    // Modes 600 and 400 pass.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = QStringLiteral(
                    "Konfigurationsfilen %1 håller lösenord och får bara kunna läsas av sin ägare "
                    "(chmod 600)")
                    .arg(fileName);
        return std::nullopt;
    }
    const QSettings ini(fileName, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        error = QStringLiteral("Konfigurationsfilen %1 kan inte läsas").arg(fileName);
        return std::nullopt;
    }
    TZelGatewayConfig config;
    TZelGatewayLimits& l = config.Limits;
    // The chain stops at the first bad key, with its reason already in error. The units turn MiB
    // and KiB values into bytes.
    if (!readNumber(ini, "StatementTimeout", l.StatementTimeout, 1, error) ||
        !readNumber(ini, "MaxResultMiB", l.MaxResultSize, 1024 * 1024, error) ||
        !readNumber(ini, "IdleTimeout", l.IdleTimeout, 1, error) ||
        !readNumber(ini, "SessionLifetime", l.SessionLifetime, 1, error) ||
        !readNumber(ini, "UserCheckInterval", l.UserCheckInterval, 1, error) ||
        !readNumber(ini, "MaxSessions", l.MaxSessions, 1, error) ||
        !readNumber(ini, "MaxSessionsPerUser", l.MaxSessionsPerUser, 1, error) ||
        !readNumber(ini, "MaxConnections", l.MaxConnections, 1, error) ||
        !readNumber(ini, "MaxConnectionsPerAddress", l.MaxConnectionsPerAddress, 1, error) ||
        !readNumber(ini, "HeaderTimeout", l.HeaderTimeout, 1, error) ||
        !readNumber(ini, "BodyTimeout", l.BodyTimeout, 1, error) ||
        !readNumber(ini, "IdleConnectionTimeout", l.IdleConnectionTimeout, 1, error) ||
        !readNumber(ini, "MaxRequestKiB", l.MaxRequestWithoutSession, 1024, error) ||
        !readNumber(ini, "FreeFailedLoginsPerUser", l.FreeFailedLoginsPerUser, 1, error) ||
        !readNumber(ini, "FreeFailedLoginsPerAddress", l.FreeFailedLoginsPerAddress, 1, error) ||
        !readNumber(ini, "MaxLoginWait", l.MaxLoginWait, 1, error))
        return std::nullopt;

    // Each remaining section becomes a data source. Since emplace keeps an existing key, of two
    // sections whose names differ only in case, only the first one stored is kept.
    for (const QString& section : ini.childGroups()) {
        if (section.compare(kGateway, Qt::CaseInsensitive) == 0) continue;
        TZelGatewayDataSource source;
        // DataSource defaults to the section's name as written, not lowercased.
        source.DataSource = ini.value(section + QStringLiteral("/DataSource"), section).toString().trimmed();
        const std::optional<TZelGatewayRole> role = readRole(ini, section, QString(), error);
        // readRole reports a half-given role only through error, so this test relies on error
        // being empty when Read is called.
        if (!error.isEmpty()) return std::nullopt;
        if (!role) {
            error = QStringLiteral("Datakällan %1 saknar Role och Password").arg(section);
            return std::nullopt;
        }
        source.Role = *role;
        // The administrator role is optional. Without it, RoleOf gives administrators the plain
        // Role.
        source.AdministratorRole = readRole(ini, section, QStringLiteral("Administrator"), error);
        if (!error.isEmpty()) return std::nullopt;
        config.DataSources.emplace(section.toLower(), std::move(source));
    }
    if (config.DataSources.empty()) {
        error = QStringLiteral("Konfigurationsfilen %1 anger ingen datakälla").arg(fileName);
        return std::nullopt;
    }
    config.UsersDataSource = ini.value(kGateway + QStringLiteral("/UsersDataSource")).toString().trimmed();
    if (config.UsersDataSource.isEmpty() && config.DataSources.size() == 1)
        config.UsersDataSource = config.DataSources.begin()->first;
    // Users() dereferences Find's result without a check, so this test ensures the returned
    // configuration always has a users source. Because Find lowercases, the value may be written
    // in any case.
    if (!config.Find(config.UsersDataSource)) {
        error = QStringLiteral("[Gateway] UsersDataSource ska vara en av konfigurationens datakällor");
        return std::nullopt;
    }
    return config;
}
