#pragma once
// Where the pen-form service keeps its settings: /etc/lokra/penform.conf
// (section "Job0"), which members of the administrators' group may write,
// and its mail password in /etc/lokra/penform-mail.secret, which they may
// write and only the service's account may read. The folder is the setting
// "LokraPenFormServiceConfigFolder" (tests point it at a folder of their own).
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Core/ZelSystemConfigFile.h"

const TZelSettingKey<QString>& LokraPenFormServiceConfigFolderSetting();  // "/etc/lokra"

namespace LokraPenFormServiceKeys {
inline const QString MailServer = QStringLiteral("MailServer");
inline const QString MailUserName = QStringLiteral("MailUserName");
inline const QString MailFullName = QStringLiteral("MailFullName");
inline const QString MailAddress = QStringLiteral("MailAddress");
inline const QString PDFFilePath = QStringLiteral("PDFFilePath");
inline const QString WebServiceHostName = QStringLiteral("LokraWebServiceHostName");
inline const QString WebServicePath = QStringLiteral("LokraWebServicePath");
// The account the service runs as, which alone reads the mail password.
inline const QString ServiceUserName = QStringLiteral("ServiceUserName");
}  // namespace LokraPenFormServiceKeys

TZelSystemConfigFile LokraPenFormServiceConfig();
TZelSecretFile LokraPenFormServiceMailPassword();
