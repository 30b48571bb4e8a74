/*
 * Builds the pen-form service's config and mail-secret file handles from one folder setting, read
 * on each call, so a changed folder applies at the next call.
 */
#include "LokraAdmin/App/LokraPenFormServiceConfig.h"

const TZelSettingKey<QString>& LokraPenFormServiceConfigFolderSetting() {
    // The key is a function-local static, built once on first use and shared by both file
    // functions.
    static const TZelSettingKey<QString> setting{QStringLiteral("LokraPenFormServiceConfigFolder"),
                                                 QStringLiteral("/etc/lokra")};
    return setting;
}

TZelSystemConfigFile LokraPenFormServiceConfig() {
    return TZelSystemConfigFile(LokraPenFormServiceConfigFolderSetting().Read() + QStringLiteral("/penform.conf"),
                                QStringLiteral("Job0"));
}

TZelSecretFile LokraPenFormServiceMailPassword() {
    return TZelSecretFile(LokraPenFormServiceConfigFolderSetting().Read() + QStringLiteral("/penform-mail.secret"));
}
