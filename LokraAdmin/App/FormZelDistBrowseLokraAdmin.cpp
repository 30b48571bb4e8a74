/*
 * Fills the upgrade window's list for the project "Lokra" and carries out the upgrade the user
 * picks, chosen by program name. InitProgramInfos adds rows for this program, the mobile web
 * service and the handheld software, and adds the pen-form service row only when the setting says
 * that service runs on this computer. UpgradeProgram sends each of these four names to its own way
 * of upgrading. The two mobile versions come from the service itself, which is asked only when its
 * interface version is above 3.
 */
#include "LokraAdmin/App/FormZelDistBrowseLokraAdmin.h"

#include "LokraAdmin/App/LokraAdminSettingNames.h"
#include "LokraAdmin/App/FormZelSettingsLokraPenFormService.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFileVersion.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelSecretStore.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Login/ZelImpersonate.h"
#include "Zel/ServiceManager/ZelServiceManager.h"

namespace {
const QString kProject = QStringLiteral("Lokra");
const QString kUnknownVersion = QStringLiteral("1.0.0");

// The service's own answer when its interface knows it; "1.0.0" otherwise,
// also when the service cannot be reached.
template <class Ask>
QString mobileVersion(Ask ask) {
    // Interface versions up to 3 give "1.0.0" without any call to the service.
    if (GetLokraInterfaceVersion() <= 3) return kUnknownVersion;
    try {
        // Only an EZelError from the call becomes "1.0.0"; any other exception goes on to the
        // caller.
        return ask(*GetLokraWebService(false));
    } catch (const EZelError&) {
        return kUnknownVersion;
    }
}
}  // namespace

QString TFormZelDistBrowseLokraAdmin::GetLokraVersion() {
    return mobileVersion([](TWebServiceLokraSoap& service) { return service.LokraVersionName(); });
}

QString TFormZelDistBrowseLokraAdmin::GetLokraWebServiceVersion() {
    return mobileVersion([](TWebServiceLokraSoap& service) { return service.LokraWebServiceVersionName(); });
}

void TFormZelDistBrowseLokraAdmin::InitProgramInfos() {
    // The base's rows and state come first, and the fields and rows set here follow them.
    TFormZelDistBrowse::InitProgramInfos();
    mEnableLogForm = true;
    mSettingPrefix = QStringLiteral("Lokra");
    SetProjectName(kProject);
    // The four program names added here are the ones UpgradeProgram tells apart, so a new row
    // needs its own branch there.
    AddProgramInfo(kProject, QStringLiteral("LokraAdmin"), GetFileVersionText(), true);
    AddProgramInfo(kProject, QStringLiteral("LokraWebService"), GetLokraWebServiceVersion(), true);
    AddProgramInfo(kProject, QStringLiteral("Lokra"), GetLokraVersion(), true);
    // Both the key and its default of true match the settings window's checkbox "Kör
    // PenFormService på denna maskin".
    if (TZelSettingKey<bool>{QStringLiteral("LokraPenFormServiceOnLocalMachine"), true}.Read()) addPenFormServiceRow();
}

void TFormZelDistBrowseLokraAdmin::addPenFormServiceRow() {
    TZelSettings& settings = GlobalSettings();
    // Stored in members rather than locals, so the account stays set after this method returns.
    mUpgradeServiceUserName = TZelSettingKey<QString>{LokraAdminSettingNames::PenFormServiceUserName, QString()}.Read();
    mUpgradeServicePassword = ReadSecretSetting(settings, LokraAdminSettingNames::PenFormServicePassword);
    QString version;
    TZelImpersonate impersonate(mUpgradeServiceUserName, mUpgradeServicePassword);
    // The service's file version is read under the stored account, logged on interactively.
    impersonate.LogonType = TZelImpersonate::LogonInteractive;
    try {
        impersonate.CallMethod([&] {
            try {
                // An error while reading the version is shown and leaves the version empty, and
                // the row is still added below.
                version = GetServiceFileVersion(LokraPenFormServiceUnitNameSetting().Read());
            } catch (const EZelError& e) {
                ShowMessageDialog(e.Message());
            }
        });
    } catch (const EZelError&) {
        // Reached when the impersonation itself throws; the version stays empty here as well.
        ShowMessageDialog(QStringLiteral("CallMethod misslyckades"));
    }
    // The last argument is true only when a version was read.
    AddProgramInfo(kProject, QStringLiteral("LokraPenFormService"), version, !version.isEmpty());
}

void TFormZelDistBrowseLokraAdmin::UpgradeProgram(const TProgramInfo& programInfo) {
    bool yes = false;
    // Both Cancel and No leave without upgrading.
    if (!AskYesNoCancel(QStringLiteral("Är du säker?"), yes) || !yes) return;
    const QString& name = programInfo.ProgramName;
    // With an interface of version 3 or older the branches for "Lokra" and "LokraWebService" do
    // nothing.
    const bool serviceKnowsVersions = GetLokraInterfaceVersion() > 3;
    if (name == u"Lokra") {
        if (serviceKnowsVersions) GetLokraWebService(false)->LokraDownloadNewVersion(programInfo.UpgradeVersion);
    } else if (name == u"LokraWebService") {
        if (serviceKnowsVersions) GetLokraWebService(false)->LokraWebServiceUpgrade(programInfo.UpgradeVersion);
    } else if (name == u"LokraAdmin") {
        UpgradeThisProgram(programInfo);
    } else if (name == u"LokraPenFormService") {
        UpgradeService(programInfo, true);
    } else {
        // Any name outside the four rows that InitProgramInfos adds.
        ShowMessageDialog(QStringLiteral("Internt fel: otillåtet program: ") + name);
    }
}
