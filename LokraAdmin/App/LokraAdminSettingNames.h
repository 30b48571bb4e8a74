#pragma once
// Names of the settings that more than one window of the program reads or
// writes, so that the windows agree on them.
#include <QString>

namespace LokraAdminSettingNames {
inline const QString WebServiceHostName = QStringLiteral("LokraWebServiceHostName");
inline const QString WebServicePath = QStringLiteral("LokraWebServicePath");
inline const QString PDFFilePath = QStringLiteral("PDFFilePath");
inline const QString PenFormServiceUserName = QStringLiteral("LokraPenFormServiceSettingsUserName");
inline const QString PenFormServicePassword = QStringLiteral("LokraPenFormServiceSettingsPassword");
}  // namespace LokraAdminSettingNames
